#pragma once
// One running window per user. The first instance listens on a local socket that only its user can
// reach; a later start connects, sends its hand-off message and ends. A socket file left behind by
// a crashed run answers no one and is replaced. Needs a Qt application object for the event loop
// that delivers messages.
#include <functional>
#include <memory>

#include <QByteArray>
#include <QLocalServer>
#include <QString>

namespace mv::sys {

class SingleInstance {
 public:
  enum class Outcome {
    Listening,   // this is the first instance; messages will arrive through the receiver
    HandedOff,   // another instance runs and has been sent the message
    Unavailable  // no socket could be made; run without the single-instance check
  };

  // serverName: a full socket path, or empty for the per-user default.
  explicit SingleInstance(QString serverName = {});
  ~SingleInstance();
  SingleInstance(const SingleInstance&) = delete;
  SingleInstance& operator=(const SingleInstance&) = delete;

  // Called on the event loop with each complete message a later start sends.
  void SetReceiver(std::function<void(const QByteArray&)> receiver) { receiver_ = std::move(receiver); }

  // Hands message to a running instance, or becomes the one that listens.
  Outcome Start(const QByteArray& message);

  const QString& ServerName() const { return name_; }
  // The per-user socket: in the runtime folder, else in a private folder below the temporary folder;
  // empty when no such folder can be had (then Start answers Unavailable).
  static QString DefaultServerName();

  // Messages longer than this are dropped whole, never cut.
  static constexpr qsizetype kMaxMessageSize = 64 * 1024;

 private:
  void AcceptConnections();

  QString name_;
  std::unique_ptr<QLocalServer> server_;
  std::function<void(const QByteArray&)> receiver_;
};

}  // namespace mv::sys
