#include "window/SingleInstance.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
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

// Without a runtime folder the socket goes below the shared temporary folder, where another user
// could make the name first and take every hand-off: there it lives in a folder of its own that only
// this user owns and can enter, or nowhere.
QString PrivateTempFolder() {
  const QByteArray path = QFile::encodeName(QDir::tempPath() + QStringLiteral("/morvelin-%1").arg(::getuid()));
  ::mkdir(path.constData(), 0700);  // fails harmlessly when the folder is there
  struct stat st {};
  if (::lstat(path.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid() || (st.st_mode & 077) != 0)
    return {};
  return QFile::decodeName(path);
}

}  // namespace

QString SingleInstance::DefaultServerName() {
  const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
  if (!runtime.isEmpty() && QFileInfo(runtime).isDir()) return runtime + QStringLiteral("/morvelin-%1.socket").arg(::getuid());
  const QString folder = PrivateTempFolder();
  return folder.isEmpty() ? QString() : folder + QStringLiteral("/morvelin.socket");
}

SingleInstance::SingleInstance(QString serverName)
    : name_(serverName.isEmpty() ? DefaultServerName() : std::move(serverName)) {}

SingleInstance::~SingleInstance() {
  if (server_) server_->close();  // removes the socket file
}

SingleInstance::Outcome SingleInstance::Start(const QByteArray& message) {
  if (name_.isEmpty()) return Outcome::Unavailable;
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
