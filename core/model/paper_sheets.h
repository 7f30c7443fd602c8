// The sheets of the paper codes a page can have.
#pragma once

namespace jv {

inline constexpr int kPaperCodes = 5;  // 0 A0 .. 4 A4

struct SheetSize {
  double width, height;
};

// The landscape sheet of each paper code, in millimetres.
inline constexpr SheetSize kPaperSheets[kPaperCodes] = {
    {1191.5, 843.5}, {843.5, 596.5}, {596.5, 422.5}, {422.5, 299.5}, {299.5, 212.5}};

}  // namespace jv
