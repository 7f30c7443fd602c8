// The open dialog's preview of a DWG or DXF drawing wrote the drawing the
// engine read to "jorvak-preview-<pid>.jv1" in the shared temporary folder
// and read it back from there. Another local user who put a link at that
// name (pids are few) had the preview replace whatever the link pointed to:
// any file of the user's, any file at all under root. The preview now reads
// the drawing from memory and writes nothing into the temporary folder.
// Real process: the probe, started by a shell that plants the link at the
// name of the probe's own pid before it becomes the probe (exec keeps the
// pid); the link is another user's where the test may make it so.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "probe_import_samples.h"
#include "probe_process.h"
#include "probe_runner.h"
#include "required_inputs.h"
#include "temp_folder.h"

namespace {

namespace fs = std::filesystem;
using probe_test::LinesStartingWith;
using probe_test::Process;

// An unprivileged user id that owns nothing of the test's.
constexpr uid_t kOtherUser = 65534;

struct PreviewRow {
  const char* name;
  const char* drawing;  // of the shared cases
};
void PrintTo(const PreviewRow& r, std::ostream* os) { *os << r.name; }

class PreviewTemporaryFile : public testing::TestWithParam<PreviewRow> {};

TEST_P(PreviewTemporaryFile, WritesNothingThroughALinkInTheSharedFolder) {
  const PreviewRow& r = GetParam();
  const fs::path drawing = probe_import::SharedCase(r.drawing);
  JV_REQUIRE_INPUT(!drawing.empty(), "shared cases");
  TempFolder temp("jv_preview_temporary");
  const fs::path home = probe_test::ProgramFolderWithTexts(temp);
  // The shared temporary folder of the run, and a file of the user's that
  // a planted link points to.
  const fs::path shared = temp.Path() / "shared";
  fs::create_directories(shared);
  fs::permissions(shared, fs::perms::all | fs::perms::sticky_bit);
  const std::string kept = "the user's own file\n";
  temp.Write("victim.txt", kept);
  temp.Write("s.probe", "preview " + drawing.string() + "\n");
  // A runtime folder of the user's own: nothing the run keeps for itself
  // needs the shared folder then.
  const fs::path runtime = temp.Path() / "runtime";
  fs::create_directories(runtime);
  fs::permissions(runtime, fs::perms::owner_all);

  // The shell plants the link at the name of its own pid, then becomes the
  // probe: the link is there before the probe starts.
  const std::string plant = "ln -s \"$1\" \"$2/jorvak-preview-$$.jv1\" && { [ \"$(id -u)\" != 0 ] || chown -h " +
                            std::to_string(kOtherUser) + " \"$2/jorvak-preview-$$.jv1\"; } && shift 2 && exec \"$@\"";
  Process probe({"/bin/sh", "-c", plant, "sh", temp.File("victim.txt"), shared.string(), JORVAK_PROBE, "--log",
                 "--home", home.string(), temp.File("s.probe")},
                {"QT_QPA_PLATFORM=offscreen", "TMPDIR=" + shared.string(), "XDG_RUNTIME_DIR=" + runtime.string()});
  EXPECT_EQ(probe.Wait(), 0) << probe.out;

  // The preview showed the drawing.
  const std::vector<std::string> shown = LinesStartingWith(probe.out, "preview records=");
  ASSERT_EQ(shown.size(), 1u) << probe.out;
  EXPECT_NE(shown[0], "preview records=0") << probe.out;
  EXPECT_NE(shown[0], "preview records=-1") << probe.out;
  // The file the link points to is as it was, and the shared folder holds
  // the planted link alone.
  EXPECT_TRUE(temp.Read("victim.txt") == kept) << "the file the link points to was written";
  std::vector<std::string> names;
  for (const fs::directory_entry& e : fs::directory_iterator(shared)) {
    names.push_back(e.path().filename().string());
    EXPECT_TRUE(e.is_symlink()) << names.back();
  }
  EXPECT_EQ(names.size(), 1u) << testing::PrintToString(names);
}

const PreviewRow kPreviewRows[] = {
    {"dwg", "import_names/layer_names_ansi_1252.dwg"},
    {"dxf", "use/rect_circle_r12.dxf"},
};
INSTANTIATE_TEST_SUITE_P(Probe, PreviewTemporaryFile, testing::ValuesIn(kPreviewRows),
                         [](const auto& i) { return std::string(i.param.name); });

}  // namespace
