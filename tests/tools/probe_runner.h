#pragma once
// Runs the built jorvak-probe as a program and collects what it prints.
#include <sys/wait.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace probe_test {

struct ProbeOutput {
  int status = -1;
  std::string out;
};

inline std::string Shell(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

inline ProbeOutput Probe(const std::string& arguments) {
  ProbeOutput r;
  const std::string command = Shell(JORVAK_PROBE) + " " + arguments + " 2>&1";
  FILE* p = popen(command.c_str(), "r");
  if (!p) return r;
  char buf[4096];
  for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) r.out.append(buf, n);
  const int status = pclose(p);
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

inline std::vector<std::string> LinesStartingWith(const std::string& text, const std::string& word) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (line.rfind(word, 0) == 0) lines.push_back(line);
  }
  return lines;
}

}  // namespace probe_test
