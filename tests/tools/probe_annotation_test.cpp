// Notes, leader notes, balloons and the annotation change commands driven
// through the real windows by probe scripts: the input box, the text size
// button and the yes/no key included.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "probe_runner.h"
#include "temp_folder.h"

namespace {

using probe_test::LinesStartingWith;
using probe_test::Probe;
using probe_test::ProbeOutput;
using probe_test::Shell;

struct AnnotationScript {
  const char* name;
  const char* script;
  std::vector<std::string> elements;  // the start of "element N ..." lines that must appear
  size_t elementCount;
  int beeps;
};

class AnnotationScripts : public testing::TestWithParam<AnnotationScript> {};

TEST_P(AnnotationScripts, ChangeTheDrawingThroughTheRealWindows) {
  const AnnotationScript& c = GetParam();
  const ProbeOutput r = probe_test::ProbeScript(c.script);
  ASSERT_EQ(r.status, 0) << r.out;
  const std::vector<std::string> elements = LinesStartingWith(r.out, "element ");
  EXPECT_EQ(elements.size(), c.elementCount) << r.out;
  for (const std::string& want : c.elements) {
    const bool found = std::any_of(elements.begin(), elements.end(), [&](const std::string& e) {
      return e.rfind(want, 0) == 0;
    });
    EXPECT_TRUE(found) << want << "\n" << r.out;
  }
  EXPECT_EQ(LinesStartingWith(r.out, "beep").size(), static_cast<size_t>(c.beeps)) << r.out;
}

const AnnotationScript kScripts[] = {
    // The balloon's text comes back into the input box with the caret at
    // its end: what is typed then is added to it.
    {"BalloonTextEditedInTheInputBox",
     "command 6050\nclick 0 0\nclick 20 0\ntype 10\ntype OLD\ncommand 6070\nclick 25 0\ntype X\n",
     {"element 0 type=37 page=0 layer=0 color=12 linetype=0 width=1 geom=20.000000,0.000000,0.000000,0.000000,"
      "5.000000 bytes=9,0 text1=\"OLDX\""},
     1, 0},
    // A full-width text as typed; the leader note's text point taken free.
    {"NoteAndLeaderNoteWithTypedTexts",
     "command 6000\nclick 50 50\ntype あいう\ncommand 6010\nclick 60 60\nclick 70 70\ntype L1\n",
     {"element 0 type=32 page=0 layer=0 color=12 linetype=0 width=0 geom=50.000000,50.000000,0.000000,3.200000 "
      "bytes=0 text1=\"あいう\"",
      "element 1 type=33 page=0 layer=0 color=12 linetype=0 width=1 geom=70.000000,70.000000,60.000000,60.000000 "
      "bytes=9,0 text1=\"L1\""},
     2, 0},
    // A character the drawing's texts cannot hold becomes "?" as it is
    // typed, without a beep.
    {"TextCp932CannotHoldIsAQuestionMark", "command 6000\nclick 10 10\ntype é\n",
     {"element 0 type=32 page=0 layer=0 color=12 linetype=0 width=0 geom=10.000000,10.000000,0.000000,3.200000 "
      "bytes=0 text1=\"?\""},
     1, 0},
    // The size from the text size button for all notes, then the angle of
    // one; the leader note's tip follows the pick near it.
    {"SizeAllAngleAndMove",
     "command 6000\nclick 10 10\ntype AB\ninput 5\naction TextSizeButton\ncommand 6130\nkey y\n"
     "command 6090\ntype -45\nclick 11 11\n"
     "command 6010\nclick 60 60\nclick 70 70\ntype L1\ncommand 6100\nclick 61 61\nclick 40 60\n",
     {"element 0 type=32 page=0 layer=0 color=12 linetype=0 width=0 geom=10.000000,10.000000,0.785398,5.000000",
      "element 1 type=33 page=0 layer=0 color=12 linetype=0 width=1 geom=70.000000,70.000000,40.000000,60.000000"},
     2, 0},
};
INSTANTIATE_TEST_SUITE_P(Probe, AnnotationScripts, testing::ValuesIn(kScripts),
                         [](const auto& i) { return std::string(i.param.name); });

}  // namespace
