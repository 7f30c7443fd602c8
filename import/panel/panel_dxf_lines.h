#pragma once
// Lines and values of DXF text, for the panel's DXF reader. A line or value
// that cannot be read throws DxfReadStop, which ends the read.
#include <cstddef>
#include <cstdint>
#include <istream>
#include <string>
#include <string_view>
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
  bool AtEnd() { return pos_ == len_ && givenBack_.empty() && !Fill(); }
  // The next line into `current` (empty at the end of the file); `counter`
  // is the 1-based number of the last line read.
  void NextLine();
  // A line read ahead, given back to be read again before those after it:
  // the last given back comes first.
  void GiveBack(std::string line);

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
  bool Fill();
  // The lines given back. While there are any, the block's unread rest
  // waits from heldPos_ and the block reads as spent, so that the lines are
  // taken where a block is filled, off the path of every line read.
  std::vector<std::string> givenBack_;
  size_t heldPos_ = 0;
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
