#include "app/main/form_shells.h"

TTraceDlg::TTraceDlg(QWidget* parent) : QDialog(parent) { setObjectName(QStringLiteral("TraceDlg")); }
TTtTextDlg::TTtTextDlg(QWidget* parent) : QDialog(parent) { setObjectName(QStringLiteral("TtTextDlg")); }
TVectorFontDlg::TVectorFontDlg(QWidget* parent) : QDialog(parent) { setObjectName(QStringLiteral("VectorFontDlg")); }
