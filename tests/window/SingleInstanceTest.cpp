/*
 * Tests a single-instance guard built on a local socket. The first Start with a name listens and
 * passes each later message to the receiver; a later Start with the same name connects, sends its
 * message and reports HandedOff. Messages are only delivered while the event loop runs, so the
 * tests pump it until enough have arrived. The tests also cover a socket file left with no
 * listener, removal of the file with the instance, messages over the size limit, and how the
 * default name is chosen under per-user folder permissions.
 */
#include "window/SingleInstance.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>

#include "support/TestSupport.h"

namespace mv::sys {
namespace {

class SingleInstanceTest : public ::testing::Test {
 protected:
  // Each test gets its own socket path in a fresh temp dir, so tests cannot reach one another's
  // instances.
  QString SocketName() const { return QString::fromStdString((dir_.path() / "instance.socket").string()); }

  // Runs the event loop until the receiver got `count` messages or a few seconds passed.
  void WaitForMessages(const std::vector<QByteArray>& received, size_t count) {
    // Events are processed in 50 ms slices; the receiver lambda grows `received` during those
    // calls, ending the loop early.
    QDeadlineTimer deadline(5000);
    while (received.size() < count && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  }

  test::TempDir dir_;
};

TEST_F(SingleInstanceTest, FirstListensAndLaterStartsHandTheirMessageOver) {
  SingleInstance first(SocketName());
  std::vector<QByteArray> received;
  first.SetReceiver([&](const QByteArray& m) { received.push_back(m); });
  ASSERT_EQ(first.Start("Morvelin: first"), SingleInstance::Outcome::Listening);

  SingleInstance second(SocketName());
  // The message with quotes and a space, and the one with nothing after the prefix, arrive byte
  // for byte and in the order the instances started.
  EXPECT_EQ(second.Start("Morvelin: \"/tmp/a b.avi\""), SingleInstance::Outcome::HandedOff);
  SingleInstance third(SocketName());
  EXPECT_EQ(third.Start("Morvelin: "), SingleInstance::Outcome::HandedOff);

  WaitForMessages(received, 2);
  ASSERT_EQ(received.size(), 2u);
  EXPECT_EQ(received[0], "Morvelin: \"/tmp/a b.avi\"");
  EXPECT_EQ(received[1], "Morvelin: ");
}

TEST_F(SingleInstanceTest, SocketLeftByACrashedRunDoesNotStopTheNextStart) {
  // A socket file nobody listens on, as a killed instance leaves it.
  const std::string path = SocketName().toStdString();
  // Binding creates the socket file, and closing without listening leaves the file behind with
  // nothing accepting connections.
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(fd, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // snprintf bounds the copy to sun_path and always terminates the string.
  std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
  ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ::close(fd);
  ASSERT_TRUE(QFileInfo::exists(SocketName()));

  SingleInstance next(SocketName());
  // The leftover file does not make Start report HandedOff; the new instance becomes the listener.
  EXPECT_EQ(next.Start("Morvelin: "), SingleInstance::Outcome::Listening);
}

TEST_F(SingleInstanceTest, SocketFileGoesWithTheInstance) {
  {
    SingleInstance first(SocketName());
    ASSERT_EQ(first.Start({}), SingleInstance::Outcome::Listening);
    EXPECT_TRUE(QFileInfo::exists(SocketName()));
  }
  EXPECT_FALSE(QFileInfo::exists(SocketName()));
}

TEST_F(SingleInstanceTest, OversizedMessageIsDroppedWholeAndTheNextStillArrives) {
  SingleInstance first(SocketName());
  std::vector<QByteArray> received;
  first.SetReceiver([&](const QByteArray& m) { received.push_back(m); });
  ASSERT_EQ(first.Start({}), SingleInstance::Outcome::Listening);

  QLocalSocket flood;
  flood.connectToServer(SocketName());
  ASSERT_TRUE(flood.waitForConnected(2000));
  // One byte over kMaxMessageSize. The loop keeps flushing and processing events until the
  // receiver disconnects or five seconds pass.
  flood.write(QByteArray(SingleInstance::kMaxMessageSize + 1, 'x'));
  QDeadlineTimer deadline(5000);
  while (flood.state() != QLocalSocket::UnconnectedState && !deadline.hasExpired()) {
    flood.waitForBytesWritten(10);
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  EXPECT_EQ(flood.state(), QLocalSocket::UnconnectedState);  // the receiver hung up on it

  SingleInstance second(SocketName());
  // After the oversized message is dropped, the listener still accepts a new connection, and only
  // the later message is received.
  EXPECT_EQ(second.Start("Morvelin: \"/x\""), SingleInstance::Outcome::HandedOff);
  WaitForMessages(received, 1);
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0], "Morvelin: \"/x\"");
}

// The environment variables of one test, put back afterwards.
class ScopedEnvironment {
 public:
  // Remembers the old value and whether the variable was set at all. A null QByteArray unsets the
  // variable, while an empty non-null one would set it to an empty value.
  ScopedEnvironment(const char* name, const QByteArray& value) : name_(name), old_(qgetenv(name)), had_(qEnvironmentVariableIsSet(name)) {
    value.isNull() ? qunsetenv(name) : qputenv(name, value);
  }
  // Restores the old value, or unsets the variable if it was unset before.
  ~ScopedEnvironment() { had_ ? qputenv(name_, old_) : qunsetenv(name_); }

 private:
  const char* name_;
  QByteArray old_;
  bool had_;
};

// With XDG_RUNTIME_DIR set, the name is a per-uid socket directly in that folder. Without it, a
// per-uid folder is created under TMPDIR with mode 0700 and holds the socket.
TEST(SingleInstanceName, PerUserInTheRuntimeFolderElseInAPrivateFolderOnly) {
  test::TempDir runtime;
  {
    ScopedEnvironment xdg("XDG_RUNTIME_DIR", QFile::encodeName(QString::fromStdString(runtime.path().string())));
    EXPECT_EQ(SingleInstance::DefaultServerName().toStdString(),
              runtime.path().string() + "/morvelin-" + std::to_string(::getuid()) + ".socket");
  }
  test::TempDir temp;
  ScopedEnvironment xdg("XDG_RUNTIME_DIR", QByteArray());
  ScopedEnvironment tmpdir("TMPDIR", QFile::encodeName(QString::fromStdString(temp.path().string())));
  const std::string folder = temp.path().string() + "/morvelin-" + std::to_string(::getuid());
  EXPECT_EQ(SingleInstance::DefaultServerName().toStdString(), folder + "/morvelin.socket");
  struct stat st {};
  ASSERT_EQ(::stat(folder.c_str(), &st), 0);
  // The mask keeps only the permission bits.
  EXPECT_EQ(st.st_mode & 0777, 0700u);

  // A folder others can enter (or made by someone else) is not used: no single instance then.
  ASSERT_EQ(::chmod(folder.c_str(), 0777), 0);
  // Once the folder is opened to everyone, no name is given, and Start with an empty name reports
  // Unavailable.
  EXPECT_TRUE(SingleInstance::DefaultServerName().isEmpty());
  EXPECT_EQ(SingleInstance(QString()).Start("Morvelin: "), SingleInstance::Outcome::Unavailable);
}

}  // namespace
}  // namespace mv::sys
