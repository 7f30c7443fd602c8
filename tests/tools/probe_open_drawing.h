#pragma once
// A saved one-line drawing opened in the probe before a file is read by
// one of the program's roads, and the checks on what the read left.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "core/files/drawing_file.h"
#include "core/model/element_constructors.h"
#include "core/model/pages_layers.h"
#include "platform/text/cp932.h"
#include "platform/text/language_texts.h"
#include "platform/text/read_text_ids.h"
#include "probe_runner.h"
#include "temp_folder.h"

namespace probe_open {

using probe_test::LinesStartingWith;
using probe_test::Probe;
using probe_test::ProbeOutput;
using probe_test::Shell;

// A text of the language file the probe starts with, in UTF-8 as the log
// shows it.
inline std::string Text(int id) {
  jv::LanguageTexts texts;
  EXPECT_TRUE(texts.LoadFile(std::string(JORVAK_SOURCE_DIR) + "/Lang/Japanese.txt"));
  return jv::Utf8FromCp932(texts.TextById(id));
}

// The text of the message that names the kinds a read left out, as the
// log quotes it: "text=\"...: LINE 1, MTEXT 2\"".
inline std::string LeftOutSaying(const std::string& kinds) {
  return "text=\"" + Text(jv::read_text::kLeftOut) + kinds + "\"";
}

// The messages `said` are exactly the one naming `kinds` ("LINE 1") as left
// out, or none where `kinds` is nil.
inline void ExpectLeftOutSaid(const std::vector<std::string>& said, const char* kinds, const std::string& out) {
  if (!kinds) {
    EXPECT_TRUE(said.empty()) << out.substr(0, 3000);
    return;
  }
  ASSERT_EQ(said.size(), 1u) << out.substr(0, 3000);
  EXPECT_NE(said[0].find(LeftOutSaying(kinds)), std::string::npos) << said[0];
}

// File>Open by the extension, or the Convert menu's DWG-, DXF- or JWW-read
// item.
enum class Road { Open, DwgReadItem, DxfReadItem, JwwReadItem };

class OpenDrawing {
 public:
  explicit OpenDrawing(const TempFolder& temp) : part_(temp.File("part.jv1")) {
    jv::Drawing d;
    jv::NewDrawing(d, part_, {});
    jv::AddLineElement(d, 1, 0, 1, 0, 0, 10, 10);
    EXPECT_TRUE(jv::SaveDrawingFile(d, part_).ok);
    std::ifstream in(part_, std::ios::binary);
    saved_.assign(std::istreambuf_iterator<char>(in), {});
  }

  const std::string& Part() const { return part_; }

  ProbeOutput Read(const std::string& file, Road road, const std::string& options = "--dump --log") const {
    if (road == Road::Open) return Probe("--open " + Shell(part_) + " --open " + Shell(file) + " " + options);
    const char* item = road == Road::DwgReadItem   ? "DWGReadItem"
                       : road == Road::DxfReadItem ? "DXFReadItem"
                                                   : "JWWReadItem";
    return probe_test::ProbeScript("file " + file + "\naction " + item + "\n", "--open " + Shell(part_) + " " + options);
  }

  // Exactly one message: the file's name, a line break, the text. The
  // kinds an import leaves out have a box of their own after it, and so has
  // the code page taken for an old DWG whose header names none.
  static void ExpectOneMessage(const ProbeOutput& r, const std::string& file, int textId) {
    std::vector<std::string> messages;
    for (const std::string& m : probe_test::WholeMessages(r.out))
      if (m.find("text=\"" + Text(kLeftOut)) == std::string::npos &&
          m.find("\n" + Text(jv::read_text::kAssumedCodePage)) == std::string::npos)
        messages.push_back(m);
    ASSERT_EQ(messages.size(), 1u) << r.out.substr(0, 3000);
    EXPECT_NE(messages[0].find("text=\"" + file), std::string::npos) << messages[0];
    EXPECT_NE(r.out.find(file + "\n" + Text(textId)), std::string::npos) << r.out.substr(0, 3000);
  }

  // The drawing, its pages and layers, the caption and the history as
  // they were before the read.
  bool Kept(const ProbeOutput& r) const {
    for (const char* kind : {"element ", "layer ", "page ", "window "})
      if (LinesStartingWith(r.out, kind) != LinesStartingWith(Alone().out, kind)) return false;
    return true;
  }
  void ExpectKept(const ProbeOutput& r) const {
    for (const char* kind : {"element ", "layer ", "page ", "window "})
      EXPECT_EQ(LinesStartingWith(r.out, kind), LinesStartingWith(Alone().out, kind)) << kind;
  }

 private:
  // The drawing opened alone, run when a test first compares with it (a
  // probe run less for the tests that never do), from the file as it was
  // made.
  const ProbeOutput& Alone() const {
    if (!alone_) {
      std::ifstream in(part_, std::ios::binary);
      const bool there = in.is_open();
      const std::string now((std::istreambuf_iterator<char>(in)), {});
      in.close();
      const bool changed = !there || now != saved_;
      if (changed) std::ofstream(part_, std::ios::binary) << saved_;
      alone_ = Probe("--open " + Shell(part_) + " --dump");
      if (changed && there) std::ofstream(part_, std::ios::binary) << now;
      if (changed && !there) std::remove(part_.c_str());
    }
    return *alone_;
  }

  static constexpr int kLeftOut = jv::read_text::kLeftOut;
  std::string part_;
  std::string saved_;  // the file as made
  mutable std::optional<ProbeOutput> alone_;
};

// How a DXF is read: the three roads through the CAD engine (File > Open,
// the DWG-read item, the read at the start), and the panel's reader of the
// DXF-read item.
enum class Way { Open, DwgReadItem, Start, DxfReadItem };

struct WayRow {
  const char* name;
  Way way;
};

inline constexpr WayRow kDxfWays[] = {{"open", Way::Open},
                                      {"dwg_read_item", Way::DwgReadItem},
                                      {"start", Way::Start},
                                      {"dxf_read_item", Way::DxfReadItem}};

// The roads through the CAD engine, which alone read a DWG.
inline constexpr WayRow kEngineWays[] = {
    {"open", Way::Open}, {"dwg_read_item", Way::DwgReadItem}, {"start", Way::Start}};

// The test name of a row read on a road: "ROW_ROAD".
inline constexpr auto RowOnWayName = [](const auto& i) {
  return std::string(std::get<0>(i.param).name) + "_" + std::get<1>(i.param).name;
};

// The file read over the open one-line drawing, or named at the start
// (read early, then taken by its open: the probe says so).
inline ProbeOutput ReadBy(Way way, const OpenDrawing& open, const std::string& file,
                          const std::string& options = "--dump --log") {
  if (way == Way::Start) return Probe("--open " + Shell(file) + " " + options + " --tell-early-read");
  const Road road = way == Way::Open ? Road::Open : way == Way::DwgReadItem ? Road::DwgReadItem : Road::DxfReadItem;
  return open.Read(file, road, options);
}

// What a road made of a file the test program writes once (`contents()`,
// saved as `name`): one probe run a road and file, shared by every row that
// looks at that file.
inline const ProbeOutput& ReadOnceBy(Way way, const std::string& name, std::string (*contents)()) {
  static TempFolder temp("jv_probe_read_once");
  static const OpenDrawing open(temp);
  static std::map<std::pair<std::string, Way>, ProbeOutput> runs;
  auto [at, fresh] = runs.try_emplace({name, way});
  if (fresh) {
    temp.Write(name, contents());
    at->second = ReadBy(way, open, temp.File(name));
  }
  return at->second;
}

}  // namespace probe_open
