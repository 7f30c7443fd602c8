#pragma once
// OK and Cancel of the program's own dialogs in the words Qt's loaded
// translation gives its standard buttons, so that they follow the language
// in use as Qt's own boxes do.
#include <QCoreApplication>
#include <QString>

namespace jv {

inline QString OkButtonText() { return QCoreApplication::translate("QPlatformTheme", "OK"); }
inline QString CancelButtonText() { return QCoreApplication::translate("QPlatformTheme", "Cancel"); }
inline QString CloseButtonText() { return QCoreApplication::translate("QPlatformTheme", "Close"); }

}  // namespace jv
