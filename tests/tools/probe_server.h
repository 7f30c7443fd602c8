#pragma once
// The probe as a server of rows (`jorvak-probe --serve`): it starts once,
// pays the costs every start pays alike (loading the libraries, Qt's start,
// the font database, the printer support, the pictograms) and runs each row
// it is sent in a child process forked from that warm start. A row's child
// makes the windows in a program folder of its own, runs the script and
// ends as a probe of its own would: nothing one row does reaches the next,
// and a row that crashes or hangs ends alone.
//
// A request, on the server's input: the number of arguments, the working
// folder, the file for the row's output (its standard output and error
// together), the time limit in seconds, then the arguments; each field ends
// in a zero byte. The answer, a line on the server's output: "exit N",
// "signal N" or "limit" (stopped at the time limit), each followed by
// "cpu USER SYSTEM" (the row's processor seconds), or "fresh" when the row
// cannot be run from the warm start.
#include <string>
#include <vector>

namespace probe {

struct RowRequest {
  std::string folder;  // working folder of the row
  std::string output;  // file that takes the row's output
  int limitSeconds = 0;
  std::vector<std::string> arguments;
};

inline std::string EncodeRequest(const RowRequest& r) {
  std::string bytes;
  auto field = [&](const std::string& f) {
    bytes += f;
    bytes += '\0';
  };
  field(std::to_string(r.arguments.size()));
  field(r.folder);
  field(r.output);
  field(std::to_string(r.limitSeconds));
  for (const std::string& a : r.arguments) field(a);
  return bytes;
}

// Runs one row as the probe's main would, in the child; its exit status.
using RowMain = int (*)(int argc, char** argv);

// In a row's child, where a probe of its own makes its application: what
// making the server's application printed.
void SayAsTheApplicationStarts();

// Serves requests from standard input until it ends: each row runs `row`
// with its arguments in a child of the warm start.
int ServeRows(RowMain row);

}  // namespace probe
