#include "app/main/second_start.h"

#include <QCryptographicHash>
#include <QLocalServer>
#include <QDeadlineTimer>
#include <QLocalSocket>
#include <QPointer>

#include <sys/socket.h>
#include <unistd.h>

#include <memory>

namespace jv {

namespace {

// One byte each way after the message.
constexpr char kRefused = 0;
constexpr char kTaken = 1;
constexpr char kReady = 2;   // the program read the message
constexpr char kCommit = 3;  // the start still waits for it
// A program busy with a long reading answers once it is done; past this the
// start withdraws the name and opens the file itself.
constexpr int kReadyWaitMs = 10000;

// What was written has left; false when it could not in time.
bool Flushed(QLocalSocket& socket, int waitMs) {
  return socket.bytesToWrite() == 0 || socket.waitForBytesWritten(waitMs);
}

// One answer byte; false when none came in time (-1: while the peer lives).
bool ReadAnswer(QLocalSocket& socket, int waitMs, char& answer) {
  if (socket.bytesAvailable() == 0 && !socket.waitForReadyRead(waitMs) && socket.bytesAvailable() == 0) return false;
  return socket.getChar(&answer);
}

}  // namespace

QString SecondStartServerName(const std::string& programFolder) {
  // Programs of other program folders keep other settings and drawings:
  // each folder has a socket of its own.
  std::string folder = programFolder;
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  const QByteArray hash = QCryptographicHash::hash(QByteArray::fromStdString(folder), QCryptographicHash::Sha1);
  return QStringLiteral("jorvak-%1-%2").arg(::getuid()).arg(QString::fromLatin1(hash.toHex().left(16)));
}

QByteArray CopyDataMessage(int identifier, const std::string& fileName) {
  QByteArray bytes;
  const auto id = static_cast<quint32>(identifier);
  for (int k = 0; k < 4; ++k) bytes.append(static_cast<char>((id >> (8 * k)) & 0xFF));
  bytes.append(fileName.data(), static_cast<qsizetype>(fileName.size()));
  bytes.append('\0');
  return bytes;
}

bool ParseCopyDataMessage(const QByteArray& bytes, int& identifier, std::string& fileName) {
  if (bytes.size() < 5) return false;
  quint32 id = 0;
  for (int k = 0; k < 4; ++k) id |= static_cast<quint32>(static_cast<unsigned char>(bytes[k])) << (8 * k);
  const qsizetype end = bytes.indexOf('\0', 4);
  if (end < 0 || static_cast<std::size_t>(end - 4) > kHandedNameMax) return false;
  identifier = static_cast<int>(id);
  fileName.assign(bytes.constData() + 4, static_cast<std::size_t>(end - 4));
  return true;
}

HandOver HandToRunningProgram(const QString& serverName, const std::string& fileName, int identifier) {
  QLocalSocket socket;
  socket.connectToServer(serverName);
  if (!socket.waitForConnected(1000)) return HandOver::NoProgram;
  socket.write(CopyDataMessage(identifier, fileName));
  const QDeadlineTimer readyBy(kReadyWaitMs);
  char answer = kRefused;
  const bool heard = Flushed(socket, static_cast<int>(readyBy.remainingTime())) &&
                     ReadAnswer(socket, static_cast<int>(readyBy.remainingTime()), answer);
  // Unheard, the name is withdrawn: the program drops it once it gets to it.
  if (!heard || answer != kReady) {
    socket.abort();
    return heard && answer == kTaken ? HandOver::Taken : HandOver::Refused;
  }
  // The program lives and reads: from here it has the name, and this start
  // waits for its word as long as it lives.
  socket.putChar(kCommit);
  const bool answered = Flushed(socket, -1) && ReadAnswer(socket, -1, answer);
  socket.abort();
  return answered && answer == kTaken ? HandOver::Taken : HandOver::Refused;
}

// The wait of one committed start for its answer.
struct HandOverReply::Wait {
  QPointer<QLocalSocket> socket;
  QPointer<SecondStartServer> server;
  std::string fileName;
  bool ended = false;

  void End(HandOverEnd how) {
    if (ended) return;
    ended = true;
    if (how != HandOverEnd::Withdrawn && socket && socket->state() == QLocalSocket::ConnectedState) {
      socket->putChar(how == HandOverEnd::Taken ? kTaken : kRefused);
      socket->flush();
      socket->disconnectFromServer();
    }
    if (server && server->ended) server->ended(fileName, how);
  }
  // Unanswered, the start opens the file itself.
  ~Wait() { End(HandOverEnd::Refused); }
};

void HandOverReply::Give(bool taken) {
  if (!wait_) return;
  // A start that went away is told nothing: its name was withdrawn.
  wait_->End(Withdrawn() ? HandOverEnd::Withdrawn : taken ? HandOverEnd::Taken : HandOverEnd::Refused);
}

bool HandOverReply::Withdrawn() const {
  if (!wait_) return false;
  QLocalSocket* socket = wait_->socket;
  if (!socket || socket->state() != QLocalSocket::ConnectedState) return true;
  // The end of the stream may wait in the socket unnoticed while this
  // program was busy.
  char c;
  return ::recv(static_cast<int>(socket->socketDescriptor()), &c, 1, MSG_PEEK | MSG_DONTWAIT) == 0;
}

SecondStartServer::SecondStartServer(const QString& serverName, Receiver received, QObject* parent)
    : QObject(parent), server_(new QLocalServer(this)), received_(std::move(received)) {
  // Only this user may hand names in.
  server_->setSocketOptions(QLocalServer::UserAccessOption);
  // A socket a running program answers on stays that program's: the
  // server's listen would put a socket of its own in its place (with this
  // access option it binds beside the name and renames over it), and later
  // starts would hand their names to this one. A socket left by a program
  // that ended without closing it is taken over.
  QLocalSocket probe;
  probe.connectToServer(serverName);
  if (probe.waitForConnected(1000)) {
    probe.abort();
  } else {
    QLocalServer::removeServer(serverName);
    server_->listen(serverName);
  }
  connect(server_, &QLocalServer::newConnection, this, [this] {
    while (QLocalSocket* socket = server_->nextPendingConnection()) Serve(socket);
  });
}

void SecondStartServer::Serve(QLocalSocket* socket) {
  struct Connection {
    QByteArray bytes;
    enum { Reading, Ready, Committed, Done } stage = Reading;
    int identifier = 0;
    std::string fileName;
    std::weak_ptr<HandOverReply::Wait> wait;
  };
  auto c = std::make_shared<Connection>();
  auto tell = [this](const std::string& name, HandOverEnd how) {
    if (ended) ended(name, how);
  };
  connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
  connect(socket, &QLocalSocket::disconnected, this, [c, tell] {
    // A start that leaves before the answer has given up on its name.
    if (c->stage == Connection::Ready) tell(c->fileName, HandOverEnd::Withdrawn);
    if (c->stage == Connection::Committed)
      if (auto wait = c->wait.lock()) wait->End(HandOverEnd::Withdrawn);
    c->stage = Connection::Done;
  });
  connect(socket, &QLocalSocket::readyRead, this, [this, socket, c, tell] {
    if (c->stage == Connection::Reading) {
      c->bytes.append(socket->readAll());
      // The message is whole at its terminating zero; a longer one is no
      // name of ours.
      const bool whole = c->bytes.indexOf('\0', 4) >= 4;
      if (!whole && c->bytes.size() <= static_cast<qsizetype>(4 + kHandedNameMax + 1)) return;
      const bool read = whole && ParseCopyDataMessage(c->bytes, c->identifier, c->fileName);
      c->bytes.clear();
      c->stage = read ? Connection::Ready : Connection::Done;
      socket->putChar(read ? kReady : kRefused);
      if (!read) {
        tell(c->fileName, HandOverEnd::Refused);
        socket->disconnectFromServer();
      }
      return;
    }
    if (c->stage != Connection::Ready) {
      socket->readAll();
      return;
    }
    char commit = 0;
    if (!socket->getChar(&commit) || commit != kCommit) {
      c->stage = Connection::Done;
      socket->putChar(kRefused);
      socket->disconnectFromServer();
      tell(c->fileName, HandOverEnd::Refused);
      return;
    }
    c->stage = Connection::Committed;
    auto wait = std::make_shared<HandOverReply::Wait>();
    wait->socket = socket;
    wait->server = this;
    wait->fileName = c->fileName;
    c->wait = wait;
    if (received_) received_(c->identifier, c->fileName, HandOverReply(std::move(wait)));
  });
}

bool SecondStartServer::Listening() const { return server_->isListening(); }

}  // namespace jv
