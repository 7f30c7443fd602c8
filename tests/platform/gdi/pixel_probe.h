#pragma once
// Reading canvas images in tests: which pixels differ from the background,
// and the on/off runs along a row or column.
#include <QGuiApplication>
#include <QImage>

#include <algorithm>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "platform/text/number_locale.h"

// Fonts and text need the GUI application object; tests share one.
inline void EnsureGuiApp() {
  if (QGuiApplication::instance()) return;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "jorvak-test";
  static char* argv[] = {name, nullptr};
  static QGuiApplication app(argc, argv);
  jv::KeepNumbersWithPoint();
}

inline bool IsInk(const QImage& image, int x, int y, QRgb background) {
  return (image.pixel(x, y) & 0xFFFFFF) != (background & 0xFFFFFF);
}

// '#' for ink, '.' for background, from x0 to x1 inclusive.
inline std::string RowText(const QImage& image, int y, int x0, int x1, QRgb background = 0xFFFFFFFF) {
  std::string s;
  for (int x = x0; x <= x1; ++x) s += IsInk(image, x, y, background) ? '#' : '.';
  return s;
}

// Lengths of alternating runs starting with ink, e.g. {12, 4, 12, 4}; a
// leading background run shows as a first entry of length 0.
inline std::vector<int> Runs(const std::string& row) {
  std::vector<int> runs;
  char current = '#';
  int n = 0;
  for (char c : row) {
    if (c == current) {
      ++n;
    } else {
      runs.push_back(n);
      current = c;
      n = 1;
    }
  }
  runs.push_back(n);
  return runs;
}

inline int InkCount(const QImage& image, QRgb background = 0xFFFFFFFF) {
  int n = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) n += IsInk(image, x, y, background);
  return n;
}

struct InkBox {
  int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
  bool empty() const { return right < 0; }
};

inline InkBox InkBounds(const QImage& image, QRgb background = 0xFFFFFFFF) {
  InkBox b;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (IsInk(image, x, y, background)) {
        b.left = std::min(b.left, x);
        b.right = std::max(b.right, x);
        b.top = std::min(b.top, y);
        b.bottom = std::max(b.bottom, y);
      }
  return b;
}

// Rows of parameterised tests print as their name (CTest then keeps the
// test's environment).
template <class Row>
  requires requires(const Row& r) { r.name; }
void PrintTo(const Row& row, std::ostream* os) {
  *os << row.name;
}

// Bit-for-bit equality of two canvas images.
inline bool SameBits(const QImage& a, const QImage& b) {
  if (a.size() != b.size() || a.format() != b.format()) return false;
  for (int y = 0; y < a.height(); ++y)
    if (memcmp(a.constScanLine(y), b.constScanLine(y), size_t(a.bytesPerLine())) != 0) return false;
  return true;
}
