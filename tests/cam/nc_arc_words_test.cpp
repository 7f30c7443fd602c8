// Arc blocks a control accepts at every decimals setting: what is accepted
// as written stays; at few decimals I and J are measured from the rounded
// start, else the arc goes by R, with R at least half the rounded chord; an
// arc below the last decimal is a straight move. Arcs found by a search
// over random arcs, checked by hand against the rounding.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cam/nc_arc_words.h"

namespace {

struct ArcCase {
  const char* name;
  int floatPoint;
  bool byRadius;
  double sx, sy, ex, ey, cx, cy, r;  // r negative beyond a half circle
  const char* blocks;                // motion code and words, blocks apart by a space
  bool clockwise = false;
};

std::string Listing(const std::vector<jv::NcArcBlock>& blocks) {
  std::string text;
  for (const jv::NcArcBlock& b : blocks) text += (text.empty() ? "" : " ") + (jv::MotionCodeText(b.Code) + b.Words);
  return text;
}

const ArcCase kArcs[] = {
    // the arc in of a rectangle's contour: accepted at 3 decimals as it is
    {"AcceptedIJStays", 3, false, 55.625, -6.50703, 50, -5, 50, -16.25, 11.25, "G03X50.0Y-5.0I-5.625J-9.743"},
    {"AcceptedRStays", 3, true, 55.625, -6.50703, 50, -5, 50, -16.25, 11.25, "G03X50.0Y-5.0R11.25"},
    // at 0 decimals I-6.J-10. from (56, -7) puts the end 0.34 off the circle,
    // and from the rounded start still 0.18: R from the rounded points
    {"IJRefusedAtZeroGoesByR", 0, false, 55.625, -6.50703, 50, -5, 50, -16.25, 11.25, "G03X50.Y-5.R11."},
    // I and J measured from the rounded start (12, 12) and (7.9, 7.6)
    {"IJFromTheRoundedStartAtZero", 0, false, 11.7377, 11.742, 12.4164, 15.5654, 8.1894, 14.3438, 4.4, "G03X12.Y16.I-4.J2."},
    {"IJFromTheRoundedStartAtOne", 1, false, 7.856, 7.5675, 6.779, 10.929, 5.3716, 8.6249, 2.7, "G03X6.8Y10.9I-2.5J1.0"},
    // no centre fits, and R2.7 over the rounded points strays 0.11 from the
    // arc of 138 degrees: two halves, by R and, where a centre fits, by I, J
    {"IJNoCentreFitsGoesByR", 1, false, 1.7379, 18.5609, 4.136, 14.1285, 3.79, 16.8063, 2.7,
     "G03X1.4Y15.5R2.7 G03X4.1Y14.1I2.4J1.3"},
    // R4. cannot span the rounded chord of 8.06: half of it rounded up
    {"RShortOfHalfTheChordRoundedUp", 0, true, -1.7309, -7.8682, 5.5464, -7.4585, 1.7692, -5.2018, 4.4, "G03X6.Y-7.R5."},
    // R0.6 cannot span the rounded chord, and R0.7 strays 0.14 from the arc
    // of 162 degrees: two halves of R0.6
    {"RShortAtOneDecimal", 1, true, 6.0022, 1.3087, 6.9093, 0.5456, 6.5158, 0.9986, 0.6,
     "G03X6.1Y0.5R0.6 G03X6.9Y0.5R0.6"},
    {"IJShortGoesByRRoundedUp", 1, false, 6.0022, 1.3087, 6.9093, 0.5456, 6.5158, 0.9986, 0.6,
     "G03X6.1Y0.5R0.6 G03X6.9Y0.5I0.4J0.5"},
    // over the rounded points runs 1.25 off the arc of 248 degrees
    {"LongArcStrayingGoesInHalves", 0, true, -1.7309, -7.8682, 5.5464, -7.4585, 1.7692, -5.2018, -4.4,
     "G02X2.Y-1.R5. G02X6.Y-7.R4.", true},
    // the corner of radius 0.4 that was written R0.
    {"RadiusBelowTheUnitIsAStraightMove", 0, true, 95.1, 5.6, 95.5, 6, 95.1, 6, 0.4, "G01X96.Y6."},
    {"RadiusBelowTheUnitAtThree", 3, false, 1.0004, 2.0004, 1.0008, 2.0008, 1.0008, 2.0004, 0.0004, "G01X1.001Y2.001"},
};

class ArcBlockTest : public testing::TestWithParam<ArcCase> {};

TEST_P(ArcBlockTest, ReadsAsTheArcItWasMeantToBe) {
  const ArcCase& c = GetParam();
  const jv::NcWords w{c.floatPoint, 0, 0, 0};
  EXPECT_EQ(Listing(jv::ArcBlocks(w, c.byRadius, c.clockwise, c.sx, c.sy, c.ex, c.ey, c.cx, c.cy, c.r)), c.blocks);
}

INSTANTIATE_TEST_SUITE_P(Arcs, ArcBlockTest, testing::ValuesIn(kArcs),
                         [](const auto& i) { return std::string(i.param.name); });

// The words of a clockwise arc beyond a half circle keep R's sign, also when
// R is lengthened to reach: R-4. falls short of the rounded chord of 10.
TEST(ArcBlock, LongArcKeepsItsNegativeR) {
  const jv::NcWords w{0, 0, 0, 0};
  const std::vector<jv::NcArcBlock> arcs =
      jv::ArcBlocks(w, true, true, 7.5886, -4.4599, 0.4013, -9.5373, 4.0065, -7.015, -4.4);
  ASSERT_EQ(arcs.size(), 1u);
  EXPECT_EQ(arcs[0].Code, 2);
  EXPECT_EQ(arcs[0].Words, "X0.Y-10.R-5.");
}

// With the machining origin away from 0, the rounded start is measured from it.
TEST(ArcBlock, RoundedStartIsTakenFromTheOrigin) {
  const jv::NcWords w{0, 100, 200, 0};
  const std::vector<jv::NcArcBlock> arcs =
      jv::ArcBlocks(w, false, false, 111.7377, 211.742, 112.4164, 215.5654, 108.1894, 214.3438, 4.4);
  ASSERT_EQ(arcs.size(), 1u);
  EXPECT_EQ(arcs[0].Words, "X12.Y16.I-4.J2.");
}

}  // namespace
