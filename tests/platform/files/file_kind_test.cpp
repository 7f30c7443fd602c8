// What a name to read stands for. A named pipe hung File > Open and the
// start-up read, a folder was refused for lack of memory, and a link to
// /dev/zero was read to 16.8 GB before that message.
#include "platform/files/file_kind.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "temp_folder.h"

namespace jv {
namespace {

namespace fs = std::filesystem;

struct KindRow {
  const char* name;
  std::function<void(const fs::path&)> make;  // makes the name in an empty folder
  FileKind kind;
};

void PrintTo(const KindRow& r, std::ostream* os) { *os << r.name; }

class KindOfFileTest : public testing::TestWithParam<KindRow> {};

TEST_P(KindOfFileTest, TellsWhatTheNameIs) {
  TempFolder temp("jv_file_kind");
  const fs::path name = temp.Path() / "plan.dxf";
  GetParam().make(name);
  EXPECT_EQ(KindOfFile(name), GetParam().kind);
}

const KindRow kKindRows[] = {
    {"regular", [](const fs::path& p) { std::ofstream(p) << "0\nEOF\n"; }, FileKind::Regular},
    {"link_to_a_regular_file",
     [](const fs::path& p) {
       std::ofstream(p.string() + ".real") << "x";
       fs::create_symlink(p.string() + ".real", p);
     },
     FileKind::Regular},
    {"missing", [](const fs::path&) {}, FileKind::Missing},
    {"link_to_nothing", [](const fs::path& p) { fs::create_symlink(p.string() + ".gone", p); }, FileKind::Missing},
    {"folder", [](const fs::path& p) { fs::create_directory(p); }, FileKind::Folder},
    {"named_pipe", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, FileKind::NamedPipe},
    {"link_to_dev_zero", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }, FileKind::Device},
    {"socket",
     [](const fs::path& p) {
       const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
       sockaddr_un at{};
       at.sun_family = AF_UNIX;
       ASSERT_LT(p.string().size(), sizeof at.sun_path);
       std::strcpy(at.sun_path, p.c_str());
       ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&at), sizeof at), 0);
       ::close(fd);
     },
     FileKind::Socket},
};

INSTANTIATE_TEST_SUITE_P(Kinds, KindOfFileTest, testing::ValuesIn(kKindRows),
                         [](const auto& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace jv
