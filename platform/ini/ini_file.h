#pragma once
// Profile (ini) files with the semantics the program's settings files have
// always had: section and key names compare without regard to case, the
// order of lines, comments and unknown keys survive a rewrite, lines end in
// CR LF, and values are kept as the bytes of the file (CP932).
// Numbers are written and read with "." whatever the user's locale.
// A value never breaks its line: one holding a control character (a file
// name with a line feed, say) is written quoted, each such byte as \xHH, and
// reads back as it was; a plain value that would read as that form is
// written in it too. Files written before this form read as they did.
// The file is read once, when the object is made; every key is then found
// through an index of its section, not by walking the lines: lists of
// thousands of keys are read and written in time that grows with them.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace jv {

// A settings file holds some kB (the window, the CAM page, the file
// history, the quick texts; thousands of quick texts stay under 1 MB). One
// far larger is damaged, junk appended or a file of zeros, and reading it
// made every start wait (seconds at 64 MB, no end at 1 GB): it reads as a
// file that cannot be read (EFBIG), its settings the defaults, and it is
// never written over. Nor is a file written past it: the write is refused
// (PassesTheBound), the old file kept.
inline constexpr std::uintmax_t kMostIniFileBytes = std::uintmax_t(4) << 20;

class TIniFile {
 public:
  // fileName is a UTF-8 path. A missing or unreadable file reads as empty;
  // one that stands at the name and cannot be read (ReadError) is never
  // written over.
  explicit TIniFile(std::string fileName);
  // Writes pending changes; a failure is lost here, so callers that must
  // report it call UpdateFile() first.
  virtual ~TIniFile();
  TIniFile(const TIniFile&) = delete;
  TIniFile& operator=(const TIniFile&) = delete;

  const std::string& FileName() const { return fileName_; }
  // Whether a file was read (an empty one too): without one the settings
  // are the defaults.
  bool FileRead() const { return onDisk_.has_value() && readError_ == 0; }
  // The system's error number when something stands at the name that could
  // not be read (a link loop, no read right); 0 when the file was
  // read or nothing is there.
  int ReadError() const { return readError_; }

  std::string ReadString(std::string_view section, std::string_view key, std::string_view def) const;
  // A missing key or text that is not a whole decimal ($ or 0x hex also
  // accepted) number in range gives def.
  int ReadInteger(std::string_view section, std::string_view key, int def) const;
  // Any integer other than 0 is true.
  bool ReadBool(std::string_view section, std::string_view key, bool def) const;
  double ReadFloat(std::string_view section, std::string_view key, double def) const;

  void WriteString(std::string_view section, std::string_view key, std::string_view value);
  // The quoted form with every byte outside printable ASCII as \xHH: for
  // bytes that are no text of the file's (a path that is not UTF-8).
  void WriteEscapedString(std::string_view section, std::string_view key, std::string_view value);
  // Whether the key's value stands in the quoted form.
  bool ValueEscaped(std::string_view section, std::string_view key) const;
  void WriteInteger(std::string_view section, std::string_view key, int value);
  void WriteBool(std::string_view section, std::string_view key, bool value);
  // General form with up to 15 significant digits.
  void WriteFloat(std::string_view section, std::string_view key, double value);

  bool SectionExists(std::string_view section) const;
  bool ValueExists(std::string_view section, std::string_view key) const;
  std::vector<std::string> ReadSection(std::string_view section) const;  // key names, in file order
  void EraseSection(std::string_view section);
  void DeleteKey(std::string_view section, std::string_view key);

  // Writes the changes made so far (through a temporary file renamed over
  // the old one). False when the file could not be written, with the
  // system's words for why in `why` when given, and when it no longer holds
  // what this object read (or last wrote): then nothing is written, `why`
  // is empty and StaleRead() tells it.
  bool UpdateFile(std::string* why = nullptr);
  bool StaleRead() const { return staleRead_; }
  // The last UpdateFile refused the write: the file would have grown past
  // kMostIniFileBytes, which a read refuses.
  bool PassesTheBound() const { return passesTheBound_; }

  static std::string FormatFloat(double value);

 private:
  // A section's header line and the lines after it up to the next header;
  // the lines before the first header form a section without one, which no
  // name reaches.
  struct Section {
    std::string header;
    std::vector<std::string> lines;
    std::unordered_map<std::string, size_t> keys;  // folded key -> its first line
    size_t filled = 0;                             // lines up to the last non-blank one
    void Index();
  };
  const Section* Find(std::string_view section) const;
  Section* Find(std::string_view section);
  // The line of the key's first entry, or nullptr.
  const std::string* FindLine(std::string_view section, std::string_view key) const;
  void WriteLine(std::string_view section, std::string_view key, std::string value);
  void IndexSections();

  std::string fileName_;
  std::vector<Section> sections_;
  std::unordered_map<std::string, size_t> firstSection_;  // folded name -> its first section
  bool dirty_ = false;
  std::optional<std::string> onDisk_;  // the file's bytes as read or last written
  bool staleRead_ = false;
  bool passesTheBound_ = false;
  int readError_ = 0;
};

// What TIniFile(fileName).ReadError() gives, without parsing the file.
int IniFileReadError(const std::string& fileName);

// One read of an ini file, shared by every TIniFile of that name (and
// IniFileReadError) made on this thread while it lives, in place of a read
// each: the start makes a settings object for each window and each part of
// the settings. Only for a stretch without a write to the file and without
// the user's hand (the start's making and first showing of the windows):
// what it holds is the file as it was at this read.
class SharedIniRead {
 public:
  explicit SharedIniRead(std::string fileName);
  ~SharedIniRead();
  SharedIniRead(const SharedIniRead&) = delete;
  SharedIniRead& operator=(const SharedIniRead&) = delete;

 private:
  friend std::optional<std::string> IniFileBytes(const std::string& fileName, int& error);
  std::string fileName_;
  std::optional<std::string> bytes_;
  int error_ = 0;
  SharedIniRead* outer_ = nullptr;
};

// The bytes of the file (nothing when none can be read, `error` telling
// why), from the shared read of that name when there is one.
std::optional<std::string> IniFileBytes(const std::string& fileName, int& error);

// How often this process read an ini file's bytes from the disk: the probe
// tells the start's reads by it.
std::size_t IniFileReads();

// Case-insensitive comparison of ASCII letters in CP932 text; the trail
// bytes of double-byte characters are compared exactly.
bool SameTextCp932(std::string_view a, std::string_view b);

}  // namespace jv
