#include "sys/linux/qt/SingleInstance.h"

#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>
#include <QLockFile>

namespace mv::sys {
namespace {

constexpr int kConnectTimeoutMs = 2000;
constexpr int kSendTimeoutMs = 5000;
constexpr int kLockTimeoutMs = 10000;

bool SendTo(const QString& name, const QByteArray& message) {
  QLocalSocket socket;
  socket.connectToServer(name);
  if (!socket.waitForConnected(kConnectTimeoutMs)) return false;
  socket.write(message);
  while (socket.bytesToWrite() > 0)
    if (!socket.waitForBytesWritten(kSendTimeoutMs)) break;
  socket.disconnectFromServer();
  if (socket.state() != QLocalSocket::UnconnectedState) socket.waitForDisconnected(kSendTimeoutMs);
  return true;
}

}  // namespace

QString SingleInstance::DefaultServerName() {
  QString folder = qEnvironmentVariable("XDG_RUNTIME_DIR");
  if (folder.isEmpty() || !QFileInfo(folder).isDir()) folder = QDir::tempPath();
  return folder + QStringLiteral("/morvelin-%1.socket").arg(::getuid());
}

SingleInstance::SingleInstance(QString serverName)
    : name_(serverName.isEmpty() ? DefaultServerName() : std::move(serverName)) {}

SingleInstance::~SingleInstance() {
  if (server_) server_->close();  // removes the socket file
}

SingleInstance::Outcome SingleInstance::Start(const QByteArray& message) {
  // Two starts at the same moment must not both decide they are first: the check and the listen
  // happen under a lock file (which itself survives no crash: a dead owner's lock is taken over).
  QLockFile lock(name_ + QStringLiteral(".lock"));
  const bool locked = lock.tryLock(kLockTimeoutMs);

  if (SendTo(name_, message)) return Outcome::HandedOff;

  if (!locked) return Outcome::Unavailable;
  // Nobody answered: any socket file there is left over from a run that ended without closing it.
  QLocalServer::removeServer(name_);
  auto server = std::make_unique<QLocalServer>();
  server->setSocketOptions(QLocalServer::UserAccessOption);
  if (!server->listen(name_)) return Outcome::Unavailable;
  server_ = std::move(server);
  QObject::connect(server_.get(), &QLocalServer::newConnection, server_.get(), [this] { AcceptConnections(); });
  return Outcome::Listening;
}

void SingleInstance::AcceptConnections() {
  while (QLocalSocket* socket = server_->nextPendingConnection()) {
    // The sender writes its whole message and disconnects; the message is complete then.
    struct Incoming {
      QByteArray bytes;
      bool tooLong = false;
    };
    auto incoming = std::make_shared<Incoming>();
    auto collect = [socket, incoming] {
      if (incoming->tooLong) return;
      incoming->bytes.append(socket->readAll());
      if (incoming->bytes.size() > kMaxMessageSize) {
        incoming->tooLong = true;
        incoming->bytes.clear();
        socket->abort();
      }
    };
    QObject::connect(socket, &QLocalSocket::readyRead, socket, collect);
    QObject::connect(socket, &QLocalSocket::disconnected, socket, [this, socket, incoming, collect] {
      collect();
      socket->deleteLater();
      if (!incoming->tooLong && !incoming->bytes.isEmpty() && receiver_) receiver_(incoming->bytes);
    });
  }
}

}  // namespace mv::sys
