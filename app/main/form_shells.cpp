/*
 * Builds an empty dialog that carries only its object name.
 */
#include "app/main/form_shells.h"

TTraceDlg::TTraceDlg(QWidget* parent) : QDialog(parent) { setObjectName(QStringLiteral("TraceDlg")); }
