#pragma once
// A locale compiled into a test's own folder from the system's sources
// (Debian package locales), so that the machine need not have it installed.
#include <string>

#include "probe_runner.h"
#include "shell_word.h"
#include "temp_folder.h"

namespace probe_test {

class CompiledLocale {
 public:
  // `name` as "tr_TR", in UTF-8; it counts as made when the `locale` query
  // `query` under it answers `answer`.
  CompiledLocale(const std::string& folder, const std::string& name, const std::string& query,
                 const std::string& answer)
      : folder_(folder), name_(name + ".UTF-8") {
    const ProbeOutput made = RunCommand("localedef -i " + name + " -f UTF-8 " + Shell(folder_.File(name_)));
    const ProbeOutput asked =
        RunCommand("LOCPATH=" + Shell(folder_.Path().string()) + " LC_ALL=" + name_ + " locale " + query);
    made_ = made.status == 0 && asked.out == answer;
    said_ = made.out + asked.out;
  }

  bool Made() const { return made_; }
  // What localedef and the query printed, for the failure of a test that
  // found no locale.
  const std::string& Said() const { return said_; }
  // The environment words that run a command under it.
  std::string Environment() const {
    return "LOCPATH=" + Shell(folder_.Path().string()) + " LANG=" + name_ + " LC_ALL=" + name_;
  }

 private:
  TempFolder folder_;
  std::string name_;
  bool made_ = false;
  std::string said_;
};

}  // namespace probe_test
