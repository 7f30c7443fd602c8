#include "import/panel/cad_panel.h"

#include <QMenu>

TCADPanel::TCADPanel(QWidget* owner) : QWidget(owner) {
  SetDimScale(1.0);
  PopupMenu = new QMenu(this);
  QAction* autoScale = PopupMenu->addAction(QStringLiteral("AutoScale(&A)"));
  autoScale->setObjectName(QStringLiteral("PopUpMenuItem0"));
  connect(autoScale, &QAction::triggered, this, [this] { AutoScaleToPaint(); });
  setContextMenuPolicy(Qt::CustomContextMenu);
  connect(this, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { PopupMenu->popup(mapToGlobal(at)); });
}

TCADPanel::~TCADPanel() = default;

void TCADPanel::SetFont(const QFont& font) { TTFont = font; }

void TCADPanel::SetSplinePrecision(int value) {
  if (value >= 1 && value <= 10) precision_ = value;
}

void TCADPanel::SetInterval(int value) {
  if (value >= 50 && value <= 150) interval_ = value;
}

void TCADPanel::SetXFac(int value) {
  if (value >= 50 && value <= 150) xFac_ = value;
}

void TCADPanel::SetYFac(int value) {
  if (value >= 50 && value <= 150) yFac_ = value;
}

namespace {
bool NotReadableYet(const char* format, std::string& error) {
  error = std::string(format) + ": this format cannot be read yet";
  return false;
}
}  // namespace

bool TCADPanel::ReadDXF(const std::string&, std::string& error) { return NotReadableYet("DXF", error); }

bool TCADPanel::ReadJWW(const std::string&, std::string& error) { return NotReadableYet("JWW", error); }
