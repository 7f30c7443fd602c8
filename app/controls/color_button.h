#pragma once
// A push button whose face is filled with a colour of its own and carries
// its caption over that colour; the settings dialog shows and picks the
// display colours with it. Colours are 0x00BBGGRR values as the ini file
// stores them.
#include <QPushButton>
#include <cstdint>
#include <functional>

class QPainter;

struct TOwnerDrawState {
  bool selected = false;  // pressed
  bool focus = false;
  bool disabled = false;
};

class TColorButton;
using TColorButtonEvent = std::function<void(TColorButton& sender, const QRect& face, TOwnerDrawState state)>;

class TColorButton : public QPushButton {
 public:
  explicit TColorButton(QWidget* parent = nullptr);

  int32_t Color() const { return color_; }
  void SetColor(int32_t color);

  // Whether the button is the active (default or focused) one.
  void SetButtonStyle(bool active);
  bool IsActive() const { return active_; }

  // Called after the face is drawn.
  TColorButtonEvent OnDrawButton;

  // Paints the button into rect; public so the face can be checked without
  // a screen.
  void DrawButton(QPainter& painter, const QRect& rect, TOwnerDrawState state);

  static QColor ToQColor(int32_t color);
  static int32_t FromQColor(const QColor& color);
  // The caption's colour on a face: white on dark faces, black on light ones.
  static QColor CaptionColor(int32_t face);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  int32_t color_ = 0;
  bool active_ = false;
};
