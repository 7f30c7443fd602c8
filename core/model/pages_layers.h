// Pages and layers of the drawing: new drawings, layer add, delete, move and
// copy on the current page, and the repair of elements on missing pages or
// layers. Messages go to the drawing's notes.
#pragma once

#include <string>
#include <unordered_map>

#include "core/model/drawing.h"
#include "core/model/model_settings.h"

namespace jv {

// The path (UTF-8) with its extension (from the last '.' of the last path
// part) replaced by `ext`, or `ext` appended when there is none.
std::string ChangeFileExt(const std::string& name, const std::string& ext);
// The same for a file name stored inside a drawing (CP932 text, '\' or
// '/' between folders), such as a symbol or frame file.
std::string ChangeStoredNameExt(const std::string& name, const std::string& ext);
// The drawing's name: the file name with the extension ".jv1".
std::string DrawingNameFor(const std::string& fileName);

// Empties every store and the history and starts with one page "Page0"
// holding one visible layer "Layer0".
void NewDrawing(Drawing& d, const std::string& fileName, const ModelSettings& s);
// An import in layer mode: makes the layer of that name on the current page
// current, adding it on first use (and to `index`, when given, which then
// stands for the page's layer list). False when the page holds no more.
// A name longer than a drawing keeps is cut between characters, and
// `shortened`, when given, set.
bool SelectImportLayer(Drawing& d, std::unordered_map<std::string, int>* index, const std::string& name,
                       bool* shortened = nullptr);
// Appends a page ("Page" and its number when the name is empty) and
// returns its number; the current layer becomes 0.
int NewPage(Drawing& d, const std::string& name, const ModelSettings& s);
// Appends a visible layer to the current page and returns its number. A
// name longer than a drawing keeps is cut between characters.
int AddLayer(Drawing& d, const std::string& name);
// Deletes the current layer (whose number is given); 1 when deleted, else 0.
int DeleteLayer(Drawing& d, int number);
// Moves a layer of the current page; false (with a stop note) when refused.
// A move renumbers elements outside the history, so it empties the history.
bool MoveLayer(Drawing& d, int from, int to);
// Duplicates the current layer with its live elements into a new layer
// named like it with "1" added, which becomes current. True when that name
// was too long for a drawing and had to be shortened.
bool CopyLayer(Drawing& d);
void SetLayerVisible(Drawing& d, int layer, bool visible);
int LayerCount(const Drawing& d);
// Deletes live elements whose page or layer does not exist; returns how
// many, leaving one message in the notes when there were any.
int CheckPageLayerRange(Drawing& d);

}  // namespace jv
