// Font and file names cross between the drawing's CP932 bytes and the
// UTF-8 / UTF-16 of font files and the font library here.
#pragma once

#include <string>
#include <string_view>

namespace jv::dwg {

// Empty when the text cannot be converted.
std::string Cp932ToUtf8(std::string_view Text);
std::string Utf8ToCp932(std::string_view Text);
std::string Utf16BeToCp932(std::string_view Bytes);

}  // namespace jv::dwg

namespace jv::dwg {

// The installed face that stands in for a Windows face name (UTF-8):
// Arial, Times New Roman and Courier New are the Liberation faces, the
// Japanese Windows faces the IPA faces; other names stay as they are.
std::string SubstituteFaceName(std::string_view Utf8Name);

}  // namespace jv::dwg
