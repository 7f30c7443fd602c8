#pragma once
// Runs the built jorvak-probe as a program and collects what it prints.
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text/cp932.h"
#include "platform/text/language_texts.h"
#include "probe_shared_start.h"
#include "shell_word.h"
#include "temp_folder.h"

namespace probe_test {

struct ProbeOutput {
  int status = -1;
  std::string out;
};

// The whole of a file the probe wrote, as bytes.
inline std::string ReadAll(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Runs a shell command and collects what it prints on both streams.
inline ProbeOutput RunCommand(const std::string& command) {
  ProbeOutput r;
  FILE* p = popen((command + " 2>&1").c_str(), "r");
  if (!p) return r;
  char buf[4096];
  for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) r.out.append(buf, n);
  const int status = pclose(p);
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

// A dump field's value: a quoted text without its quotes, or the word.
inline std::string DumpField(const std::string& line, const std::string& name) {
  const size_t at = line.find(" " + name + "=");
  if (at == std::string::npos) return {};
  size_t from = at + name.size() + 2;
  if (from < line.size() && line[from] == '"') {
    ++from;
    const size_t end = line.find("\" ", from);
    return line.substr(from, (end == std::string::npos ? line.size() - 1 : end) - from);
  }
  return line.substr(from, line.find(' ', from) - from);
}

// `before` goes in front of the probe, as a `timeout` that only a hang reaches.
// A row that needs no process of its own runs from the test program's warm
// start of the probe (probe_shared_start.h).
inline ProbeOutput Probe(const std::string& arguments, const std::string& before = "") {
  ProbeOutput r;
  const char* fresh = std::getenv("JORVAK_PROBE_FRESH");
  if (before.empty() && !(fresh && *fresh)) {
    if (std::optional<SharedRow> shared = SharedStart::Instance().Run(arguments)) {
      r.status = shared->status;
      r.out = std::move(shared->out);
      return r;
    }
  }
  return RunCommand(before + Shell(JORVAK_PROBE) + " " + arguments);
}

// The lines as std::getline cuts them (the text after the last line break
// is a line when it is not empty), looked through without copying each: a
// dump may hold a million lines, and the tests are built without
// optimisation.
inline std::vector<std::string> LinesStartingWith(const std::string& text, const std::string& word) {
  std::vector<std::string> lines;
  for (size_t at = 0; at < text.size();) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    if (end - at >= word.size() && text.compare(at, word.size(), word) == 0) lines.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  return lines;
}

// The texts the run said, in order: those of its boxes (the questions
// apart) and of its notes in the status bar, where a refusal that a key
// brought is said. Each is read to its first quote or the end of its line.
inline std::vector<std::string> SaidTexts(const std::string& log) {
  std::vector<std::string> texts;
  for (size_t at = 0; at < log.size();) {
    size_t end = log.find('\n', at);
    if (end == std::string::npos) end = log.size();
    const std::string_view line(log.data() + at, end - at);
    const bool box = line.starts_with("message ") && line.find(" buttons=") == std::string_view::npos;
    if (const size_t text = line.find("text=\""); (box || line.starts_with("note ")) && text != std::string_view::npos) {
      const size_t from = text + 6;
      texts.emplace_back(line.substr(from, std::min(line.find('"', from), line.size()) - from));
    }
    at = end + 1;
  }
  return texts;
}

// How often `what` stands in `text`, the finds not overlapping.
inline size_t Occurrences(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = 0; (at = text.find(what, at)) != std::string::npos; at += what.size()) ++n;
  return n;
}

// Whether the run said nothing: no box and no note in the status bar.
inline bool SaidNothing(const std::string& log) {
  return LinesStartingWith(log, "message ").empty() && LinesStartingWith(log, "note ").empty();
}

// Whether the run refused anything: the operation-error box, or a note in
// the status bar, where such a refusal is said when a key brought it.
inline bool SaidARefusal(const std::string& log) {
  return log.find("message caption=\"オペレーションエラー\"") != std::string::npos ||
         !LinesStartingWith(log, "note ").empty();
}

// Every question and message the probe logged, whole (a text may span
// lines, and one that names a file starts with the file's name alone).
inline std::vector<std::string> WholeMessages(const std::string& out) {
  std::vector<std::string> found;
  for (size_t at = 0; at < out.size(); at = out.find('\n', at) + 1) {
    if (out.compare(at, 8, "message ") == 0) {
      const size_t arrow = out.find(" -> ", at);
      const size_t end = out.find('\n', arrow == std::string::npos ? at : arrow);
      found.push_back(out.substr(at, end - at));
      if (end == std::string::npos) break;
      at = end;
    }
    if (out.find('\n', at) == std::string::npos) break;
  }
  return found;
}

// A program folder "home" in the temporary folder, holding the shipped
// language files only.
inline std::filesystem::path ProgramFolderWithTexts(const TempFolder& temp) {
  const std::filesystem::path home = temp.Path() / "home";
  std::filesystem::create_directories(home);
  std::filesystem::copy(std::filesystem::path(JORVAK_SOURCE_DIR) / "Lang", home / "Lang",
                        std::filesystem::copy_options::recursive);
  return home;
}

// Script lines that pass the 50 dispatcher calls after which the program
// writes a backup copy of the drawing.
inline std::string EnoughCallsForABackup() {
  std::string escapes;
  for (int i = 0; i < 60; ++i) escapes += "key Escape\n";
  return escapes;
}

// Runs a script through the probe from a file of its own, with the given
// options before it.
inline ProbeOutput ProbeScript(const std::string& script, const std::string& options = "--log --dump") {
  TempFolder temp("jv_probe_script");
  temp.Write("s.probe", script);
  return Probe(options + " " + Shell(temp.File("s.probe")));
}

// A dump line of an element on page 0, layer 0, in the default pen and
// without texts; `rest` holds its geometry fields.
inline std::string ElementLine(int n, int type, const std::string& rest) {
  return "element " + std::to_string(n) + " type=" + std::to_string(type) +
         " page=0 layer=0 color=0 linetype=0 width=1 " + rest + " text1=\"\" text2=\"\" text3=\"\"";
}

// The stages of an NC program the probe wrote: each from its bracketed name
// to the empty line after it, without carriage returns.
inline std::vector<std::vector<std::string>> NcStages(const std::filesystem::path& file) {
  std::vector<std::vector<std::string>> stages;
  std::ifstream in(file, std::ios::binary);
  bool inStage = false;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!inStage && !line.empty() && line[0] == '(') stages.emplace_back(), inStage = true;
    if (inStage && line.empty()) inStage = false;
    if (inStage) stages.back().push_back(line);
  }
  return stages;
}

// A text of the shipped Japanese language file, in UTF-8 as the log shows it.
inline std::string JapaneseText(int id) {
  jv::LanguageTexts texts;
  texts.LoadFile(std::string(JORVAK_SOURCE_DIR) + "/Lang/Japanese.txt");
  return jv::Utf8FromCp932(texts.TextById(id));
}

}  // namespace probe_test
