/*
 * Checks the colour button by painting it into a small image and reading pixels back, and by
 * sending it mouse events. Paint calls DrawButton directly, so the drawing state is the one the
 * test passes, not one worked out from the widget. Holds then searches the image for a caption
 * colour, which needs the large type that BigCaption sets. Tests that create a button call
 * TestApplication() first, as Qt widgets need an application object.
 */
#include "app/controls/color_button.h"

#include <gtest/gtest.h>

#include <QMouseEvent>
#include <QPointingDevice>
#include <QPainter>

#include "qt_test_application.h"

namespace {

// Red is the low byte here but the high one in QRgb: kRed is qRgb(255, 0, 0), and kYellow, with
// red and green full, is qRgb(255, 255, 0).
constexpr int32_t kRed = 0x0000FF;  // 0x00BBGGRR
constexpr int32_t kYellow = 0x00FFFF;

// Replaces the button's OnDrawButton to learn the face rectangle. The handler stays set after the
// return and keeps the `face` pointer, so a later draw outside Paint would still write through it.
QImage Paint(TColorButton& b, TOwnerDrawState state, QRect* face = nullptr) {
  QImage image(40, 20, QImage::Format_RGB32);
  image.fill(Qt::white);
  b.OnDrawButton = [face](TColorButton&, const QRect& r, TOwnerDrawState) {
    if (face) *face = r;
  };
  QPainter painter(&image);
  b.DrawButton(painter, QRect(0, 0, 40, 20), state);
  return image;
}

// The mask drops the alpha byte, so colours match on red, green and blue. The match is exact:
// blended pixels at the edge of a letter do not count.
bool Holds(const QImage& image, QRgb rgb) {
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if ((image.pixel(x, y) & 0xFFFFFF) == (rgb & 0xFFFFFF)) return true;
  return false;
}

TEST(ColorButton, PressedFaceSinksOnePixelInsideAShadowFrame) {
  TestApplication();
  TColorButton b;
  b.SetColor(kRed);
  QRect face;
  const QImage pressed = Paint(b, {.selected = true}, &face);
  // Frame at the edge, one pixel of button face, then the colour from (2, 2).
  EXPECT_EQ(pressed.pixel(0, 0), b.palette().color(QPalette::Dark).rgb());
  EXPECT_EQ(pressed.pixel(1, 1), b.palette().color(QPalette::Button).rgb());
  EXPECT_EQ(pressed.pixel(2, 2), qRgb(255, 0, 0));
  // From (2, 2), 38 by 18 pixels reach (39, 19), the image's last pixel. The raised face below is
  // 36 by 16 and ends at (37, 17), so (38, 18) is coloured when pressed and not when raised.
  EXPECT_EQ(face, QRect(2, 2, 38, 18));

  EXPECT_EQ(pressed.pixel(38, 18), qRgb(255, 0, 0));

  // A raised face lies inside the two-pixel border, unshifted.
  const QImage up = Paint(b, {}, &face);
  EXPECT_EQ(face, QRect(2, 2, 36, 16));
  EXPECT_EQ(up.pixel(2, 2), qRgb(255, 0, 0));
  EXPECT_EQ(up.pixel(37, 17), qRgb(255, 0, 0));
  EXPECT_NE(up.pixel(1, 1), qRgb(255, 0, 0));
  EXPECT_NE(up.pixel(38, 18), qRgb(255, 0, 0));
}

// Thick strokes leave some pixels in the pure caption colour; small smoothed text might hold
// nothing but blends, which Holds would miss.
void BigCaption(TColorButton& b) {
  b.setText(QStringLiteral("W"));
  QFont font = b.font();
  font.setPixelSize(16);
  font.setBold(true);
  b.setFont(font);
}

TEST(ColorButton, DisabledKeepsItsColourAndGraysItsCaption) {
  TestApplication();
  TColorButton b;
  b.SetColor(kYellow);
  BigCaption(b);
  const QRgb normalText = TColorButton::CaptionColor(kYellow).rgb();
  const QRgb grayText = b.palette().color(QPalette::Disabled, QPalette::ButtonText).rgb();
  // Were the two colours equal, the last two checks of this test would contradict each other.
  ASSERT_NE(normalText, grayText);
  const QImage enabled = Paint(b, {});
  EXPECT_TRUE(Holds(enabled, normalText));
  b.setEnabled(false);
  // The state is passed by hand as well, since Paint does not derive it from setEnabled.
  const QImage disabled = Paint(b, {.disabled = true});
  EXPECT_EQ(disabled.pixel(2, 10), qRgb(255, 255, 0));
  EXPECT_TRUE(Holds(disabled, grayText));
  EXPECT_FALSE(Holds(disabled, normalText));
}

// The caption stays readable: white on dark faces, black on light ones.
struct CaptionCase {
  const char* name;
  int32_t face;  // 0x00BBGGRR
  QRgb caption;
};

// Red and Lime each have one channel at 255, yet red takes a white caption and lime a black one: a
// plain average of the channels could not tell them apart, so green must weigh more.
const CaptionCase kCaptions[] = {
    {"DarkBlue", 0xC00000, qRgb(255, 255, 255)}, {"DarkGreen", 0x008000, qRgb(255, 255, 255)},
    {"Black", 0x000000, qRgb(255, 255, 255)},    {"Red", 0x0000FF, qRgb(255, 255, 255)},
    {"White", 0xFFFFFF, qRgb(0, 0, 0)},          {"Yellow", 0x00FFFF, qRgb(0, 0, 0)},
    {"LightPink", 0xCBC0FF, qRgb(0, 0, 0)},      {"Lime", 0x00FF00, qRgb(0, 0, 0)},
};

class ColorButtonCaptionTest : public testing::TestWithParam<CaptionCase> {};

TEST_P(ColorButtonCaptionTest, CaptionColourFollowsTheFacesBrightness) {
  TestApplication();
  const CaptionCase& c = GetParam();
  TColorButton b;
  b.SetColor(c.face);
  BigCaption(b);
  EXPECT_EQ(TColorButton::CaptionColor(c.face).rgb(), c.caption);
  const QImage shown = Paint(b, {});
  EXPECT_TRUE(Holds(shown, c.caption));
}

INSTANTIATE_TEST_SUITE_P(Faces, ColorButtonCaptionTest, testing::ValuesIn(kCaptions),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(ColorButton, DoubleClickCountsAsTwoClicks) {
  TestApplication();
  TColorButton b;
  b.resize(40, 20);
  int clicks = 0;
  QObject::connect(&b, &QPushButton::clicked, [&] { ++clicks; });
  const QPointF at(10, 10);
  // An own device: the default one would outlive the test application.
  const QPointingDevice mouse(QStringLiteral("test mouse"), 1, QInputDevice::DeviceType::Mouse,
                              QPointingDevice::PointerType::Generic, QInputDevice::Capability::Position, 1, 3);
  // A Qt mouse event carries the buttons still down after it, hence none for the release.
  auto send = [&](QEvent::Type type) {
    QMouseEvent e(type, at, at, b.mapToGlobal(at), Qt::LeftButton,
                  type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier, &mouse);
    QCoreApplication::sendEvent(&b, &e);
  };
  send(QEvent::MouseButtonPress);
  send(QEvent::MouseButtonRelease);
  // Qt sends the second press of a double click as this event in place of a press; the button must
  // take it as one for the release after it to click.
  send(QEvent::MouseButtonDblClick);
  send(QEvent::MouseButtonRelease);
  EXPECT_EQ(clicks, 2);
}

TEST(ColorButton, ColourConversionKeepsTheIniByteOrder) {
  // Blue is FA and the others E6, so swapping red and blue would give a different colour and fail.
  EXPECT_EQ(TColorButton::ToQColor(0xFAE6E6), QColor(0xE6, 0xE6, 0xFA));
  EXPECT_EQ(TColorButton::FromQColor(QColor(0xE6, 0xE6, 0xFA)), 0xFAE6E6);
}

}  // namespace
