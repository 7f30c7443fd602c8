// The hand-over between a later start and the running program, byte by
// byte: a name is opened by the program only when its start still waits
// for it and confirms the program's offer, the start learns what the
// program did, waits for the offer a few seconds at most, and each
// hand-over ends once, as the program tells it. A start that finds only a
// socket left by a dead program opens the file itself and listens in its
// place.
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLocalSocket>

#include <chrono>
#include <cstring>
#include <future>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/main/second_start.h"
#include "qt_test_application.h"
#include "second_start_sender.h"

namespace {

const std::string kName = "/tmp/drawing.jv1";

// How the later start behaves on the socket.
enum class Sender {
  WithdrawsBeforeRead,  // gives up before the program read the message
  GarbageForTheOffer,   // answers the offer with a byte of no meaning
  LeavesAtTheOffer,     // goes away when the offer comes, unconfirmed
  Waits,                // the start as the program makes it
};

// What the start heard: the hand-over's result, or the byte after its
// garbage; nothing when it never waited for one.
std::optional<int> Send(const QString& server, Sender how) {
  if (how == Sender::Waits) return static_cast<int>(jv::HandToRunningProgram(server, kName));
  QLocalSocket socket;
  socket.connectToServer(server);
  if (!socket.waitForConnected(5000)) return -1;
  socket.write(jv::CopyDataMessage(1, kName));
  socket.waitForBytesWritten(5000);
  if (how == Sender::WithdrawsBeforeRead) {
    socket.abort();
    return std::nullopt;
  }
  char offer = 0;
  if (!socket.waitForReadyRead(30000) || !socket.getChar(&offer) || offer != 4) return -2;
  if (how == Sender::LeavesAtTheOffer) {
    socket.abort();
    return std::nullopt;
  }
  socket.putChar('x');
  socket.waitForBytesWritten(5000);
  char answer = -1;
  if (socket.bytesAvailable() == 0) socket.waitForReadyRead(10000);
  socket.getChar(&answer);
  return answer;
}

// When the program answers the name it received.
enum class Answer {
  AtOnceUnanswered,  // lets the reply go unanswered as it comes
  Takes,             // takes it while the start waits
  TakesTooLate,      // takes it only after the start gave up waiting
};

struct StoryRow {
  const char* name;
  Sender sender;
  Answer answer;
  bool reachesProgram;
  jv::HandOverEnd end;
  std::optional<int> heard;
};

void PrintTo(const StoryRow& r, std::ostream* os) { *os << r.name; }

class HandOverStory : public testing::TestWithParam<StoryRow> {};

TEST_P(HandOverStory, EndsOnceAndOpensOnlyWhatAStartStillWaitsFor) {
  TestApplication();
  const StoryRow& r = GetParam();
  const QString name = jv::SecondStartServerName("/tmp/jv-story-" + std::to_string(QCoreApplication::applicationPid()) +
                                                 "/" + r.name);
  std::vector<std::string> received;
  std::vector<jv::HandOverReply> kept;
  std::vector<jv::HandOverEnd> ends;
  jv::SecondStartServer server(name, [&](int, const std::string& file, jv::HandOverReply reply) {
    received.push_back(file);
    if (r.answer != Answer::AtOnceUnanswered) kept.push_back(reply);
  });
  server.ended = [&](const std::string& file, jv::HandOverEnd end) {
    EXPECT_EQ(file, kName);
    ends.push_back(end);
  };
  ASSERT_TRUE(server.Listening());
  std::future<std::optional<int>> sent = std::async(std::launch::async, [&] { return Send(name, r.sender); });
  auto answered = [&] { return sent.wait_for(std::chrono::milliseconds(0)) == std::future_status::ready; };
  // The message and its withdrawal both wait for this program to read them.
  if (r.sender == Sender::WithdrawsBeforeRead) sent.wait();
  QElapsedTimer guard;
  guard.start();
  auto serveUntil = [&](auto done) {
    while (!done() && guard.elapsed() < 60000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  };
  serveUntil([&] { return !ends.empty() || !kept.empty(); });
  if (!kept.empty()) {
    if (r.answer == Answer::TakesTooLate) {
      // The start waits a few seconds, not for ever.
      serveUntil(answered);
      ASSERT_TRUE(answered());
      EXPECT_TRUE(kept[0].Withdrawn());
    } else if (r.sender == Sender::Waits) {
      EXPECT_FALSE(kept[0].Withdrawn());
      EXPECT_FALSE(answered()) << "it waits for the offer";
    }
    EXPECT_EQ(kept[0].Take(), r.end == jv::HandOverEnd::Taken);
  }
  serveUntil([&] { return !ends.empty() && answered(); });
  ASSERT_TRUE(answered());
  EXPECT_EQ(sent.get(), r.heard);
  EXPECT_EQ(ends, std::vector<jv::HandOverEnd>{r.end}) << "one end, told once";
  EXPECT_EQ(received, r.reachesProgram ? std::vector<std::string>{kName} : std::vector<std::string>{});
}

constexpr int kTaken = static_cast<int>(jv::HandOver::Taken);
constexpr int kRefused = static_cast<int>(jv::HandOver::Refused);

const StoryRow kStoryRows[] = {
    {"withdrawn_before_the_program_read_it", Sender::WithdrawsBeforeRead, Answer::Takes, false,
     jv::HandOverEnd::Withdrawn, std::nullopt},
    // an offer answered with anything but the confirmation is no take
    {"garbage_for_the_offer", Sender::GarbageForTheOffer, Answer::Takes, true, jv::HandOverEnd::Withdrawn, 0},
    {"start_gone_at_the_offer", Sender::LeavesAtTheOffer, Answer::Takes, true, jv::HandOverEnd::Withdrawn,
     std::nullopt},
    // a reply the program lets go unanswered tells the start to open it
    {"unanswered_reply_refuses", Sender::Waits, Answer::AtOnceUnanswered, true, jv::HandOverEnd::Refused, kRefused},
    {"taken_while_the_start_waits", Sender::Waits, Answer::Takes, true, jv::HandOverEnd::Taken, kTaken},
    // the program's window stayed busy past the start's wait: the start
    // opens the file, and the program's late take opens nothing
    {"taken_after_the_start_gave_up", Sender::Waits, Answer::TakesTooLate, true, jv::HandOverEnd::Withdrawn,
     kRefused},
};

INSTANTIATE_TEST_SUITE_P(SecondStart, HandOverStory, testing::ValuesIn(kStoryRows),
                         [](const testing::TestParamInfo<StoryRow>& info) { return std::string(info.param.name); });

// The socket file of a program that died: nobody answers on it.
TEST(SecondStartServerName, ASocketLeftByADeadProgramBlocksNoStart) {
  TestApplication();
  const QString name = jv::SecondStartServerName("/tmp/jv-dead-" + std::to_string(QCoreApplication::applicationPid()));
  const std::string path = name.toStdString();
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  ASSERT_LT(path.size(), sizeof address.sun_path);
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ::unlink(path.c_str());
  ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(::listen(fd, 1), 0);
  ::close(fd);  // the file stays

  EXPECT_EQ(jv::HandToRunningProgram(name, kName), jv::HandOver::NoProgram);
  std::vector<std::string> received;
  jv::SecondStartServer server(name, [&](int, const std::string& file, jv::HandOverReply reply) {
    received.push_back(file);
    reply.Take();
  });
  ASSERT_TRUE(server.Listening()) << "the start listens in the dead program's place";
  EXPECT_EQ(HandOverWhileServing(name, kName), jv::HandOver::Taken);
  EXPECT_EQ(received, std::vector<std::string>{kName});
}

// A second program on the same program folder started without a file does
// not take the first one's place: later starts still hand their names to
// the first (its socket was replaced, and the names went to the second).
TEST(SecondStartServerName, ASecondProgramLeavesTheFirstListening) {
  TestApplication();
  const QString name = jv::SecondStartServerName("/tmp/jv-two-" + std::to_string(QCoreApplication::applicationPid()));
  std::vector<std::string> first, second;
  jv::SecondStartServer one(name, [&](int, const std::string& file, jv::HandOverReply reply) {
    first.push_back(file);
    reply.Take();
  });
  ASSERT_TRUE(one.Listening());
  jv::SecondStartServer two(name, [&](int, const std::string& file, jv::HandOverReply reply) {
    second.push_back(file);
    reply.Take();
  });
  EXPECT_FALSE(two.Listening());
  EXPECT_EQ(HandOverWhileServing(name, kName), jv::HandOver::Taken);
  EXPECT_EQ(first, std::vector<std::string>{kName});
  EXPECT_TRUE(second.empty());
}

}  // namespace
