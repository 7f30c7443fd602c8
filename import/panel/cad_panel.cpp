#include "import/panel/cad_panel.h"

#include <QMenu>

#include <string>

#include "import/panel/jww_import.h"
#include "import/panel/panel_dxf_reader.h"
#include "platform/text/copies_cut_text.h"
#include "platform/text/cp932.h"
#include "platform/text/language_texts.h"
#include "platform/text/read_text_ids.h"

namespace {
constexpr int kJwwDamaged = 0x031D;

// The lines that say the copies of blocks stopped at their bound, after a
// line break, in UTF-8 as the read's error; nothing while they did not.
std::string CopiesCutLines(const TPanelStore& panel) {
  if (!panel.Copies.Budget.Cut()) return {};
  return "\n" + jv::Utf8FromCp932(jv::CopiesCutText(panel.Copies.Block, panel.Copies.Line));
}
}  // namespace

TCADPanel::TCADPanel(QWidget* owner) : QWidget(owner) {
  SetDimScale(1.0);
  PopupMenu = new QMenu(this);
  QAction* autoScale = PopupMenu->addAction(QStringLiteral("AutoScale(&A)"));
  autoScale->setObjectName(QStringLiteral("PopUpMenuItem0"));
  connect(autoScale, &QAction::triggered, this, [this] { AutoScaleToPaint(); });
  setContextMenuPolicy(Qt::CustomContextMenu);
  connect(this, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { PopupMenu->popup(mapToGlobal(at)); });
  SetClientSize(width(), height(), kBevelWidth);
  setMouseTracking(true);  // the position hint follows every move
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

bool TCADPanel::ReadJWW(const std::string& fileName, std::string& error) {
  // JWW drawings carry no extents: a shift left by an earlier DXF read
  // must not move them.
  ExtMinX = ExtMinY = 0;
  JwwPaperSize = -1;
  error.clear();
  // A fresh drawing per read, so nothing of an earlier file is imported.
  TJwwDrawing drawing;
  JwwResult result = jwwCheck(fileName, drawing);
  if (result == JwwResult::Read) result = jwwRead(fileName, drawing);
  if (result == JwwResult::Refused) return false;  // not JWW: nothing added, nothing said
  // What was read before any damage is added. Records holding values no
  // drawing has are damage too, and the rest of the file is opened; the
  // error says how much came, and the bound on block copies when it was
  // met. The error is UTF-8, as the name.
  const int before = RecordLength();
  JwwImported imported;
  if (drawing.JWWHd.Version != 0) imported = ImportJww(*this, drawing);
  ReplacedCharacters += drawing.ReplacedCharacters;
  const bool damaged = result == JwwResult::Damaged || !LeftOut.empty();
  LeftOut.clear();  // said with the damage
  if (!damaged && !imported.copiesCut) return true;
  error = fileName;
  if (damaged)
    error += "\n" + jv::Utf8FromCp932(
                        jv::ProgramTexts().TextById(RecordLength() > before ? jv::read_text::kDamagedPart : kJwwDamaged));
  if (imported.copiesCut) error += CopiesCutLines(*this);
  return false;
}

bool TCADPanel::ReadDXF(const std::string& fileName, std::string& error) {
  error = ReadPanelDxfFile(*this, fileName);
  // The bound on block copies is said in the user's language, with the
  // file, after what the reader said of damage.
  if (const std::string copies = CopiesCutLines(*this); !copies.empty())
    error += (error.empty() ? "" : "\n") + fileName + copies;
  return error.empty();
}
