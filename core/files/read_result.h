// What a file reader or writer hands back besides the data: the messages
// the window shows, in order, and the damage found, with its offset.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "core/model/user_note.h"

namespace jv {

struct ReadIssue {
  std::size_t offset = 0;
  std::string what;
};

struct FileResult {
  bool ok = false;
  UserNotes notes;
  std::vector<ReadIssue> issues;
  // Notes smaller than a drawing file keeps, given its smallest size: the
  // window says so with the file's name.
  std::size_t raisedNoteSizes = 0;
  // Texts a save cut to what a drawing file keeps (kStoredTextBytes): the
  // window says so with the file's name.
  std::size_t cutTexts = 0;
};

}  // namespace jv
