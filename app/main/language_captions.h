#pragma once
// Which control of the main window takes which text id, in the order the
// texts are set after the language file is loaded.
#include <string>
#include <vector>

struct LanguageAssignment {
  int id;
  std::string control;  // object name
  bool caption;         // caption (menus, actions, labels, check box) or hint
};

const std::vector<LanguageAssignment>& LanguageAssignments();

// Ids the shell shows itself besides the assignments.
const std::vector<int>& ShellTextIds();
