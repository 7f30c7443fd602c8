// The name a save writes: a file of one of the program's kinds carries that
// kind's extension, so that what is saved opens again as what it is.
#pragma once

#include <string>

namespace jv {

enum class SavedKind { Drawing, Qx7, Dxf, Symbol, Frame, NcProgram, Metafile };

// The chosen name (UTF-8, as a file dialog gives it) with the kind's
// extension added where it lacks it. Drawings, QX7 and DXF files, symbols
// and frames are told apart by their extension alone (File > Open, the
// symbol and frame lists and the names drawings store), so any other
// ending gets it added: "plan.dxf" saved as a drawing is "plan.dxf.jv1".
// NC programs and metafiles are read under any name and keep an ending of
// their own ("prog.tap"); they get theirs when they have none or one of the
// program's other kinds. The letter case of an extension does not count.
std::string SaveName(const std::string& chosen, SavedKind kind);

}  // namespace jv
