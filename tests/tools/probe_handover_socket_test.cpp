// A later start hands its file to the running program through a socket.
// The socket's name in the shared temporary folder followed from the user's
// id and the program folder alone: a socket another user put there first
// took every start's file name (the start ended with 0, nothing opened, and
// the other user learnt the path of each drawing). The socket now lives in
// a folder only the user can write (the runtime folder when it is the
// user's alone, else a folder of the program's own with mode 0700), a start
// hands over only to a program of the same user, and the program takes
// names only from starts of the same user (the credentials the socket
// carries). Real processes: the running program is the probe listening as
// the program does, the later start the probe started as the program is
// with a file; the other user is a process of the test whose effective user
// is another one (its file-system user stays the test's, so that it reaches
// into the test's folders as that user's files would lie there).
#include <gtest/gtest.h>

#include <QByteArray>
#include <QCryptographicHash>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/fsuid.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "probe_process.h"
#include "probe_runner.h"
#include "temp_folder.h"
#include "required_inputs.h"

namespace {

namespace fs = std::filesystem;
using probe_test::LinesStartingWith;
using probe_test::Process;

constexpr uid_t kOtherUser = 65534;

// The folder part of the socket's name: the program folder's hash.
std::string FolderHash(const fs::path& programFolder) {
  return QCryptographicHash::hash(QByteArray::fromStdString(programFolder.string()), QCryptographicHash::Sha1)
      .toHex()
      .left(16)
      .toStdString();
}

// In a child of the test: the effective user becomes another one, which the
// credentials of a socket it listens or connects on carry; files are still
// reached as the test's user.
bool BecomeOtherUser() {
  if (::setresuid(static_cast<uid_t>(-1), kOtherUser, static_cast<uid_t>(-1)) != 0) return false;
  ::setfsuid(::getuid());
  return ::geteuid() == kOtherUser && static_cast<uid_t>(::setfsuid(static_cast<uid_t>(-1))) == ::getuid();
}

bool AddressOf(const fs::path& path, sockaddr_un& address) {
  address = {};
  address.sun_family = AF_UNIX;
  if (path.string().size() >= sizeof address.sun_path) return false;
  std::memcpy(address.sun_path, path.c_str(), path.string().size() + 1);
  return true;
}

// A socket someone put at a name before the program looked: it answers as a
// running program would, with an offer to take the name, and keeps every
// byte any start sends it in `record`.
class PlantedSocket {
 public:
  PlantedSocket(const fs::path& path, const fs::path& record, bool otherUser) {
    int ready[2];
    if (::pipe(ready) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(ready[0]);
      sockaddr_un address;
      const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
      if ((otherUser && !BecomeOtherUser()) || fd < 0 || !AddressOf(path, address) ||
          ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, 8) != 0)
        ::_exit(3);
      const int out = ::open(record.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
      (void)!::write(ready[1], "r", 1);
      for (;;) {
        const int c = ::accept(fd, nullptr, nullptr);
        if (c < 0) continue;
        std::string got;
        char buffer[4096];
        bool offered = false;
        for (ssize_t n; (n = ::read(c, buffer, sizeof buffer)) > 0;) {
          (void)!::write(out, buffer, static_cast<size_t>(n));
          got.append(buffer, static_cast<size_t>(n));
          // The whole name in: offered as the program offers (4), and the
          // start's confirmation read after it.
          if (!offered && got.size() > 4 && got.find('\0', 4) != std::string::npos) {
            offered = true;
            (void)!::send(c, "\4", 1, MSG_NOSIGNAL);
          }
        }
        ::close(c);
      }
    }
    ::close(ready[1]);
    char c = 0;
    ready_ = pid_ > 0 && ::read(ready[0], &c, 1) == 1;
    ::close(ready[0]);
  }
  ~PlantedSocket() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
  PlantedSocket(const PlantedSocket&) = delete;
  PlantedSocket& operator=(const PlantedSocket&) = delete;
  bool Ready() const { return ready_; }

 private:
  pid_t pid_ = -1;
  bool ready_ = false;
};

// Another user's start: connects to the socket at `path` and sends the
// program's message for `file`. 0 when the program closed the connection
// without an offer; 1 when it offered to take the name; 2 when it said
// nothing for 20 s; 3 when the test could not act as another user.
int StartOfAnotherUser(const fs::path& path, const std::string& file) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    sockaddr_un address;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (!BecomeOtherUser() || fd < 0 || !AddressOf(path, address)) ::_exit(3);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) ::_exit(0);
    std::string message("\1\0\0\0", 4);
    message += file;
    message += '\0';
    // The program may have closed the connection already.
    (void)!::send(fd, message.data(), message.size(), MSG_NOSIGNAL);
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, 20000) <= 0) ::_exit(2);
    char answer = 0;
    ::_exit(::read(fd, &answer, 1) == 1 && answer == 4 ? 1 : 0);
  }
  int status = 0;
  if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

enum class Made { Nothing, Private, OpenToAll, OtherUsers };
// Where a socket was put before any program ran.
enum class Planted { None, OldName, InOwnFolder, InRuntime };
// Where the running program's socket is.
enum class Listens { Runtime, Own, Not, NoProgram };

struct SocketRow {
  const char* name;
  Made runtime;         // $XDG_RUNTIME_DIR (Nothing: empty)
  Made own;             // TMPDIR/jorvak-UID before any program ran
  Planted planted;
  bool otherUser;       // the planted socket or a start is another user's
  Listens listens;      // the program running before the start
  bool startOfAnotherUser = false;  // comes to the running program first
  bool handedOver = true;           // else the start opens the file itself
};
void PrintTo(const SocketRow& r, std::ostream* os) { *os << r.name; }

bool Make(Made made, const fs::path& at) {
  switch (made) {
    case Made::Nothing: return true;
    case Made::Private: return ::mkdir(at.c_str(), 0700) == 0;
    case Made::OpenToAll: return ::mkdir(at.c_str(), 0700) == 0 && ::chmod(at.c_str(), 0777) == 0;
    case Made::OtherUsers: return ::mkdir(at.c_str(), 0700) == 0 && ::chown(at.c_str(), kOtherUser, kOtherUser) == 0;
  }
  return false;
}

bool IsSocket(const fs::path& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 && S_ISSOCK(st.st_mode);
}

// A socket's path holds at most 107 bytes: the row's shared and runtime
// folders lie in a folder of a short name.
class ShortFolder {
 public:
  ShortFolder() {
    std::string pattern = (fs::temp_directory_path() / "jvhs_XXXXXX").string();
    if (::mkdtemp(pattern.data())) path_ = pattern;
  }
  ~ShortFolder() {
    std::error_code ec;
    if (!path_.empty()) fs::remove_all(path_, ec);
  }
  ShortFolder(const ShortFolder&) = delete;
  ShortFolder& operator=(const ShortFolder&) = delete;
  const fs::path& Path() const { return path_; }

 private:
  fs::path path_;
};

class HandOverSocket : public testing::TestWithParam<SocketRow> {};

TEST_P(HandOverSocket, TakesNamesOfTheSameUserOnly) {
  const SocketRow& r = GetParam();
  JV_REQUIRE_ABILITY(!(r.otherUser || r.own == Made::OtherUsers) || ::geteuid() == 0, "acting as another user (root)");
  TempFolder temp("jv_handover_socket");
  const fs::path home = probe_test::ProgramFolderWithTexts(temp);
  temp.Write("line.probe", "command 2000\nclick 0 0\nclick 10 10\n");
  const std::string file = temp.File("handed.jv1");
  ASSERT_EQ(probe_test::Probe("--save " + probe_test::Shell(file) + " " + probe_test::Shell(temp.File("line.probe"))).status,
            0);
  // The shared temporary folder of the row, and the user's runtime folder.
  const ShortFolder sockets;
  ASSERT_FALSE(sockets.Path().empty());
  const fs::path shared = sockets.Path() / "shared", runtime = sockets.Path() / "runtime";
  fs::create_directories(shared);
  fs::permissions(shared, fs::perms::all | fs::perms::sticky_bit);
  const fs::path own = shared / ("jorvak-" + std::to_string(::geteuid()));
  ASSERT_TRUE(Make(r.runtime, runtime));
  ASSERT_TRUE(Make(r.own, own));
  const std::string socketName = "jorvak-" + FolderHash(home);
  std::optional<fs::path> plantedAt;
  if (r.planted == Planted::OldName)
    plantedAt = shared / ("jorvak-" + std::to_string(::getuid()) + "-" + FolderHash(home));
  if (r.planted == Planted::InOwnFolder) plantedAt = own / socketName;
  if (r.planted == Planted::InRuntime) plantedAt = runtime / socketName;
  std::optional<PlantedSocket> planted;
  if (plantedAt) {
    planted.emplace(*plantedAt, temp.Path() / "planted.bytes", r.otherUser);
    ASSERT_TRUE(planted->Ready());
  }
  const std::vector<std::string> env = {
      "QT_QPA_PLATFORM=offscreen", "JORVAK_HOME=" + home.string(), "TMPDIR=" + shared.string(),
      "XDG_RUNTIME_DIR=" + (r.runtime == Made::Nothing ? std::string() : runtime.string())};

  std::optional<Process> running;
  if (r.listens != Listens::NoProgram) {
    temp.Write("serve.probe", r.listens == Listens::Not ? "" : "serve 1\n");
    running.emplace(std::vector<std::string>{JORVAK_PROBE, "--listen", "--log", "--dump", "--home", home.string(),
                                             temp.File("serve.probe")},
                    env);
    ASSERT_TRUE(running->WaitForLine(r.listens == Listens::Not ? "not listening" : "listening")) << running->out;
    if (r.listens != Listens::Not) {
      const fs::path socket = (r.listens == Listens::Runtime ? runtime : own) / socketName;
      EXPECT_TRUE(IsSocket(socket)) << socket;
      if (r.listens == Listens::Own) {
        struct stat st {};
        ASSERT_EQ(::lstat(own.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0700u) << "only the user may make a socket in it";
      }
    }
  }
  if (r.startOfAnotherUser) {
    temp.Write("other.jv1", temp.Read("handed.jv1"));
    EXPECT_EQ(StartOfAnotherUser(runtime / socketName, temp.File("other.jv1")), 0)
        << "the program offered to take another user's name";
  }

  Process start({JORVAK_PROBE, "--listen", "--log", "--dump", "--home", home.string(), "--start-with", file, "-"}, env);
  EXPECT_EQ(start.Wait(), 0) << start.out;
  const std::string caption = "window caption=\"ジョルヴァク Ver1.20 - " + file + "\"";
  EXPECT_EQ(LinesStartingWith(start.out, "start "),
            std::vector<std::string>{r.handedOver ? "start handed over" : "start opens the file itself"})
      << start.out;
  EXPECT_EQ(start.out.find(caption) != std::string::npos, !r.handedOver) << start.out;
  if (running) {
    EXPECT_EQ(running->Wait(), 0) << running->out;
    const std::vector<std::string> handed =
        r.handedOver ? std::vector<std::string>{"handed \"" + file + "\" taken"} : std::vector<std::string>{};
    EXPECT_EQ(LinesStartingWith(running->out, "handed "), handed) << running->out;
    EXPECT_EQ(running->out.find(caption) != std::string::npos, r.handedOver) << running->out;
    EXPECT_EQ(running->out.find("other.jv1"), std::string::npos) << running->out;
  }
  // Nothing of the user's reached the planted socket.
  EXPECT_EQ(temp.Read("planted.bytes"), "");
  // Nobody made a socket in the shared folder itself.
  for (const fs::directory_entry& e : fs::directory_iterator(shared))
    if (!plantedAt || e.path() != *plantedAt) EXPECT_FALSE(IsSocket(e.path())) << e.path();
}

const SocketRow kSocketRows[] = {
    {"runtime_folder_of_the_user", Made::Private, Made::Nothing, Planted::None, false, Listens::Runtime},
    {"no_runtime_folder", Made::Nothing, Made::Nothing, Planted::None, false, Listens::Own},
    {"runtime_folder_open_to_all", Made::OpenToAll, Made::Nothing, Planted::None, false, Listens::Own},
    // the name anyone could work out in the shared folder: its socket
    // offered to take every start's file
    {"socket_of_another_user_at_the_old_name", Made::Nothing, Made::Nothing, Planted::OldName, true,
     Listens::NoProgram, false, false},
    // another user made the program's own folder first: no program listens,
    // and every start opens its file itself
    {"own_folder_of_another_user", Made::Nothing, Made::OtherUsers, Planted::InOwnFolder, true, Listens::Not, false,
     false},
    {"own_folder_open_to_all", Made::Nothing, Made::OpenToAll, Planted::InOwnFolder, false, Listens::Not, false,
     false},
    // a socket of another user's program where the program's would be: the
    // start opens the file, and listens in its place
    {"listener_of_another_user", Made::Private, Made::Nothing, Planted::InRuntime, true, Listens::NoProgram, false,
     false},
    {"start_of_another_user", Made::Private, Made::Nothing, Planted::None, true, Listens::Runtime, true, true},
};
INSTANTIATE_TEST_SUITE_P(Probe, HandOverSocket, testing::ValuesIn(kSocketRows),
                         [](const auto& i) { return std::string(i.param.name); });

}  // namespace
