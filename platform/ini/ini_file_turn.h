#pragma once
// Programs on one program folder that read, change and write the ini file
// take turns, so that none writes its own over what another wrote after it
// read (two programs ending together keep both their histories). The turn
// is a lock on a file beside the ini file, which the system lets go of when
// a program ends in any way.
#include <string>

namespace jv {

class IniFileTurn {
 public:
  // Waits for the turn a few seconds at most: past that the other program
  // is taken as stuck, and this one goes on rather than hang its exit.
  explicit IniFileTurn(const std::string& iniFileName);
  ~IniFileTurn();
  IniFileTurn(const IniFileTurn&) = delete;
  IniFileTurn& operator=(const IniFileTurn&) = delete;

  bool Taken() const { return taken_; }

 private:
  int fd_ = -1;
  bool taken_ = false;
};

}  // namespace jv
