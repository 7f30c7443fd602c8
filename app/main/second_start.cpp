#include "app/main/second_start.h"

#include <QCryptographicHash>
#include <QLocalServer>
#include <QLocalSocket>

#include <unistd.h>

namespace jv {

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
  if (end < 0 || static_cast<std::size_t>(end - 4) > kCopyDataNameMax) return false;
  identifier = static_cast<int>(id);
  fileName.assign(bytes.constData() + 4, static_cast<std::size_t>(end - 4));
  return true;
}

bool HandToRunningProgram(const QString& serverName, const std::string& fileName, int identifier) {
  QLocalSocket socket;
  socket.connectToServer(serverName);
  if (!socket.waitForConnected(1000)) return false;
  socket.write(CopyDataMessage(identifier, fileName));
  const bool sent = socket.waitForBytesWritten(3000);
  socket.disconnectFromServer();
  if (socket.state() != QLocalSocket::UnconnectedState) socket.waitForDisconnected(1000);
  return sent;
}

SecondStartServer::SecondStartServer(const QString& serverName, Receiver received, QObject* parent)
    : QObject(parent), server_(new QLocalServer(this)), received_(std::move(received)) {
  // Only this user may hand names in.
  server_->setSocketOptions(QLocalServer::UserAccessOption);
  if (!server_->listen(serverName)) {
    // A socket left by a program that ended without closing it.
    QLocalServer::removeServer(serverName);
    server_->listen(serverName);
  }
  connect(server_, &QLocalServer::newConnection, this, [this] {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
      auto* buffer = new QByteArray;
      connect(socket, &QLocalSocket::readyRead, socket, [socket, buffer] {
        buffer->append(socket->readAll());
        // A longer message is no name of ours; stop collecting it.
        if (buffer->size() > static_cast<qsizetype>(4 + kCopyDataNameMax + 1)) socket->abort();
      });
      connect(socket, &QLocalSocket::disconnected, this, [this, socket, buffer] {
        buffer->append(socket->readAll());
        int identifier = 0;
        std::string name;
        const bool ok = ParseCopyDataMessage(*buffer, identifier, name);
        delete buffer;
        socket->deleteLater();
        if (ok && received_) received_(identifier, name);
      });
    }
  });
}

bool SecondStartServer::Listening() const { return server_->isListening(); }

}  // namespace jv
