#include "app/main/form_shells.h"

TTtTextDlg::TTtTextDlg(QWidget* parent) : QDialog(parent) { setObjectName(QStringLiteral("TtTextDlg")); }
TVectorFontDlg::TVectorFontDlg(QWidget* parent) : QDialog(parent) { setObjectName(QStringLiteral("VectorFontDlg")); }
