#pragma once
// The panel's DXF reader: one pass over the group-code/value lines of a DXF
// text file. It keeps $EXTMIN and $DWGCODEPAGE of the HEADER, the LAYER
// table, the block definitions of BLOCKS, and adds the entities of
// ENTITIES to the panel (INSERT and DIMENSION expanded from the blocks, one
// level deep, placed as File > Open places them: turned, scaled and
// mirrored; a block the file defines after the entities that place it is
// placed at the end of the read). Texts are read in the file's code page
// and kept as CP932, what CP932 lacks as "?" (counted in the panel's
// ReplacedCharacters); an attribute marked invisible is left out unsaid.
// What it leaves out of a file it reads is counted in the panel's LeftOut:
// the inserts inside a block and its splines and hatches of no point, once
// for every copy of it, an INSERT or DIMENSION of a block the file does
// not define, a mesh whose faces or counts name vertices it lacks (its sound
// faces come in; a mesh comes in as its edges), a SPLINE of fewer than
// three control points, entities
// holding a value no drawing has (an angle of 1e308), and the drawn
// entities of kinds it does not read (MTEXT, LEADER, ...) by the name the
// file gives them, those of a block once when it is first placed, and a
// circle or arc in a plane standing on edge to the plan (a polyline's arc
// there is the line between its ends, as File > Open draws it). The other
// drawings the file places by reference it does not read: each is named
// once in the panel's UnreadReferences. What the store refuses is in its
// Refused. A text that starts with the byte-order mark of UTF-8 is read as
// UTF-8 whatever its header says. The read takes the model, as File >
// Open does: the entities of ENTITIES that group 67 puts on a paper sheet
// (wherever it stands among their groups) are left out and counted in the
// panel's PaperSpaceLeftOut; a file whose model gives nothing is read
// again for its paper space. The sheets of the other layouts, kept as
// blocks, are counted there too, whichever space is taken. Texts and ellipses leave the plane of their
// extrusion as circles and inserts do, and texts decode their "\U+xxxx"
// codes as File > Open does. NaN, an infinity or a number past the
// doubles where a number belongs is damage besides (the panel's
// DamagedValues): the entity holding it is left out whole, and where no
// entity holds it (a block's base point, $EXTMIN) 0 stands for it.
#include <istream>
#include <string>
#include <string_view>

#include "import/panel/panel_store.h"

// Reads `in` into the panel without emptying it first and sets ExtMinX and
// ExtMinY (0 unless the HEADER has $EXTMIN). Returns "" on success, else an
// error text naming the line where reading stopped; what was added before
// stays. A file that ends before its group 0 "EOF" was cut short and gives
// the syntax error at the line where reading stopped. NUL bytes are damage:
// a read that went on past them to its end gives the syntax error at the
// first line that held one, with all it read.
std::string ReadPanelDxf(TPanelStore& panel, std::istream& in);
// The same from a file; a name that is not a readable file gives the text
// "<name>Is Not Found...".
std::string ReadPanelDxfFile(TPanelStore& panel, const std::string& fileName);

// The drawing's line type code (0..4) of a DXF line type name.
int LineTypeOfName(std::string_view name);
// The panel colour (1..16) of a DXF colour number.
int PanelColorOfAci(int aci);
// Turns every "\U+xxxx" code into its character in CP932, "?" for one that
// CP932 lacks (layer names).
std::string DecodeUnicodeCodes(std::string text);
// Replaces the DXF control codes for φ, ° and ± (CP932 bytes).
std::string ConvertTextCodes(std::string text);
