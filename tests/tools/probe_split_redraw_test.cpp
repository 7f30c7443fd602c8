// A page drawn in parts on several threads shows through the real windows
// exactly what the one-thread redraw shows, at the fitted view and zoomed
// in: lines, circles, arcs and texts of several colours and layers, many of
// them crossing each other and the window's edges.
#include <gtest/gtest.h>

#include <QImage>
#include <QString>

#include <cstdint>
#include <cstdio>
#include <string>

#include "probe_runner.h"
#include "temp_folder.h"

namespace {

using probe_test::Probe;
using probe_test::ProbeOutput;
using probe_test::Shell;

// 400 entities from numbers that are the same on every machine.
std::string CrowdedDxf() {
  std::uint32_t seed = 7;
  auto next = [&seed] {
    // The product wraps at 32 bits, as unsigned arithmetic does, and the low 31 bits become a
    // fraction from 0 up to but not including 1. From seed 7 the first is 1282168116 / 2147483648
    // = 0.597, which makes the first x 119.411.
    seed = seed * 1103515245u + 12345u;
    return double(seed % 2147483648u) / 2147483648.0;
  };
  // A DXF value is a pair of lines, the group code and then the value, here with three decimals.
  auto real = [](int code, double v) {
    char text[64];
    std::snprintf(text, sizeof text, "%d\n%.3f\n", code, v);
    return std::string(text);
  };
  static const char* const kTexts[] = {"R5", "Jorvak 2026", "T"};
  std::string dxf = "0\nSECTION\n2\nENTITIES\n";
  for (int i = 0; i < 400; ++i) {
    const std::string head = "8\nL" + std::to_string(i % 3) + "\n62\n" + std::to_string(1 + i % 7) + "\n";
    const double x = next() * 200, y = next() * 150;
    switch (i % 4) {
      case 0:
        dxf += "0\nLINE\n" + head + real(10, x) + real(20, y) + real(11, next() * 200) + real(21, next() * 150);
        break;
      case 1:
        // The 0.2 keeps the radius above zero even when the fraction is 0.
        dxf += "0\nCIRCLE\n" + head + real(10, x) + real(20, y) + real(40, 0.2 + next() * 40);
        break;
      case 2:
        dxf += "0\nARC\n" + head + real(10, x) + real(20, y) + real(40, 0.2 + next() * 40) + real(50, next() * 360) +
               real(51, next() * 360);
        break;
      default:
        // In this case i % 8 is 3 or 7, so every second text is turned. The third text gets the
        // entity's number added: i = 11 writes T11.
        dxf += "0\nTEXT\n" + head + real(10, x) + real(20, y) + real(40, 1 + next() * 6) +
               real(50, i % 8 == 3 ? next() * 90 : 0) + "1\n" + kTexts[i % 3] + (i % 3 == 2 ? std::to_string(i) : "") +
               "\n";
        break;
    }
  }
  return dxf + "0\nENDSEC\n0\nEOF\n";
}

// The pixels are loaded before this returns, so the next call may overwrite picture.png. The
// caller has to write crowded.dxf first.
QImage Picture(TempFolder& temp, const std::string& parts, const std::string& script) {
  temp.Write("view.probe", script);
  const std::string png = temp.File("picture.png");
  const ProbeOutput r = Probe("--redraw-parts " + parts + " --open " + Shell(temp.File("crowded.dxf")) + " --png " +
                              Shell(png) + " " + Shell(temp.File("view.probe")));
  EXPECT_EQ(r.status, 0) << r.out;
  return QImage(QString::fromStdString(png));
}

TEST(ProbeSplitRedraw, PartsShowWhatOneThreadShows) {
  TempFolder temp;
  temp.Write("crowded.dxf", CrowdedDxf());
  for (const char* script : {"", "view 3 100 75\n", "view 12 60 40\n"}) {
    SCOPED_TRACE(script);
    const QImage one = Picture(temp, "1", script);
    ASSERT_FALSE(one.isNull());
    // Pixels unlike the top left one are counted, because two blank pictures would match as well.
    int inked = 0;
    for (int y = 0; y < one.height(); ++y)
      for (int x = 0; x < one.width(); ++x) inked += one.pixel(x, y) != one.pixel(0, 0);
    EXPECT_GT(inked, 1000) << "the page must show";
    for (const char* parts : {"2:1", "8:1"}) {
      SCOPED_TRACE(parts);
      const QImage split = Picture(temp, parts, script);
      ASSERT_EQ(split.size(), one.size());
      // Both are turned to RGB32 so that only the colours are compared, not the alpha or the pixel
      // format.
      EXPECT_TRUE(split.convertToFormat(QImage::Format_RGB32) == one.convertToFormat(QImage::Format_RGB32));
    }
  }
}

}  // namespace
