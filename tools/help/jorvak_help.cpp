// Writes the help pages from the program itself: the real main window is
// made offscreen once per language file, and its command buttons, menus and
// shortcuts, the command table, the drawing window's keys and the language
// texts become one HTML page per language, with the button pictures beside
// it. Run by the build, so the pages never drift from the program.
//
//   jorvak-help SOURCE_DIR OUTPUT_DIR
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QToolButton>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/text/language_texts.h"
#include "app/main/command_buttons.h"
#include "app/main/command_table.h"
#include "app/main/help_page.h"
#include "app/main/main_form.h"
#include "app/main/program_start.h"
#include "core/window/drawing_keys.h"
#include "platform/paths/program_folder.h"
#include "platform/text/cp932.h"
#include "platform/text/xml_escape.h"
#include "platform/ui/application.h"
#include "platform/ui/recording_ui_services.h"

namespace fs = std::filesystem;

namespace {

// Phrases, captions, hints and prompts are kept unescaped and pass through here only as they are
// written into the page; escaping one earlier would show its entities as text.
std::string Html(const std::string& utf8) { return jv::XmlEscaped(utf8); }

// Captions carry '&' before their access key; the page shows plain words.
QString WithoutAccessKey(QString s) {
  // The doubled '&' is a real ampersand and is parked as \x01 while the single ones go: "&Cut &&
  // Paste" becomes "Cut & Paste". Without the parking both would be removed.
  s.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
  s.remove(QLatin1Char('&'));
  s.replace(QStringLiteral("\x01"), QStringLiteral("&"));
  return s;
}

// A file that cannot be opened reads as an empty text, not as an error. For a phrase file that
// means no phrases, and PageWriter::P then shows their names.
std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The generator's own input: "[name]" starts a text, the lines under it are
// the text; "#" lines are comments.
std::map<std::string, std::string> ReadPhrases(const fs::path& path) {
  std::map<std::string, std::string> phrases;
  std::istringstream in(ReadAll(path));
  std::string line, name;
  while (std::getline(in, line)) {
    // With the '\r' of a CRLF file left on, a "[name]" line would not end in ']' and would be
    // taken for text.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    if (line.front() == '[' && line.back() == ']') {
      name = line.substr(1, line.size() - 2);
      continue;
    }
    // Lines of one text are joined by a blank, and empty lines are skipped, so each text is a
    // single paragraph: "Pick a" and "line" give "Pick a line". A name that comes twice goes on
    // with its first text.
    std::string& text = phrases[name];
    if (!text.empty()) text += ' ';
    text += line;
  }
  return phrases;
}

// A file filter ("Name (*.x)|*.x") is a text the program hands to a file
// dialog, not a step.
bool IsFileFilter(const std::string& text) {
  // Both marks are needed: "Drawing (*.x)|*.x" is a filter, while a prompt that merely holds a '|'
  // stays a prompt.
  return text.find('|') != std::string::npos && text.find("*.") != std::string::npos;
}

// The program's sources, read to tell a step's prompt from a message: both
// are texts of the command's range, and only the calls that show them say
// which is which.
class ProgramSources {
 public:
  // Reads each .cpp file under the listed folders once and notes its hexadecimal int constants by
  // name, so that AddIds can turn a name in a call into its number. A constant written in decimal,
  // or in a header, is not noted.
  explicit ProgramSources(const fs::path& source) {
    static const std::regex constant(R"(constexpr\s+int\s+(k\w+)\s*=\s*(0x[0-9A-Fa-f]+)\s*;)");
    for (const char* folder : {"app", "commands", "cam", "core", "import"}) {
      // The directory iterator throws on a folder that does not exist, so such a folder is passed
      // over first.
      if (!fs::is_directory(source / folder)) continue;
      for (const auto& e : fs::recursive_directory_iterator(source / folder)) {
        if (e.path().extension() != ".cpp") continue;
        files_.push_back(ReadAll(e.path()));
        const std::string& t = files_.back();
        for (auto it = std::sregex_iterator(t.begin(), t.end(), constant); it != std::sregex_iterator(); ++it)
          constants_[(*it)[1].str()] = std::stoi((*it)[2].str(), nullptr, 16);
      }
    }
  }

  // The ids handed to calls of these names, also through a helper of the
  // same file that passes one of its parameters on to such a call.
  std::set<int> IdsHandedTo(const std::string& calls) const {
    // The second group takes everything from the opening bracket to the next semicolon, over line
    // ends and nested calls alike. `calls` is a list of names parted by '|'; a group inside it
    // would shift the number of the second one.
    const std::regex call("\\b(" + calls + R"()\s*\(([^;]*))");
    static const std::regex parameter(R"(^\s*(\w+)\s*\))");
    std::set<int> ids;
    for (const std::string& t : files_) {
      for (auto c = std::sregex_iterator(t.begin(), t.end(), call); c != std::sregex_iterator(); ++c) {
        const std::string args = (*c)[2].str();
        AddIds(args, ids);
        std::smatch named;
        // A call whose only argument is a plain word, such as ShowPrompt(id), may be passing on a
        // parameter of the function around it; the ids are then found at that function's callers.
        // One such step is followed, within the same file.
        if (std::regex_search(args, named, parameter)) AddForwarded(t, named[1].str(), ids);
      }
    }
    return ids;
  }

 private:
  // Takes hexadecimal literals and known constants out of a piece of source. Decimal numbers and
  // unknown names starting with k are ignored, so a flag or a count beside the id does not become
  // an id.
  void AddIds(const std::string& text, std::set<int>& ids) const {
    static const std::regex id(R"(\b(0x[0-9A-Fa-f]+|k\w+)\b)");
    for (auto i = std::sregex_iterator(text.begin(), text.end(), id); i != std::sregex_iterator(); ++i) {
      const std::string word = (*i)[1].str();
      if (word.rfind("0x", 0) == 0)
        ids.insert(std::stoi(word, nullptr, 16));
      else if (auto k = constants_.find(word); k != constants_.end())
        ids.insert(k->second);
    }
  }

  // The arguments of a call, split at its own commas.
  static std::vector<std::string> Arguments(const std::string& text, size_t open) {
    // `open` is the place of the opening bracket. Commas inside inner brackets do not split: "(a,
    // g(b, c))" gives "a" and " g(b, c)". An empty list still gives one empty argument.
    std::vector<std::string> args(1);
    int depth = 0;
    for (size_t i = open + 1; i < text.size(); ++i) {
      const char c = text[i];
      if (c == '(' || c == '{' || c == '[') ++depth;
      if (c == ')' || c == '}' || c == ']') {
        // A closing bracket at depth 0 is the call's own, and ends the list.
        if (depth == 0) break;
        --depth;
      }
      if (c == ',' && depth == 0)
        args.emplace_back();
      else
        args.back() += c;
    }
    return args;
  }

  // `F(..., int name, ...)` defined in this file: the ids its callers pass
  // in that place.
  void AddForwarded(const std::string& t, const std::string& name, std::set<int>& ids) const {
    // The brace after the parameter list is what tells a definition from a call or a declaration.
    // `name` was matched as a plain word, so it can stand in the pattern as it is.
    const std::regex definition(R"((\w+)\s*\(([^()]*\bint\s+)" + name + R"(\b[^()]*)\)\s*(const\s*)?\{)");
    for (auto d = std::sregex_iterator(t.begin(), t.end(), definition); d != std::sregex_iterator(); ++d) {
      const std::string function = (*d)[1].str();
      // The second group starts right after the opening bracket, so one less is the bracket that
      // Arguments wants. For the calls below the match itself ends with it.
      const std::vector<std::string> params = Arguments(t, size_t((*d).position(2)) - 1);
      // The parameter's position among its fellows: for F(int a, int id) and the name id it is 1,
      // and the call F(2, 0x120) then adds 0x120.
      size_t place = 0;
      while (place < params.size() && !std::regex_search(params[place], std::regex("\\b" + name + "\\b"))) ++place;
      const std::regex use("\\b" + function + R"(\s*\()");
      for (auto u = std::sregex_iterator(t.begin(), t.end(), use); u != std::sregex_iterator(); ++u) {
        const std::vector<std::string> args = Arguments(t, size_t((*u).position(0) + (*u).length(0)) - 1);
        // Where the number of arguments differs, as with another overload or a default left out,
        // the position could mean another parameter, so the call is passed over.
        if (place < args.size() && args.size() == params.size()) AddIds(args[place], ids);
      }
    }
  }

  // The texts are kept whole, one entry per file, because a helper's callers are looked for in the
  // file that defines it.
  std::vector<std::string> files_;
  std::map<std::string, int> constants_;
};

// The text ids the program shows as messages (error boxes, questions and
// their titles) and never as a step's prompt; an id that serves both stays.
std::set<int> MessageTextIds(const fs::path& source) {
  const ProgramSources sources(source);
  // The names match as whole words followed by a bracket, so a longer name that merely contains
  // one of them does not count.
  std::set<int> messages = sources.IdsHandedTo("ShowErrorText|ShowErrorMessage|MessageBox|SayNothingTaken|SayLeftOffScreen");
  for (int prompt : sources.IdsHandedTo("ShowPrompt|EnterStep")) messages.erase(prompt);
  return messages;
}

// One command as the page shows it. The number orders the command table and makes the anchor; the
// prompts become the numbered steps, in the order of their text ids.
struct Command {
  int number = 0;
  std::string button;   // object name
  std::string picture;  // file name in the image folder, or empty
  std::string hint;     // UTF-8
  std::vector<std::string> prompts;
};

// A heading with its table of commands. The anchor is the tool bar's object name, used for the
// link in the contents and for the heading's id, so both must come from here.
struct Group {
  std::string anchor, caption;
  std::vector<Command> commands;
};

// The command table's link and the row it leads to both get their name here. The 'm' keeps
// negative numbers apart: 16 gives "cmd10" and -16 gives "cmdm10".
std::string Anchor(int number) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "cmd%s%X", number < 0 ? "m" : "", number < 0 ? -number : number);
  return buf;
}

std::string NumberText(int number) {
  char buf[32];
  // 45055 is shown as "45055" and the next number as "0xB000"; negative numbers stay decimal.
  if (number >= 0xB000)
    std::snprintf(buf, sizeof buf, "0x%X", number);
  else
    std::snprintf(buf, sizeof buf, "%d", number);
  return buf;
}

// Gathers the commands, menus and shortcuts of one main window with Collect, then turns them into
// the page with Write. Collect adds to what is there, so each language needs a writer of its own.
// The set of message ids is held by reference and must outlive the writer.
class PageWriter {
 public:
  PageWriter(const fs::path& source, const fs::path& output, std::map<std::string, std::string> phrases,
             const std::set<int>& messages)
      : source_(source), output_(output), p_(std::move(phrases)), messages_(messages) {}

  // Reads the program's texts as they are at the time of the call. Write still calls it, so the
  // language must not change between Collect and Write.
  std::string Text(int id) const { return jv::Utf8FromCp932(jv::ProgramTexts().TextById(id)); }
  // A phrase missing from the language's file appears as its own name, which leaves the page whole
  // and the gap visible.
  std::string P(const std::string& name) const {
    auto it = p_.find(name);
    return it == p_.end() ? name : it->second;
  }

  // The hint, then the prompts of the command's steps: the texts of the
  // following ids up to the first gap, less its file filters and messages.
  Command Describe(int number, const QToolButton* button) {
    Command c;
    c.number = number;
    c.button = button->objectName().toStdString();
    c.hint = button->toolTip().toStdString();
    std::string stem = c.button;
    // "LineButton" becomes "Line" and is looked up as Line.svg; a name that is nothing but
    // "Button" is left alone.
    if (stem.size() > 6 && stem.compare(stem.size() - 6, 6, "Button") == 0) stem.resize(stem.size() - 6);
    const fs::path picture = source_ / "resources/pictograms" / (stem + ".svg");
    // Without a picture the field stays empty, and Image then writes no tag instead of a broken
    // link.
    if (fs::exists(picture)) {
      c.picture = stem + ".svg";
      fs::create_directories(output_ / kHelpImageFolder);
      // Each language's run copies the same pictures again, and copy_file would throw on the
      // second one without overwriting.
      fs::copy_file(picture, output_ / kHelpImageFolder / c.picture, fs::copy_options::overwrite_existing);
    }
    // A hint id set on the button itself goes before the button tables; -1 stands for none.
    const int hintId = button->property("hintId").isValid() ? button->property("hintId").toInt() : -1;
    const int first = hintId >= 0 ? hintId : TextIdOfButton(c.button, number);
    // At most 15 ids are tried: after 0x120 come 0x121 to 0x12F. An empty text ends the list,
    // while a filter or a message is only stepped over, so prompts behind it are still found.
    for (int id = first + 1; id < first + 16; ++id) {
      const std::string t = Text(id);
      if (t.empty()) break;
      if (IsFileFilter(t) || messages_.count(id)) continue;
      c.prompts.push_back(t);
    }
    return c;
  }

  // A button's text id may differ from its command number, so the two button tables are asked by
  // object name first; the number serves for a button in neither.
  static int TextIdOfButton(const std::string& name, int number) {
    for (const CommandButtonRow& r : DrawingCommandButtons())
      if (r.name == name) return r.textId;
    for (const CommandButtonRow& r : MachiningButtons())
      if (r.name == name) return r.textId;
    return number;
  }

  void Collect(TMainForm& main) {
    // Keeps the first button found for each command, and only for commands that are built; tag 0
    // is no command. The map is ordered by number, and so are the commands in every group.
    std::map<int, const QToolButton*> buttons;
    for (const QToolButton* b : main.findChildren<QToolButton*>()) {
      const int tag = TagOf(b);
      if (tag != 0 && IsCommandBuilt(tag) && !buttons.count(tag)) buttons[tag] = b;
    }
    // A command goes into the first group that takes it and no other, which keeps the row anchors
    // unique in the page.
    std::set<int> placed;
    auto fill = [&](Group& g, const char* toolBar) {
      for (const auto& [number, b] : buttons) {
        if (placed.count(number)) continue;
        const QObject* parent = b->parent();
        // Only a button whose direct parent is the named tool bar belongs to it. A null name takes
        // whatever is left, so that call has to come last.
        if (toolBar && (!parent || parent->objectName() != QLatin1String(toolBar))) continue;
        g.commands.push_back(Describe(number, b));
        placed.insert(number);
      }
    };
    for (const PaletteGroup& pg : PaletteGroups()) {
      Group g{pg.toolBar, Text(pg.captionId), {}};
      fill(g, pg.toolBar);
      // A palette with no built command is left out of the contents and of the page.
      if (!g.commands.empty()) groups_.push_back(std::move(g));
    }
    Group cam{"CamToolBar", P("cam.buttons"), {}};
    fill(cam, "CamToolBar");
    if (!cam.commands.empty()) camGroup_ = std::move(cam);
    Group rest{"ToolBarCAD", P("toolbar"), {}};
    fill(rest, nullptr);  // the temporary commands of the tool bars
    if (!rest.commands.empty()) groups_.push_back(std::move(rest));

    for (QAction* top : main.menuBar()->actions()) {
      QMenu* menu = top->menu();
      if (!menu) continue;
      Menu m{WithoutAccessKey(menu->title()).toStdString(), {}};
      for (QAction* a : menu->actions()) {
        if (a->isSeparator() || a->text().isEmpty()) continue;
        m.items.push_back({WithoutAccessKey(a->text()).toStdString(),
                           a->shortcut().toString(QKeySequence::NativeText).toStdString()});
      }
      menus_.push_back(std::move(m));
    }
    // Several actions can carry the same shortcut; the first one found describes it. An action
    // without a caption is described by its tool tip, then by its object name.
    std::set<std::string> seen;
    for (QAction* a : main.findChildren<QAction*>()) {
      if (a->shortcut().isEmpty()) continue;
      std::string what = WithoutAccessKey(a->text()).toStdString();
      if (what.empty()) what = a->toolTip().toStdString();
      if (what.empty()) what = a->objectName().toStdString();
      const std::string key = a->shortcut().toString(QKeySequence::NativeText).toStdString();
      if (seen.insert(key).second) shortcuts_.push_back({key, what});
    }
    // Ordered by the key's text, so the table does not depend on the order in which the window
    // holds its actions.
    std::sort(shortcuts_.begin(), shortcuts_.end());
  }

  // Only builds the text, from what Collect gathered and the program's current texts; the caller
  // puts it into a file.
  std::string Write(const std::string& languageFile) const {
    std::ostringstream h;
    // Every language file but Japanese.txt marks its page as English.
    const std::string lang = languageFile == "Japanese.txt" ? "ja" : "en";
    h << "<!DOCTYPE html>\n<html lang=\"" << lang << "\">\n<head>\n<meta charset=\"utf-8\">\n<title>"
      << Html(P("title")) << "</title>\n<style>\n"
      << "body{font-family:sans-serif;max-width:60em;margin:1em auto;padding:0 1em;line-height:1.5}\n"
      << "table{border-collapse:collapse}td,th{border:1px solid #c9dcf2;padding:2px 6px;vertical-align:top}\n"
      << "img{width:24px;height:24px}h2{border-bottom:2px solid #1d3b6e}\n</style>\n</head>\n<body>\n";
    h << "<h1>" << Html(P("title")) << "</h1>\n";
    h << "<nav id=\"" << kHelpContentsAnchor << "\"><h2>" << Html(P("contents")) << "</h2>\n<ul>\n";
    h << "<li><a href=\"#overview\">" << Html(P("overview")) << "</a></li>\n";
    h << "<li><a href=\"#picking\">" << Html(P("picking")) << "</a></li>\n";
    h << "<li><a href=\"#palettes\">" << Html(P("palettes")) << "</a><ul>\n";
    // These links work because WriteGroup gives each heading the same anchor as its id.
    for (const Group& g : groups_) h << "<li><a href=\"#" << g.anchor << "\">" << Html(g.caption) << "</a></li>\n";
    h << "</ul></li>\n";
    h << "<li><a href=\"#" << kHelpCommandsAnchor << "\">" << Html(P("commands")) << "</a></li>\n";
    h << "<li><a href=\"#keys\">" << Html(P("keys")) << "</a></li>\n";
    h << "<li><a href=\"#menus\">" << Html(P("menus")) << "</a></li>\n";
    h << "<li><a href=\"#input\">" << Html(P("input")) << "</a></li>\n";
    h << "<li><a href=\"#cam\">" << Html(P("cam")) << "</a></li>\n";
    h << "</ul></nav>\n";

    h << "<h2 id=\"overview\">" << Html(P("overview")) << "</h2>\n<p>" << Html(P("overview.text")) << "</p>\n";
    h << "<h2 id=\"picking\">" << Html(P("picking")) << "</h2>\n<p>" << Html(P("picking.text")) << "</p>\n";

    h << "<h2 id=\"palettes\">" << Html(P("palettes")) << "</h2>\n<p>" << Html(P("commands.text")) << "</p>\n";
    for (const Group& g : groups_) WriteGroup(h, g, "h3");

    h << "<h2 id=\"" << kHelpCommandsAnchor << "\">" << Html(P("commands")) << "</h2>\n<table>\n<tr><th>"
      << Html(P("number")) << "</th><th></th><th>" << Html(P("command")) << "</th></tr>\n";
    // The pointers lead into groups_ and camGroup_, which stay unchanged while the page is
    // written. One list sorted by number lets a reader find a command without knowing its palette.
    std::vector<const Command*> all;
    for (const Group& g : groups_)
      for (const Command& c : g.commands) all.push_back(&c);
    for (const Command& c : camGroup_.commands) all.push_back(&c);
    std::sort(all.begin(), all.end(), [](const Command* a, const Command* b) { return a->number < b->number; });
    for (const Command* c : all) {
      h << "<tr><td>" << NumberText(c->number) << "</td><td>" << Image(*c) << "</td><td><a href=\"#"
        << Anchor(c->number) << "\">" << Html(c->hint) << "</a></td></tr>\n";
    }
    h << "</table>\n";

    h << "<h2 id=\"keys\">" << Html(P("keys")) << "</h2>\n<h3>" << Html(P("keys.drawing")) << "</h3>\n<table>\n<tr><th>"
      << Html(P("key")) << "</th><th>" << Html(P("action")) << "</th></tr>\n";
    for (const jv::DrawingKey& k : jv::DrawingWindowKeys())
      h << "<tr><td>" << Html(k.name) << "</td><td>" << Html(Text(k.textId)) << "</td></tr>\n";
    h << "</table>\n<h3>" << Html(P("keys.main")) << "</h3>\n<table>\n<tr><th>" << Html(P("key")) << "</th><th>"
      << Html(P("action")) << "</th></tr>\n";
    for (const auto& [key, what] : shortcuts_)
      h << "<tr><td>" << Html(key) << "</td><td>" << Html(what) << "</td></tr>\n";
    h << "</table>\n";

    h << "<h2 id=\"menus\">" << Html(P("menus")) << "</h2>\n";
    for (const Menu& m : menus_) {
      h << "<h3>" << Html(m.title) << "</h3>\n<ul>\n";
      for (const auto& [text, key] : m.items)
        h << "<li>" << Html(text) << (key.empty() ? "" : " (" + Html(key) + ")") << "</li>\n";
      h << "</ul>\n";
    }

    h << "<h2 id=\"input\">" << Html(P("input")) << "</h2>\n<p>" << Html(P("input.text")) << "</p>\n";

    h << "<h2 id=\"cam\">" << Html(P("cam")) << "</h2>\n<p>" << Html(P("cam.text")) << "</p>\n";
    h << "<h3>" << Html(P("cam.parameters")) << "</h3>\n<ul>\n";
    // Both ends are included here and in the loop below: 12 texts from 0xA000 to 0xA00B, and 10
    // from 0x900 to 0x909.
    for (int id = 0xA000; id <= 0xA00B; ++id) h << "<li>" << Html(Text(id)) << "</li>\n";
    h << "</ul>\n<h3>" << Html(P("cam.rules")) << "</h3>\n<ul>\n";
    for (int id = 0x900; id <= 0x909; ++id) h << "<li>" << Html(Text(id)) << "</li>\n";
    h << "</ul>\n";
    WriteGroup(h, camGroup_, "h3");
    h << "</body>\n</html>\n";
    return h.str();
  }

 private:
  struct Menu {
    std::string title;
    std::vector<std::pair<std::string, std::string>> items;
  };

  static std::string Image(const Command& c) {
    if (c.picture.empty()) return "";
    // The alt text is left empty because the command's hint stands in the next cell.
    return "<img src=\"" + std::string(kHelpImageFolder) + "/" + c.picture + "\" alt=\"\">";
  }

  // `level` is the tag name of the heading. Each row carries the command's anchor, the target of
  // the links in the command table.
  void WriteGroup(std::ostringstream& h, const Group& g, const char* level) const {
    h << "<" << level << " id=\"" << g.anchor << "\">" << Html(g.caption) << "</" << level << ">\n<table>\n";
    for (const Command& c : g.commands) {
      h << "<tr id=\"" << Anchor(c.number) << "\"><td>" << Image(c) << "</td><td><b>" << Html(c.hint) << "</b>";
      // A command without prompts gets its hint alone, not an empty list.
      if (!c.prompts.empty()) {
        h << "<ol>";
        for (const std::string& s : c.prompts) h << "<li>" << Html(s) << "</li>";
        h << "</ol>";
      }
      h << "</td></tr>\n";
    }
    h << "</table>\n";
  }

  fs::path source_, output_;
  std::map<std::string, std::string> p_;
  const std::set<int>& messages_;
  std::vector<Group> groups_;
  Group camGroup_;
  std::vector<Menu> menus_;
  std::vector<std::pair<std::string, std::string>> shortcuts_;
};

void WriteIni(const fs::path& home, const std::string& languageFile) {
  // The stream is a temporary that ends with the statement, so the file is written and closed
  // before the forms are made. Each call replaces the whole file, and binary mode keeps the line
  // ends as spelled out.
  std::ofstream(home / jv::kIniFileName, std::ios::binary) << "[CONFIG]\r\nLanguage=" << languageFile << "\r\n";
}

}  // namespace

// Sets up a home folder of its own with the language files, then for each language writes the
// setting, makes the forms, gathers and builds the page, and deletes the forms again. Returns 2
// for wrong arguments and 1 when a page could not be written.
int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: jorvak-help SOURCE_DIR OUTPUT_DIR\n";
    return 2;
  }
  const fs::path source = argv[1], output = argv[2];
  // The process id keeps runs at the same time apart; a folder left by an earlier process with the
  // same id is cleared first.
  const fs::path home = fs::temp_directory_path() / ("jorvak-help-" + std::to_string(::getpid()));
  fs::remove_all(home);
  fs::create_directories(home / jv::kLangFolderName);
  std::vector<std::string> languages;
  for (const auto& e : fs::directory_iterator(source / "Lang")) {
    if (e.path().extension() != ".txt") continue;
    fs::copy_file(e.path(), home / jv::kLangFolderName / e.path().filename());
    // All language texts are copied, but a page is made only for a language with phrases of its
    // own: Japanese.txt needs help-Japanese.txt.
    if (fs::exists(source / "tools/help" / ("help-" + e.path().filename().string()))) {
      languages.push_back(e.path().filename().string());
    }
  }
  // A directory is listed in no fixed order; sorting makes every run go through the languages
  // alike.
  std::sort(languages.begin(), languages.end());
  // The ids do not depend on the language, so the sources are read once. The set lives here
  // because every PageWriter refers to it.
  const std::set<int> messages = MessageTextIds(source);
  // Both variables have to be set before the application is made, since Qt chooses its platform
  // then. A platform already chosen in the environment is kept.
  qputenv("JORVAK_HOME", QByteArray::fromStdString(home.string()));
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  int rc = 0;
  {
    jv::Application app(argc, argv);
    jv::RecordingUiServices ui;
    jv::SetUi(&ui);
    fs::create_directories(output);
    for (const std::string& language : languages) {
      // The setting has to be in place before CreateForms, so that the forms are made with this
      // language chosen.
      WriteIni(home, language);
      std::vector<QWidget*> forms = CreateForms();
      PageWriter page(source, output, ReadPhrases(source / "tools/help" / ("help-" + language)), messages);
      // Reads the live buttons, menus and actions, so it must run before the forms are deleted
      // below; what it keeps are copies.
      page.Collect(*MainForm);
      const std::string html = page.Write(language);
      // Deleting one form can take others with it as its children. A QPointer turns null then, and
      // deleting null does nothing, where a plain pointer would be deleted twice.
      std::vector<QPointer<QWidget>> guarded(forms.begin(), forms.end());
      for (auto& f : guarded) delete f.data();
      std::ofstream out(output / HelpPageName(language), std::ios::binary);
      out << html;
      // A file that could not be opened shows here too, as the stream is already failed. The other
      // languages still get their pages, and the return value reports the failure.
      if (!out) {
        std::cerr << "jorvak-help: cannot write " << (output / HelpPageName(language)) << "\n";
        rc = 1;
      }
    }
    // `ui` ends with this block, so the program must let go of it first.
    jv::SetUi(nullptr);
  }
  // Done after the block, when the application and its forms are gone and no longer use the
  // folder.
  fs::remove_all(home);
  return rc;
}
