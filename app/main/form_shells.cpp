#include "app/main/form_shells.h"

TDimEditDlg::TDimEditDlg(QWidget* parent) : QDialog(parent) { setObjectName(QStringLiteral("DimEditDlg")); }
TTraceDlg::TTraceDlg(QWidget* parent) : QDialog(parent) { setObjectName(QStringLiteral("TraceDlg")); }
TTtTextDlg::TTtTextDlg(QWidget* parent) : QDialog(parent) { setObjectName(QStringLiteral("TtTextDlg")); }
TVectorFontDlg::TVectorFontDlg(QWidget* parent) : QDialog(parent) { setObjectName(QStringLiteral("VectorFontDlg")); }
TPrintForm::TPrintForm(QWidget* parent) : QDialog(parent) { setObjectName(QStringLiteral("PrintForm")); }
TPageDlg::TPageDlg(QWidget* parent) : QDialog(parent) { setObjectName(QStringLiteral("PageDlg")); }
TNcForm::TNcForm(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("NcForm"));
  setWindowTitle(QStringLiteral("NC"));
}
TInsertNcForm::TInsertNcForm(QWidget* parent) : QDialog(parent) { setObjectName(QStringLiteral("InsertNcForm")); }
