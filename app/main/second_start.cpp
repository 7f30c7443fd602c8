#include "app/main/second_start.h"

#include <QCryptographicHash>
#include <QLocalServer>
#include <QDeadlineTimer>
#include <QLocalSocket>
#include <QPointer>

#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <optional>

#include "platform/paths/private_folder.h"

namespace jv {

namespace {

// One byte each way after the message.
constexpr char kRefused = 0;
constexpr char kOffer = 4;    // the program would open the name now
constexpr char kConfirm = 5;  // the start still waits: the name is the program's
// Past this without an offer, the start withdraws the name and opens the
// file itself: a program busy with a long reading, stopped, or showing a
// box does not keep the user waiting for a window.
constexpr int kOfferWaitMs = 5000;
// A start that waits answers an offer at once; the program's window waits
// no longer than this for it.
constexpr int kConfirmWaitMs = 5000;

// What was written has left; false when it could not in time.
bool Flushed(QLocalSocket& socket, int waitMs) {
  return socket.bytesToWrite() == 0 || socket.waitForBytesWritten(waitMs);
}

// One answer byte; false when none came in time.
bool ReadAnswer(QLocalSocket& socket, int waitMs, char& answer) {
  if (socket.bytesAvailable() == 0 && !socket.waitForReadyRead(waitMs) && socket.bytesAvailable() == 0) return false;
  return socket.getChar(&answer);
}

// The peer closed its end; what it wrote before may still wait unread.
bool PeerGone(QLocalSocket& socket) {
  if (socket.state() != QLocalSocket::ConnectedState) return true;
  // The end of the stream may wait in the socket unnoticed while this
  // program was busy.
  char c;
  return ::recv(static_cast<int>(socket.socketDescriptor()), &c, 1, MSG_PEEK | MSG_DONTWAIT) == 0;
}

// The process at the socket's other end is this user's: the credentials
// the system took when it listened or connected.
bool PeerIsThisUser(const QLocalSocket& socket) {
  ucred peer{};
  socklen_t size = sizeof peer;
  const auto fd = static_cast<int>(socket.socketDescriptor());
  return fd >= 0 && ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && size == sizeof peer &&
         peer.uid == ::geteuid();
}

}  // namespace

QString SecondStartServerName(const std::string& programFolder) {
  // Programs of other program folders keep other settings and drawings:
  // each folder has a socket of its own.
  std::string folder = programFolder;
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  const QByteArray hash = QCryptographicHash::hash(QByteArray::fromStdString(folder), QCryptographicHash::Sha1);
  // A name anyone can work out, in a folder anyone may write, would be
  // taken by the first socket put there, another user's too.
  const std::optional<std::filesystem::path> privateFolder = PrivateRuntimeFolder();
  if (!privateFolder) return {};
  const std::filesystem::path socket = *privateFolder / ("jorvak-" + hash.toHex().left(16).toStdString());
  return QString::fromStdString(socket.string());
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
  if (serverName.isEmpty()) return HandOver::NoProgram;
  QLocalSocket socket;
  socket.connectToServer(serverName);
  if (!socket.waitForConnected(1000)) return HandOver::NoProgram;
  // Another user's program learns no name of this user's.
  if (!PeerIsThisUser(socket)) {
    socket.abort();
    return HandOver::NoProgram;
  }
  socket.write(CopyDataMessage(identifier, fileName));
  const QDeadlineTimer offerBy(kOfferWaitMs);
  char answer = kRefused;
  const bool offered = Flushed(socket, static_cast<int>(offerBy.remainingTime())) &&
                       ReadAnswer(socket, static_cast<int>(offerBy.remainingTime()), answer) && answer == kOffer;
  // Unoffered, the name is withdrawn: the program drops it once it gets to it.
  if (!offered) {
    socket.abort();
    return HandOver::Refused;
  }
  // A program that gave its offer up while this start was held said so
  // right behind it.
  char next = kOffer;
  if (socket.bytesAvailable() == 0) socket.waitForReadyRead(0);
  if (socket.peek(&next, 1) == 1 && next == kRefused) {
    socket.abort();
    return HandOver::Refused;
  }
  socket.putChar(kConfirm);
  const bool confirmed = Flushed(socket, kConfirmWaitMs);
  socket.abort();
  return confirmed ? HandOver::Taken : HandOver::Refused;
}

// The wait of one start for the program's answer.
struct HandOverReply::Wait {
  QPointer<QLocalSocket> socket;
  QPointer<SecondStartServer> server;
  std::string fileName;
  bool offered = false;  // the start's confirmation is read by the offer itself
  bool ended = false;

  void End(HandOverEnd how) {
    if (ended) return;
    ended = true;
    if (socket && socket->state() == QLocalSocket::ConnectedState) {
      // A start held past its wait that reads this later opens the file itself.
      if (how != HandOverEnd::Taken) socket->putChar(kRefused);
      socket->flush();
      socket->disconnectFromServer();
    }
    if (server && server->ended) server->ended(fileName, how);
  }
  bool Take() {
    if (ended) return false;
    if (!socket || PeerGone(*socket)) {
      End(HandOverEnd::Withdrawn);
      return false;
    }
    offered = true;
    socket->putChar(kOffer);
    char answer = kRefused;
    const bool confirmed = Flushed(*socket, kConfirmWaitMs) && ReadAnswer(*socket, kConfirmWaitMs, answer) &&
                           answer == kConfirm;
    End(confirmed ? HandOverEnd::Taken : HandOverEnd::Withdrawn);
    return confirmed;
  }
  // Unanswered, the start opens the file itself.
  ~Wait() { End(HandOverEnd::Refused); }
};

bool HandOverReply::Take() { return !wait_ || wait_->Take(); }

void HandOverReply::Refuse() {
  if (!wait_) return;
  // A start that went away is told nothing: its name was withdrawn.
  wait_->End(Withdrawn() ? HandOverEnd::Withdrawn : HandOverEnd::Refused);
}

bool HandOverReply::Withdrawn() const {
  if (!wait_) return false;
  return !wait_->socket || PeerGone(*wait_->socket);
}

SecondStartServer::SecondStartServer(const QString& serverName, Receiver received, QObject* parent)
    : QObject(parent), server_(new QLocalServer(this)), received_(std::move(received)) {
  // Only this user may hand names in.
  server_->setSocketOptions(QLocalServer::UserAccessOption);
  // A socket a running program answers on stays that program's: the
  // server's listen would put a socket of its own in its place (with this
  // access option it binds beside the name and renames over it), and later
  // starts would hand their names to this one. A socket left by a program
  // that ended without closing it, or one another user's program answers
  // on, is taken over. Without a folder only this user can write, nobody
  // listens: later starts open their files themselves.
  if (!serverName.isEmpty()) {
    QLocalSocket probe;
    probe.connectToServer(serverName);
    const bool running = probe.waitForConnected(1000) && PeerIsThisUser(probe);
    probe.abort();
    if (!running) {
      QLocalServer::removeServer(serverName);
      server_->listen(serverName);
    }
  }
  connect(server_, &QLocalServer::newConnection, this, [this] {
    while (QLocalSocket* socket = server_->nextPendingConnection()) Serve(socket);
  });
}

void SecondStartServer::Serve(QLocalSocket* socket) {
  struct Connection {
    QByteArray bytes;
    bool read = false;  // the message is in; later bytes are the offer's answer
    std::weak_ptr<HandOverReply::Wait> wait;
  };
  // Names come from starts of this user only; another user's connection
  // is closed unread.
  if (!PeerIsThisUser(*socket)) {
    socket->abort();
    socket->deleteLater();
    return;
  }
  auto c = std::make_shared<Connection>();
  auto tell = [this](const std::string& name, HandOverEnd how) {
    if (ended) ended(name, how);
  };
  connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
  connect(socket, &QLocalSocket::disconnected, this, [c] {
    // A start that leaves before the answer has given up on its name; one
    // that confirmed an offer left its confirmation for the offer to read.
    if (auto wait = c->wait.lock(); wait && !wait->offered) wait->End(HandOverEnd::Withdrawn);
  });
  connect(socket, &QLocalSocket::readyRead, this, [this, socket, c, tell] {
    if (c->read) return;
    c->bytes.append(socket->readAll());
    // The message is whole at its terminating zero; a longer one is no
    // name of ours.
    const bool whole = c->bytes.indexOf('\0', 4) >= 4;
    if (!whole && c->bytes.size() <= static_cast<qsizetype>(4 + kHandedNameMax + 1)) return;
    int identifier = 0;
    std::string fileName;
    const bool parsed = whole && ParseCopyDataMessage(c->bytes, identifier, fileName);
    c->bytes.clear();
    c->read = true;
    if (!parsed) {
      socket->putChar(kRefused);
      socket->disconnectFromServer();
      tell(fileName, HandOverEnd::Refused);
      return;
    }
    // A start that gave up before its message was read is not passed on.
    if (PeerGone(*socket)) {
      tell(fileName, HandOverEnd::Withdrawn);
      return;
    }
    auto wait = std::make_shared<HandOverReply::Wait>();
    wait->socket = socket;
    wait->server = this;
    wait->fileName = fileName;
    c->wait = wait;
    if (received_) received_(identifier, fileName, HandOverReply(std::move(wait)));
  });
}

bool SecondStartServer::Listening() const { return server_->isListening(); }

}  // namespace jv
