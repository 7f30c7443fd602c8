#include "app/main/second_start.h"

#include <QCryptographicHash>
#include <QLocalServer>
#include <QLocalSocket>

#include <unistd.h>

#include <memory>

namespace jv {

namespace {

constexpr char kTaken = 1;
constexpr char kRefused = 0;
// A program busy with a long reading answers once it is done; past this the
// start opens the file itself rather than leave it unopened.
constexpr int kAnswerWaitMs = 10000;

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
  // The name counts as handed over only when the program says it has it.
  char answer = kRefused;
  const bool answered = socket.waitForBytesWritten(kAnswerWaitMs) &&
                        (socket.bytesAvailable() > 0 || socket.waitForReadyRead(kAnswerWaitMs)) &&
                        socket.getChar(&answer);
  socket.abort();
  return answered && answer == kTaken ? HandOver::Taken : HandOver::Refused;
}

SecondStartServer::SecondStartServer(const QString& serverName, Receiver received, QObject* parent)
    : QObject(parent), server_(new QLocalServer(this)), received_(std::move(received)) {
  // Only this user may hand names in.
  server_->setSocketOptions(QLocalServer::UserAccessOption);
  if (!server_->listen(serverName)) {
    // A socket left by a program that ended without closing it is taken
    // over; one a running program answers on stays that program's.
    QLocalSocket probe;
    probe.connectToServer(serverName);
    if (!probe.waitForConnected(1000)) {
      QLocalServer::removeServer(serverName);
      server_->listen(serverName);
    }
  }
  connect(server_, &QLocalServer::newConnection, this, [this] {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
      connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
      struct Message {
        QByteArray bytes;
        bool answered = false;
      };
      auto message = std::make_shared<Message>();
      connect(socket, &QLocalSocket::readyRead, this, [this, socket, message] {
        if (message->answered) return;
        QByteArray* buffer = &message->bytes;
        buffer->append(socket->readAll());
        // The message is whole at its terminating zero; a longer one is no
        // name of ours.
        const bool whole = buffer->indexOf('\0', 4) >= 4;
        if (!whole && buffer->size() <= static_cast<qsizetype>(4 + kHandedNameMax + 1)) return;
        int identifier = 0;
        std::string name;
        const bool taken =
            whole && ParseCopyDataMessage(*buffer, identifier, name) && received_ && received_(identifier, name);
        message->answered = true;
        message->bytes.clear();
        socket->write(taken ? &kTaken : &kRefused, 1);
        socket->disconnectFromServer();
      });
    }
  });
}

bool SecondStartServer::Listening() const { return server_->isListening(); }

}  // namespace jv
