// The language-file texts that tell what a read of a drawing file left out:
// said alike by every road that reads one (File > Open, the start-up read,
// the import items, a dropped file).
#pragma once

namespace jv::read_text {

inline constexpr int kCaption = 0x0300;          // the reading message's caption
inline constexpr int kTooManyCopies = 0x033C;    // block copies stopped at the bound on what they weigh
inline constexpr int kCopiesCutIn = 0x033D;      // ... in the block placed in the drawing named after it
inline constexpr int kCopiesCutAtLine = 0x033E;  // ... placed at the line of the file after it
inline constexpr int kOutOfMemory = 0x030D;      // nothing imported, the open drawing kept
inline constexpr int kDamagedNothing = 0x0316;   // read short or damaged, and nothing of it imported
inline constexpr int kNothingToImport = 0x0317;  // read whole, but nothing in it imported
inline constexpr int kDamagedPart = 0x0318;      // read short or damaged: the part read imported
inline constexpr int kLayersLeftOut = 0x031A;    // entities on layers past what a page holds, counted
inline constexpr int kLeftOut = 0x0328;          // the box naming the entities left out
inline constexpr int kReferenceUnread = 0x0329;  // a referenced drawing not read at all
inline constexpr int kReferenceNotFollowed = 0x032A;  // ... by a reader that follows no reference
inline constexpr int kNonFinite = 0x0338;        // named in that box: elements holding NaN or an infinity
inline constexpr int kPaperSpace = 0x0337;       // named in that box: entities of layouts, the model taken
inline constexpr int kReplacedCharacters = 0x03B0;  // characters CP932 lacks read as "?", counted
inline constexpr int kNumberedLayers = 0x03B5;  // layers whose names met once replaced, numbered apart
inline constexpr int kUnreadCodePage = 0x03B3;  // the file's code page not read: texts as Shift-JIS, named
inline constexpr int kAssumedCodePage = 0x03B6;  // a header too short to name a code page: the one taken, named
inline constexpr int kShortened = 0x0340;  // texts or layer names cut to what a drawing keeps
inline constexpr int kIsFolder = 0x03CC;      // a name to read that is a folder: only regular files open
inline constexpr int kIsNamedPipe = 0x03CD;   // ... a named pipe (FIFO)
inline constexpr int kIsDevice = 0x03CE;      // ... a device (a link to /dev/zero)
inline constexpr int kIsSpecialFile = 0x03CF;  // ... a socket or another special file
inline constexpr int kPatternLinesCut = 0x03D0;  // hatch pattern lines stopped at the bound on elements
inline constexpr int kUnplacedCircleSolids = 0x03D8;  // named in the left-out box: JWW circle solids not placed
inline constexpr int kParagraphsTaken = 0x03DA;  // named in the left-out box: multi-line texts whose paragraphs a code took in

}  // namespace jv::read_text
