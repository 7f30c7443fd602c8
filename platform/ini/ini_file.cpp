#include "platform/ini/ini_file.h"

#include "platform/files/atomic_file.h"
#include "platform/text/ascii_case.h"
#include "platform/text/cp932.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <limits>
#include <optional>

namespace jv {
namespace {

bool IsLead(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

std::atomic<std::size_t> reads{0};
thread_local SharedIniRead* shared = nullptr;

// The file's bytes; nothing when no regular file has the name. Only a file
// is read: a folder or a pipe of the name is none. Something that stands at
// the name and cannot be read (a link loop, a file without a read right, a
// file past kMostIniFileBytes) sets `error` to why; the file is then the
// user's to mend, and no write may replace it with what this program holds.
std::optional<std::string> FileBytes(const std::string& fileName, int& error) {
  error = 0;
  struct stat st {};
  if (::stat(fileName.c_str(), &st) != 0) {
    // Nothing there (a link to nowhere is written through to its target).
    if (errno != ENOENT && errno != ENOTDIR) error = errno;
    return std::nullopt;
  }
  // A folder or a pipe of the name is no settings file: the write says what
  // stands there.
  if (!S_ISREG(st.st_mode)) return std::nullopt;
  if (static_cast<std::uintmax_t>(st.st_size) > kMostIniFileBytes) {
    error = EFBIG;
    return std::nullopt;
  }
  const int fd = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    error = errno;
    return std::nullopt;
  }
  ++reads;
  std::string bytes;
  char buf[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) error = errno;
    if (n <= 0) break;
    bytes.append(buf, static_cast<std::size_t>(n));
    // Grown past the bound since it was looked at.
    if (bytes.size() > kMostIniFileBytes) {
      error = EFBIG;
      break;
    }
  }
  ::close(fd);
  if (error != 0) return std::nullopt;
  return bytes;
}

std::optional<std::string> FileBytes(const std::string& fileName) {
  int error = 0;
  return FileBytes(fileName, error);
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// "[name]" -> name; false for other lines.
bool SectionName(std::string_view line, std::string_view& name) {
  std::string_view t = Trim(line);
  if (t.size() < 2 || t.front() != '[') return false;
  size_t close = t.find(']');
  if (close == std::string_view::npos) return false;
  name = Trim(t.substr(1, close - 1));
  return true;
}

bool KeyOf(std::string_view line, std::string_view& key, std::string_view& value) {
  std::string_view t = Trim(line);
  if (t.empty() || t.front() == ';') return false;
  size_t eq = t.find('=');
  if (eq == std::string_view::npos) return false;
  key = Trim(t.substr(0, eq));
  value = Trim(t.substr(eq + 1));
  return true;
}

std::optional<int> ParseInteger(std::string_view s) {
  s = Trim(s);
  bool neg = false;
  if (!s.empty() && (s.front() == '-' || s.front() == '+')) {
    neg = s.front() == '-';
    s.remove_prefix(1);
  }
  int base = 10;
  if (!s.empty() && s.front() == '$') {
    base = 16;
    s.remove_prefix(1);
  } else if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
    base = 16;
    s.remove_prefix(2);
  }
  if (s.empty()) return std::nullopt;
  long long v = 0;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v, base);
  if (ec != std::errc() || p != s.data() + s.size()) return std::nullopt;
  if (neg) v = -v;
  // Hex texts name 32-bit patterns ($FFFFFFFF is -1), decimal ones must fit.
  if (base == 16 && !neg && v <= 0xFFFFFFFFLL) return static_cast<int>(static_cast<unsigned>(v));
  if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return std::nullopt;
  return static_cast<int>(v);
}

// Bytes that would end or spoil a value's line; a tab stays as it is.
bool IsControl(unsigned char b) { return (b < 0x20 && b != '\t') || b == 0x7F; }

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// The bytes a value in the quoted form stands for: '"', then bytes with
// each '"', '\' and control byte as \xHH (at least one), then '"'. Any
// other text, older files' values among them, is no such form.
std::optional<std::string> Unquoted(std::string_view v) {
  if (v.size() < 2 || v.front() != '"' || v.back() != '"') return std::nullopt;
  const std::string_view inner = v.substr(1, v.size() - 2);
  std::string bytes;
  bool escaped = false;
  for (size_t i = 0; i < inner.size(); ++i) {
    const char c = inner[i];
    if (c == '"') return std::nullopt;
    if (c != '\\') {
      bytes += c;
      continue;
    }
    if (i + 3 >= inner.size() || inner[i + 1] != 'x') return std::nullopt;
    const int hi = HexValue(inner[i + 2]), lo = HexValue(inner[i + 3]);
    if (hi < 0 || lo < 0) return std::nullopt;
    bytes += static_cast<char>(hi * 16 + lo);
    escaped = true;
    i += 3;
  }
  if (!escaped) return std::nullopt;
  return bytes;
}

// What the file holds for a value: the value itself, or the quoted form
// where a byte needs it (with `allHigh`, every byte from 0x80 too) or where
// the value itself would read as that form.
std::string FileForm(std::string_view value, bool allHigh) {
  const auto needs = [allHigh](unsigned char b) {
    return IsControl(b) || b == '"' || b == '\\' || (allHigh && b >= 0x80);
  };
  const bool quoted = Unquoted(value).has_value() ||
                      std::any_of(value.begin(), value.end(), [&](char c) {
                        const auto b = static_cast<unsigned char>(c);
                        return IsControl(b) || (allHigh && b >= 0x80);
                      });
  if (!quoted) return std::string(value);
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string form = "\"";
  for (const char c : value) {
    const auto b = static_cast<unsigned char>(c);
    if (needs(b)) {
      form += "\\x";
      form += kHex[b >> 4];
      form += kHex[b & 15];
    } else {
      form += c;
    }
  }
  return form + "\"";
}

std::optional<double> ParseFloat(std::string_view s) {
  s = Trim(s);
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  if (s.empty()) return std::nullopt;
  double v = 0;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::general);
  if (ec != std::errc() || p != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

}  // namespace

SharedIniRead::SharedIniRead(std::string fileName) : fileName_(std::move(fileName)), outer_(shared) {
  bytes_ = FileBytes(fileName_, error_);
  shared = this;
}

SharedIniRead::~SharedIniRead() { shared = outer_; }

std::optional<std::string> IniFileBytes(const std::string& fileName, int& error) {
  for (const SharedIniRead* read = shared; read; read = read->outer_) {
    if (read->fileName_ != fileName) continue;
    error = read->error_;
    return read->bytes_;
  }
  return FileBytes(fileName, error);
}

std::size_t IniFileReads() { return reads; }

int IniFileReadError(const std::string& fileName) {
  int error = 0;
  IniFileBytes(fileName, error);
  return error;
}

bool SameTextCp932(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (IsLead(static_cast<unsigned char>(a[i])) && i + 1 < a.size()) {
      if (a[i] != b[i] || a[i + 1] != b[i + 1]) return false;
      ++i;
      continue;
    }
    if (AsciiUpper(a[i]) != AsciiUpper(b[i])) return false;
  }
  return true;
}

namespace {

// Two names are the same text, as SameTextCp932 tells, exactly when their
// folded forms are equal.
std::string Folded(std::string_view name) { return Cp932AsciiUpper(name); }

}  // namespace

void TIniFile::Section::Index() {
  keys.clear();
  filled = 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (!Trim(lines[i]).empty()) filled = i + 1;
    std::string_view k, v;
    if (KeyOf(lines[i], k, v)) keys.try_emplace(Folded(k), i);
  }
}

TIniFile::TIniFile(std::string fileName) : fileName_(std::move(fileName)) {
  sections_.emplace_back();  // the lines before the first header
  onDisk_ = IniFileBytes(fileName_, readError_);
  if (onDisk_) {
    const std::string& bytes = *onDisk_;
    const auto add = [this](std::string line) {
      if (std::string_view name; SectionName(line, name)) {
        sections_.emplace_back();
        sections_.back().header = std::move(line);
      } else {
        sections_.back().lines.push_back(std::move(line));
      }
    };
    size_t start = 0;
    for (size_t i = 0; i < bytes.size(); ++i) {
      if (bytes[i] != '\r' && bytes[i] != '\n') continue;
      add(bytes.substr(start, i - start));
      if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
      start = i + 1;
    }
    if (start < bytes.size()) add(bytes.substr(start));
  }
  for (Section& s : sections_) s.Index();
  IndexSections();
}

TIniFile::~TIniFile() { UpdateFile(); }

void TIniFile::IndexSections() {
  firstSection_.clear();
  for (size_t i = 1; i < sections_.size(); ++i) {
    std::string_view name;
    SectionName(sections_[i].header, name);
    firstSection_.try_emplace(Folded(name), i);
  }
}

const TIniFile::Section* TIniFile::Find(std::string_view section) const {
  const auto it = firstSection_.find(Folded(section));
  return it == firstSection_.end() ? nullptr : &sections_[it->second];
}

TIniFile::Section* TIniFile::Find(std::string_view section) {
  return const_cast<Section*>(static_cast<const TIniFile*>(this)->Find(section));
}

const std::string* TIniFile::FindLine(std::string_view section, std::string_view key) const {
  const Section* s = Find(section);
  if (!s) return nullptr;
  const auto it = s->keys.find(Folded(key));
  return it == s->keys.end() ? nullptr : &s->lines[it->second];
}

std::string TIniFile::ReadString(std::string_view section, std::string_view key, std::string_view def) const {
  const std::string* line = FindLine(section, key);
  if (!line) return std::string(def);
  std::string_view k, v;
  KeyOf(*line, k, v);
  if (auto bytes = Unquoted(v)) return std::move(*bytes);
  return std::string(v);
}

bool TIniFile::ValueEscaped(std::string_view section, std::string_view key) const {
  const std::string* line = FindLine(section, key);
  if (!line) return false;
  std::string_view k, v;
  KeyOf(*line, k, v);
  return Unquoted(v).has_value();
}

int TIniFile::ReadInteger(std::string_view section, std::string_view key, int def) const {
  if (!ValueExists(section, key)) return def;
  return ParseInteger(ReadString(section, key, "")).value_or(def);
}

bool TIniFile::ReadBool(std::string_view section, std::string_view key, bool def) const {
  return ReadInteger(section, key, def ? 1 : 0) != 0;
}

double TIniFile::ReadFloat(std::string_view section, std::string_view key, double def) const {
  if (!ValueExists(section, key)) return def;
  return ParseFloat(ReadString(section, key, "")).value_or(def);
}

void TIniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
  WriteLine(section, key, FileForm(value, false));
}

void TIniFile::WriteEscapedString(std::string_view section, std::string_view key, std::string_view value) {
  WriteLine(section, key, FileForm(value, true));
}

void TIniFile::WriteLine(std::string_view section, std::string_view key, std::string value) {
  std::string entry = std::string(key) + "=" + value;
  Section* s = Find(section);
  if (!s) {
    Section added;
    added.header = "[" + std::string(section) + "]";
    added.lines.push_back(std::move(entry));
    added.Index();
    sections_.push_back(std::move(added));
    firstSection_.try_emplace(Folded(section), sections_.size() - 1);
    dirty_ = true;
    return;
  }
  const std::string folded = Folded(key);
  if (const auto it = s->keys.find(folded); it != s->keys.end()) {
    std::string& line = s->lines[it->second];
    std::string_view k, v;
    KeyOf(line, k, v);
    entry = std::string(k) + "=" + value;  // keep the file's spelling of the key
    if (line != entry) {
      line = std::move(entry);
      dirty_ = true;
    }
    return;
  }
  // After the section's last non-blank line, so a blank line between
  // sections stays where it is. Only blank lines follow it: no key moves.
  const size_t at = s->filled;
  s->lines.insert(s->lines.begin() + static_cast<std::ptrdiff_t>(at), std::move(entry));
  s->keys.emplace(folded, at);
  s->filled = at + 1;
  dirty_ = true;
}

void TIniFile::WriteInteger(std::string_view section, std::string_view key, int value) {
  WriteString(section, key, std::to_string(value));
}

void TIniFile::WriteBool(std::string_view section, std::string_view key, bool value) {
  WriteString(section, key, value ? "1" : "0");
}

std::string TIniFile::FormatFloat(double value) {
  char buf[64];
  auto [p, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 15);
  std::string s(buf, ec == std::errc() ? p : buf);
  // 1e-05 -> 1E-5, the form the settings files have always held.
  size_t e = s.find('e');
  if (e != std::string::npos) {
    std::string mant = s.substr(0, e);
    std::string exp = s.substr(e + 1);
    std::string sign;
    if (!exp.empty() && (exp[0] == '+' || exp[0] == '-')) {
      if (exp[0] == '-') sign = "-";
      exp.erase(0, 1);
    }
    while (exp.size() > 1 && exp[0] == '0') exp.erase(0, 1);
    s = mant + "E" + sign + exp;
  }
  return s;
}

void TIniFile::WriteFloat(std::string_view section, std::string_view key, double value) {
  WriteString(section, key, FormatFloat(value));
}

bool TIniFile::SectionExists(std::string_view section) const { return Find(section) != nullptr; }

bool TIniFile::ValueExists(std::string_view section, std::string_view key) const {
  return FindLine(section, key) != nullptr;
}

std::vector<std::string> TIniFile::ReadSection(std::string_view section) const {
  std::vector<std::string> keys;
  const Section* s = Find(section);
  if (!s) return keys;
  for (const std::string& line : s->lines) {
    std::string_view k, v;
    if (KeyOf(line, k, v)) keys.emplace_back(k);
  }
  return keys;
}

void TIniFile::EraseSection(std::string_view section) {
  const std::string folded = Folded(section);
  const auto erased = std::erase_if(sections_, [&](const Section& s) {
    std::string_view name;
    return !s.header.empty() && SectionName(s.header, name) && Folded(name) == folded;
  });
  if (erased == 0) return;
  IndexSections();
  dirty_ = true;
}

void TIniFile::DeleteKey(std::string_view section, std::string_view key) {
  Section* s = Find(section);
  if (!s) return;
  const auto it = s->keys.find(Folded(key));
  if (it == s->keys.end()) return;
  s->lines.erase(s->lines.begin() + static_cast<std::ptrdiff_t>(it->second));
  s->Index();
  dirty_ = true;
}

bool TIniFile::UpdateFile(std::string* why) {
  if (!dirty_) return true;
  // What could not be read is left as it stands: its settings would be lost.
  if (readError_ != 0) {
    if (why) *why = SaveResult{readError_}.Reason();
    return false;
  }
  // Another program wrote the file after this read: written, this read
  // would take back what that one put in.
  staleRead_ = FileBytes(fileName_) != onDisk_;
  if (staleRead_) {
    if (why) why->clear();
    return false;
  }
  std::string bytes;
  for (size_t i = 0; i < sections_.size(); ++i) {
    if (i > 0) bytes += sections_[i].header + "\r\n";
    for (const std::string& l : sections_[i].lines) {
      bytes += l;
      bytes += "\r\n";
    }
  }
  // The next read would refuse the file whole: the old one stays, and with
  // it the settings the next start reads.
  passesTheBound_ = bytes.size() > kMostIniFileBytes;
  if (passesTheBound_) {
    if (why) *why = SaveResult{EFBIG}.Reason();
    return false;
  }
  if (const SaveResult written = WriteFileAtomically(std::filesystem::path(fileName_), bytes); !written) {
    if (why) *why = written.Reason();
    return false;
  }
  dirty_ = false;
  onDisk_ = std::move(bytes);
  return true;
}

}  // namespace jv
