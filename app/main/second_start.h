#pragma once
// A second start of the program with a file name hands the name to the
// program already running for the same user and program folder, which opens it as if it had
// been dropped (through its discard question). The message is a 32-bit
// little-endian identifier (1: a file to open) and the zero-terminated name.
//
// A name is opened in one place only, and a start never waits long: once
// the program's window can open the name, the program offers to take it;
// a start that still waits confirms and ends, and only a confirmed name is
// opened. A start that hears no offer within a few seconds (the program is
// busy, stopped, or a box of it is open) withdraws by closing the
// connection and opens the file itself. The program refuses a name at once
// when it will not open it (it is closing, or has no window).
#include <QObject>
#include <QString>

#include <climits>
#include <functional>
#include <memory>
#include <string>

class QLocalServer;
class QLocalSocket;

namespace jv {

// At most this many bytes of a name are taken: the longest path the system
// opens. Longer messages are refused.
inline constexpr std::size_t kHandedNameMax = PATH_MAX - 1;

// The socket of the program running for this user with this program
// folder: a full path (UTF-8) in a folder only the user can write (see
// PrivateRuntimeFolder), or empty when there is none; then no program
// listens and every start opens its file itself. Names go to and come from
// programs of this user only (the credentials at the socket's other end).
QString SecondStartServerName(const std::string& programFolder);

// The bytes of one message.
QByteArray CopyDataMessage(int identifier, const std::string& fileName);
// Reads one message; false when it is cut short, has no terminating zero
// or its name is too long.
bool ParseCopyDataMessage(const QByteArray& bytes, int& identifier, std::string& fileName);

enum class HandOver {
  NoProgram,  // none listens: this start is the program
  Taken,      // the running program opens the file
  Refused,    // it refused the name, offered no take in time or ended: this start opens it
};

// Sends the name to a running program and waits a few seconds at most for
// its offer to take it.
HandOver HandToRunningProgram(const QString& serverName, const std::string& fileName, int identifier = 1);

// How the story of one handed name ended, as the program saw it.
enum class HandOverEnd { Taken, Refused, Withdrawn };

// The program's answer to one start that waits for it. Copies share the
// one answer: the first Take or Refuse counts; when the last copy goes
// unanswered, the start hears "refused" and opens the file itself. Empty
// for names nobody waits for (drops).
class HandOverReply {
 public:
  struct Wait;
  HandOverReply() = default;
  explicit HandOverReply(std::shared_ptr<Wait> wait) : wait_(std::move(wait)) {}
  // Offers to take the name and waits a moment for its start to confirm:
  // true when the name is this program's to open now (always for a name
  // nobody waits for); false when the start gave up waiting and opens it.
  bool Take();
  // This program will not open it: its start does.
  void Refuse();
  // True when the start went away before the answer: its name is not opened.
  bool Withdrawn() const;

 private:
  std::shared_ptr<Wait> wait_;
};

// Listens for later starts and hands each committed name to `received`,
// which answers through the reply, at once or later.
class SecondStartServer : public QObject {
 public:
  using Receiver = std::function<void(int identifier, const std::string& fileName, HandOverReply reply)>;
  using Watcher = std::function<void(const std::string& fileName, HandOverEnd end)>;
  SecondStartServer(const QString& serverName, Receiver received, QObject* parent = nullptr);
  bool Listening() const;
  // Told the end of every hand-over (tests and the probe watch them).
  Watcher ended;

 private:
  void Serve(QLocalSocket* socket);
  QLocalServer* server_;
  Receiver received_;
};

}  // namespace jv
