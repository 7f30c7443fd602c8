#pragma once
// The notes a read left in the probe's dump, as the import tests of texts
// compare them with where the sender draws its texts.
#include <string>
#include <vector>

#include "platform/text/cp932.h"
#include "probe_import_samples.h"
#include "probe_runner.h"

namespace probe_notes {

struct Note {
  double x = 0, y = 0, angle = 0, size = 0;
  std::string text;  // UTF-8
  // Its length as the window sets it: each byte half the size wide.
  double Length() const { return size * 0.5 * double(jv::Cp932FromUtf8Replacing(text).size()); }
};

inline std::vector<Note> Notes(const std::string& out) {
  std::vector<Note> notes;
  for (const std::string& e : probe_test::LinesStartingWith(out, "element ")) {
    if (e.find(" type=32 ") == std::string::npos) continue;
    const std::vector<double> g = probe_import::Geom(e);
    if (g.size() >= 4) notes.push_back({g[0], g[1], g[2], g[3], probe_test::DumpField(e, "text1")});
  }
  return notes;
}

// The `nth` note holding `text`, or nullptr.
inline const Note* NthNote(const std::vector<Note>& notes, const std::string& text, int nth) {
  for (const Note& n : notes)
    if (n.text == text && nth-- == 0) return &n;
  return nullptr;
}

}  // namespace probe_notes
