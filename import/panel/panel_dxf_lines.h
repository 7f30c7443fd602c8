#pragma once
// Lines and values of DXF text, for the panel's DXF reader. A line or value
// that cannot be read throws DxfReadStop, which ends the read.
#include <cstddef>
#include <cstdint>
#include <istream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct DxfReadStop {
  const char* reason;  // followed by the line number in the result text
};
inline constexpr DxfReadStop kDxfSyntaxError{"DXF Syntax Error Line is : "};

// Lines of a text stream, read in blocks; a CR before the LF is dropped and
// a last line without a line end still counts. Lines are bounded in length.
class DxfLineSource {
 public:
  explicit DxfLineSource(std::istream& in) : in_(in) {}
  bool AtEnd() { return givenBack_.empty() && pos_ == len_ && !Fill(); }
  // The next line into `current` (empty at the end of the file); `counter`
  // is the 1-based number of the last line read.
  void NextLine() {
    if (givenBack_.empty()) return ReadLine();
    ++counter;
    current = std::move(givenBack_.back());
    givenBack_.pop_back();
  }
  // A line read ahead, given back to be read again before those after it:
  // the last given back comes first.
  void GiveBack(std::string line) {
    givenBack_.push_back(std::move(line));
    --counter;
  }

  std::string current;
  int32_t counter = 0;
  // The number of the first line that held a NUL byte, 0 while none did: a
  // text file holds none, so a run of them is damage, not a value.
  int32_t firstNulLine = 0;
  // Whether the text starts with the byte-order mark of UTF-8, which is
  // passed over and says the text is UTF-8.
  bool Utf8Marked() {
    AtEnd();
    return utf8Mark_;
  }

 private:
  void ReadLine();
  bool Fill();
  std::vector<std::string> givenBack_;
  std::istream& in_;
  char buffer_[65536];
  size_t pos_ = 0, len_ = 0;
  bool filled_ = false, utf8Mark_ = false;
  bool nulInBuffer_ = false;  // the lines are searched only when the block has one
};

// Without the blanks and control characters at both ends.
std::string_view DxfTrimmed(std::string_view s);
// A decimal integer; leading blanks are allowed, trailing ones are not.
int DxfToInt(std::string_view s);
// A decimal real with a point. NaN, infinities and numbers past the doubles
// give NaN: numbers no drawing has, which the reader takes for damage.
double DxfToReal(std::string_view s);
