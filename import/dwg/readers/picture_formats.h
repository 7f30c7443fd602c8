// The engine's picture formats: which picture class reads which file
// extension and which clipboard type, the loading of a file into a
// picture, the clipboard exchange through the program's services, and the
// palette shared by every picture.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "import/dwg/fonts/graphic_copies.h"

namespace jv::dwg {

class TcdDXFImage;

using TGraphicClass = std::function<std::unique_ptr<TcdDXFImage>()>;

// Clipboard formats by their type: plain text is CF_TEXT (1), others get
// numbers from 0xC000 in the order first asked for.
uint16_t RegisterClipboardFormat(const std::string& Type);
// "" for a number never handed out.
std::string ClipboardFormatType(uint16_t Format);
uint16_t DXFClipboardFormat();

// A later registration of the same extension (without its dot, any case)
// or format replaces the earlier one.
void RegisterFileFormat(const std::string& Extension, const std::string& Description, TGraphicClass Class);
void UnregisterFileFormat(const std::string& Extension);
void RegisterClipboardFormatClass(uint16_t Format, TGraphicClass Class);
// "AutoCAD DXF" for "dxf"; "" for an extension nobody registered.
std::string FileFormatDescription(const std::string& Extension);

// A new picture of the class registered for the file's extension, nil
// when there is none.
std::unique_ptr<TcdDXFImage> CreatePictureForFile(const std::string& FileName);
// Loads the file into a new picture of its extension's class. The busy
// cursor shows while the engine reads; nothing else runs meanwhile.
// `Prepare` sets the new picture up before it reads. Throws EInvalidGraphic
// for an extension without a class, and whatever the load throws.
// `Watch`, when given, sees the progress in place of the busy cursor (a
// load off the main thread shows none) and may end the load by throwing.
std::unique_ptr<TcdDXFImage> LoadPicture(const std::string& FileName,
                                         const std::function<void(TcdDXFImage&)>& Prepare = {},
                                         const TProgressEvent& Watch = {});

// Puts the picture's source bytes on the clipboard, under its format's
// type and as plain text; nothing without a source.
void CopyPictureToClipboard(const TcdDXFImage& Picture);
// A picture read from the clipboard's first registered type, nil when it
// holds none.
std::unique_ptr<TcdDXFImage> PastePictureFromClipboard();

// Entry i is red (i mod 6) * 51, green ((i div 6) mod 6) * 51, blue
// (i div 36) * 51.
const TPaletteEntries& PicturePalette();

}  // namespace jv::dwg
