#pragma once
// A one-line input box that opens at the mouse cursor.
#include <string>

#include "platform/ui/ui_services.h"

class QDialog;
class QFontMetrics;
class QPoint;
class QRect;
class QSize;
class QWidget;

namespace jv {

// Asks through the program's user-interface services; on OK the edited
// text is stored in value (CP932) and true returned; otherwise the value
// stays as it was. A text `takes` refuses is refused inside the box, which
// stays open with it chosen, and the reason said by it.
bool InputQueryNear(const std::string& caption, const std::string& prompt, std::string& value,
                    const TakesChoice& takes = {});

// The real box (used by the program's services): built at the cursor and
// run modally.
bool RunInputQueryNear(const std::string& caption, const std::string& prompt, std::string& value,
                       const TakesChoice& takes = {});

// The box itself, laid out for the given cursor and screen; its edit is
// named "ValueEdit". Exposed so that its placement can be checked.
QDialog* BuildInputQueryDialog(const std::string& caption, const std::string& prompt, const std::string& value,
                               const QPoint& cursor, const QRect& screen, QWidget* parent = nullptr);

// Top-left corner of a box of the given size opened at the cursor: at the
// cursor, unless that pushes the box past the screen's right or bottom
// edge, in which case it lies 10 pixels inside that edge.
QPoint InputQueryPosition(const QPoint& cursor, const QSize& size, const QRect& screen);

// Average width of the 52 letters A-Z, a-z and the height of the font, the
// unit the box is laid out in.
QSize AverageCharSize(const QFontMetrics& metrics);

// Stores the dialog's edited text as CP932; false (value untouched) when
// the text holds a character CP932 cannot hold.
bool InputQueryValue(const QDialog& dialog, std::string& value);

}  // namespace jv
