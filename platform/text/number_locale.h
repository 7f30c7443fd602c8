#pragma once
// Numbers are written and read with "." under every locale: NC programs,
// DXF codes, the settings file, analysis texts, fields and lists. Qt's
// application object sets the C library's locale from the environment on
// Unix (LANG, LC_ALL), after which printf and strtod would write and read
// "25,625" under a locale whose decimal mark is a comma. The numeric part
// goes back to "C" right after the application object is made; texts,
// character classes and dates keep the user's locale.
#include <clocale>

namespace jv {

inline void KeepNumbersWithPoint() { std::setlocale(LC_NUMERIC, "C"); }

}  // namespace jv
