#pragma once
// A second start of the program with a file name hands the name to the
// program already running for the same user and program folder, which opens it as if it had
// been dropped (through its discard question). The message is a 32-bit
// little-endian identifier (1: a file to open) and the zero-terminated name;
// the running program answers with one byte, 1 when it took the name.
#include <QObject>
#include <QString>

#include <climits>
#include <functional>
#include <string>

class QLocalServer;

namespace jv {

// At most this many bytes of a name are taken: the longest path the system
// opens. Longer messages are refused.
inline constexpr std::size_t kHandedNameMax = PATH_MAX - 1;

// The name of the socket of the program running for this user with this
// program folder (UTF-8).
QString SecondStartServerName(const std::string& programFolder);

// The bytes of one message.
QByteArray CopyDataMessage(int identifier, const std::string& fileName);
// Reads one message; false when it is cut short, has no terminating zero
// or its name is too long.
bool ParseCopyDataMessage(const QByteArray& bytes, int& identifier, std::string& fileName);

enum class HandOver {
  NoProgram,  // none listens: this start is the program
  Taken,      // the running program has the name and will open it
  Refused,    // it refused the name or did not answer: this start opens it
};

// Sends the name to a running program and waits for its answer.
HandOver HandToRunningProgram(const QString& serverName, const std::string& fileName, int identifier = 1);

// Listens for later starts and hands each message to `received`, whose
// answer (true: taken) goes back to the start.
class SecondStartServer : public QObject {
 public:
  using Receiver = std::function<bool(int identifier, const std::string& fileName)>;
  SecondStartServer(const QString& serverName, Receiver received, QObject* parent = nullptr);
  bool Listening() const;

 private:
  QLocalServer* server_;
  Receiver received_;
};

}  // namespace jv
