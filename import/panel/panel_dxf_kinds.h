#pragma once
// The records of a DXF's ENTITIES and BLOCKS that the panel's reader does
// not read: which of them a user would miss, and the name they are said by.
#include <string>
#include <string_view>

// A record that draws nothing where it stands: the parts and ends of other
// records (VERTEX, SEQEND, ENDBLK, EOF), a viewport, and an attribute
// definition inside a block unless its flags (group 70) make it a constant
// one that shows (the others' values come with each insert as ATTRIBs).
// `name` as the file gives it.
bool DxfRecordDrawsNothing(std::string_view name, bool inBlock, int flags);

// The kind a record not read is named by in the left-out message: its name
// without blanks ("?" when none is left), cut where no entity's name
// reaches (a longer one is text that damage put where a name belongs).
std::string DxfUnreadKindName(std::string_view name);

// The integer of a group value, 0 for one that is none (flags of a record
// that is only passed over: damage there ends nothing).
int DxfFlagsValue(std::string_view value);

// A group 67 value that puts its entity on a paper sheet, not in the model.
bool DxfSaysPaperSpace(std::string_view value);

// A block that holds the sheet of a layout (its name holds "*Paper_Space",
// in any case): the sheets of the layouts but the active one, whose
// entities stand in ENTITIES.
bool DxfLayoutBlockName(std::string_view blockName);
// A record of such a block that a user would miss: one that draws, and
// not part of another (an insert's attribute, a polyline's vertex).
bool DxfLayoutEntity(std::string_view name);
