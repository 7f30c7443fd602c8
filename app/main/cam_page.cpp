// The CAM page's handlers: parameter confirmation, the stage grid and the
// machining end that turns the stages into the NC program.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QDrag>
#include <QDropEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "platform/ui/error_boxes.h"
#include "app/main/cam_page.h"
#include "app/main/main_form.h"
#include "app/main/typed_input.h"
#include "app/resources/pictograms.h"
#include "app/settings/field_refusal.h"
#include "core/machining/cam_state.h"
#include "cam/ncview/insert_nc_form.h"
#include "core/machining/stage_list.h"
#include "core/model/undo_history.h"
#include "core/window/draw_form.h"
#include "core/window/input_state.h"
#include "platform/text/cp932.h"
#include "platform/text/cp932_qt.h"
#include "platform/text/language_texts.h"
#include "platform/ui/button_texts.h"
#include "platform/ui/cp932_plain_text.h"
#include "platform/ui/refusals.h"
#include "platform/ui/ui_services.h"

namespace {

const char kSystemCaption[] = " Halvorin System Message";
// A listed row names no stage of the list, or one another row names; the
// row's number follows.
constexpr int kStageRowNamesNoStage = 0xB30C;
// Refused drops on the stage list and a delete with no stage listed.
constexpr int kDropFromElsewhere = 0xB30D;
constexpr int kDropOnItsOwnRow = 0xB30E;
constexpr int kDropPastTheRows = 0xB30F;  // the rows follow
constexpr int kNoStageToDelete = 0xB310;
// The program ends while stages wait for machining end.
constexpr int kStagesWaitingAtExit = 0xB31E;

// The edit's number as typed, by the rule of every number field; an empty
// edit holds 0, as a numeric edit does. NaN when it holds no number,
// +-infinity for a number larger than a double holds.
double TypedValue(const QLineEdit* edit) {
  if (!edit) return 0;
  const std::string text = edit->text().toStdString();
  if (text.find_first_not_of(" \t") == std::string::npos) return 0;
  const jv::TypedNumber n = jv::ReadTypedNumber(text);
  return n.kind == jv::TypedNumber::Kind::None ? std::numeric_limits<double>::quiet_NaN() : n.value;
}

// The parameter edits in the order of jv::CamField.
std::array<QLineEdit*, jv::kCamFieldCount> CamEdits(const TMainForm& f) {
  return {f.EditDiameter, f.EditS, f.EditAZF, f.EditZF, f.EditF, f.EditIZ,
          f.EditR,        f.EditBZ, f.EditQ,  f.EditEZ, f.EditXY, f.EditFA};
}

jv::CamParameters TypedParameters(const TMainForm& f) {
  jv::CamParameters p;
  const auto edits = CamEdits(f);
  for (int k = 0; k < jv::kCamFieldCount; ++k) p.*jv::CamFieldMember(jv::CamField(k)) = TypedValue(edits[k]);
  return p;
}

// Shows the edit with its text chosen and says why it is refused, as every
// number field does: no number, or the range it takes.
void RefuseCamField(QLineEdit* edit, jv::CamField field, int textId) {
  const jv::CamFieldRange range = jv::CamFieldRangeOf(field);
  if (edit) jv::ShowField(edit);
  const std::string shown = edit ? jv::Cp932FromQString(edit->text()).value_or("") : std::string();
  if (textId == jv::kNotANumberText)
    jv::SayNotANumber(shown);
  else
    jv::SayOutOfRange({range.lo, range.hi, range.lo}, shown);
}

std::vector<std::string> LinesOfMemo(const QPlainTextEdit* memo) {
  return memo ? jv::Cp932Lines(*memo) : std::vector<std::string>();
}

int StageRows(const QTableWidget* grid) { return TagOf(grid); }

// The stage index a row names, or -1 when the row names no stage.
int StageOfRow(const QTableWidget* grid, int row) {
  if (row < 0 || row >= grid->rowCount()) return -1;
  const QTableWidgetItem* item = grid->item(row, 0);
  if (!item) return -1;
  bool ok = false;
  const int index = item->text().toInt(&ok);
  if (!ok || index < 0 || index >= static_cast<int>(jv::Cam().Stages.size())) return -1;
  return index;
}

QString CellText(const QTableWidget* grid, int row, int column) {
  const QTableWidgetItem* item = grid->item(row, column);
  return item ? item->text() : QString();
}

// Cells the user cannot edit: column 0 names the stage the row writes.
void SetCell(QTableWidget* grid, int row, int column, const QString& text) {
  auto* item = new QTableWidgetItem(text);
  item->setFlags(item->flags() & ~Qt::ItemIsEditable);
  grid->setItem(row, column, item);
}

void RedrawDrawing() {
  if (DrawForm) DrawForm->RedrawAll(false);
}

// The items of the two drop-down buttons: object name, caption, Tag.
struct DropDownItem {
  const char* name;
  const char* caption;
  int tag;
};
constexpr DropDownItem kCycleItems[] = {
    {"NON1", "G81E", 0}, {"G73", "G73", 73}, {"G811", "G81", 81}, {"G841", "G83", 83}, {"G842", "G84", 84}};
constexpr DropDownItem kOilItems[] = {{"OilNonItem", "Non", 0}, {"OilM07Item", "M07", 7}, {"OilM08Item", "M08", 8}};

template <size_t N>
QToolButton* MakeDropDown(TMainForm* form, const char* name, const DropDownItem (&items)[N], int initial,
                          void (TMainForm::*handler)(QAction*)) {
  auto* button = form->findChild<QToolButton*>(QString::fromLatin1(name));
  if (!button) return nullptr;
  auto* menu = new QMenu(button);
  for (const DropDownItem& item : items) {
    // The items are told apart by their captions; they wear their button's picture.
    QAction* a = menu->addAction(button->icon(), QString::fromLatin1(item.caption));
    a->setObjectName(QString::fromLatin1(item.name));
    SetTag(a, item.tag);
    QObject::connect(a, &QAction::triggered, form, [form, a, handler] { (form->*handler)(a); });
    if (item.tag == initial) {
      button->setText(a->text());
      SetTag(button, item.tag);
    }
  }
  button->setCheckable(false);
  button->setMenu(menu);
  button->setPopupMode(QToolButton::InstantPopup);
  button->setToolButtonStyle(Qt::ToolButtonTextOnly);
  button->setMinimumWidth(button->height() + 14);
  return button;
}

// The picture beside the parameters: drilling or milling.
void ShowMillInfo(QLabel* image, const char* picture) {
  if (!image || image->property("picture").toString() == QLatin1String(picture)) return;
  image->setPixmap(jv::PictogramPixmap(picture, 0, 96));  // 96 x 72
  image->setProperty("picture", QString::fromLatin1(picture));
}

// The MIME type of a stage-grid row in a drag (the row number as text).
const char kStageRowType[] = "application/x-jorvak-stage-row";

// The mouse side of the stage grid's row drag: a Shift-press in column 0
// arms it, a move of one pixel starts it, and whatever is dragged over the
// grid goes to the window's drag-over and drop handlers.
class StageGridDrag : public QObject {
 public:
  // The grid is kept: the window may be half gone when the last events of
  // its grid arrive.
  explicit StageGridDrag(TMainForm* form) : QObject(form), form_(form), grid_(form->MillGrid) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    QTableWidget* grid = grid_;
    switch (event->type()) {
      case QEvent::MouseButtonPress: {
        auto* e = static_cast<QMouseEvent*>(event);
        form_->GridDragPending = false;
        press_ = e->position().toPoint();
        const int row = grid->rowAt(press_.y());
        if (e->button() == Qt::LeftButton && (e->modifiers() & Qt::ShiftModifier) && row >= 0 &&
            grid->columnAt(press_.x()) == 0)
          form_->MillGridClick(row, 0, true);
        return false;
      }
      case QEvent::MouseMove: {
        auto* e = static_cast<QMouseEvent*>(event);
        if (!form_->GridDragPending || !(e->buttons() & Qt::LeftButton) ||
            (e->position().toPoint() - press_).manhattanLength() < 1)
          return false;
        form_->GridDragPending = false;
        auto* drag = new QDrag(grid);
        auto* data = new QMimeData;
        data->setData(QString::fromLatin1(kStageRowType), QByteArray::number(form_->DragSourceRow));
        drag->setMimeData(data);
        drag->exec(Qt::MoveAction);
        return true;
      }
      case QEvent::MouseButtonRelease:
        form_->GridDragPending = false;
        return false;
      case QEvent::DragEnter:
      case QEvent::DragMove: {
        auto* e = static_cast<QDragMoveEvent*>(event);
        if (form_->MillGridDragOver(e->source())) e->acceptProposedAction();
        return true;
      }
      case QEvent::Drop: {
        // Handled once the drag has ended: the drag takes the mouse until
        // then, so a refusal's box could not be answered with it.
        auto* e = static_cast<QDropEvent*>(event);
        const QPointer<QObject> source = e->source();  // a source gone meanwhile is none of the list's
        const int row = grid->rowAt(e->position().toPoint().y());
        e->acceptProposedAction();
        QTimer::singleShot(0, form_, [form = form_, source, row] { form->MillGridDragDrop(source.data(), row); });
        return true;
      }
      default:
        return false;
    }
  }

 private:
  TMainForm* form_;
  QTableWidget* grid_;
  QPoint press_;
};

}  // namespace

void TMainForm::ConnectCamPage() {
  MillGrid->setColumnCount(2);
  MillGrid->setRowCount(1);
  SetTag(MillGrid, 0);
  // Rows are reordered by dragging and deleted with their button; a key
  // typed into a cell would change which stage a row writes.
  MillGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // The NC text lists go into programs and the settings file as CP932.
  for (QPlainTextEdit* memo : {Header, ToolHeader, ToolFooter, Footer})
    if (memo) jv::KeepNcTextToCp932(*memo);
  // Column 0 is the drag's (on the press); the click of column 1 comes here.
  connect(MillGrid, &QTableWidget::cellClicked, this, [this](int row, int column) {
    if (column != 0) MillGridClick(row, column, QApplication::keyboardModifiers() & Qt::ShiftModifier);
  });
  ConnectStageGridDrag();
  auto* panel = findChild<QWidget*>(QStringLiteral("NclParmPanel"));
  auto* parameters = findChild<QWidget*>(QStringLiteral("CamParameters"));
  if (panel && panel->layout() && parameters) {
    // Below the scrolled parameters, in sight at every window size.
    auto* ok = new QPushButton(jv::OkButtonText(), panel);
    ok->setObjectName(QStringLiteral("SetCamButton"));
    panel->layout()->addWidget(ok);
    connect(ok, &QPushButton::clicked, this, &TMainForm::SetCamButtonClick);
    MillInfoImage = new QLabel(parameters);
    MillInfoImage->setObjectName(QStringLiteral("MillInfoImage"));
    MillInfoImage->setAlignment(Qt::AlignCenter);
    MillInfoImage->setMinimumHeight(72);  // the pictures' height: the edits do not jump
    // Below the parameter edits.
    if (auto* column = qobject_cast<QBoxLayout*>(parameters->layout())) column->insertWidget(2, MillInfoImage);
  }
  CyclelButton = MakeDropDown(this, "CyclelButton", kCycleItems, 81, &TMainForm::G73Click);
  OilButton = MakeDropDown(this, "OilButton", kOilItems, 8, &TMainForm::OilM08ItemClick);
  // The machining buttons set the edits their command needs before it starts.
  for (const char* name : {"HoleButton", "AutoHoleButton", "ConterButton", "OpenConterButton", "LineCutButton",
                           "MouseMillButton", "PockButton", "ZigzagButton", "IslandButton", "MountButton"}) {
    auto* b = findChild<QToolButton*>(QString::fromLatin1(name));
    if (!b) continue;
    disconnect(b, &QToolButton::clicked, this, nullptr);
    connect(b, &QToolButton::clicked, this, [this, b] {
      SetMachiningEdits(TagOf(b));
      AcCommandExecute(b);
    });
  }
  LabelX = findChild<QLabel*>(QStringLiteral("ToolPosXLabel"));
  LabelY = findChild<QLabel*>(QStringLiteral("ToolPosYLabel"));
  LabelZ = findChild<QLabel*>(QStringLiteral("ToolPosZLabel"));
  if (LabelX) LabelX->setText(QStringLiteral("X 0.0"));
  if (LabelY) LabelY->setText(QStringLiteral("Y 0.0"));
  if (LabelZ) LabelZ->setText(QStringLiteral("Z 0.0"));
  auto bind = [this](const char* name, void (TMainForm::*handler)()) {
    if (auto* b = findChild<QToolButton*>(QString::fromLatin1(name)))
      connect(b, &QToolButton::clicked, this, [this, handler] { (this->*handler)(); });
  };
  bind("ProcDelButton", &TMainForm::ProcDelButtonClick);
  bind("MillStopButton", &TMainForm::MillStopButtonClick);
  bind("NcNewButton", &TMainForm::NcNewButtonClick);
  bind("NcOpenButton", &TMainForm::NcOpenButtonClick);
  bind("NcSaveButton", &TMainForm::NcSaveButtonClick);
  bind("NcSaveAsButton", &TMainForm::NcSaveAsButtonClick);
  bind("SeqnNoButton", &TMainForm::SeqnNoButtonClick);
  bind("FinePathButton", &TMainForm::FinePathButtonClick);
  bind("InsCodeButton", &TMainForm::InsCodeButtonClick);
  bind("AutoHoleAreaCanButton", &TMainForm::AutoHoleAreaCanButtonClick);
  // The editor's undo takes no notice of its being read-only. With nothing
  // to take back, the buttons say so, as the drawing's undo and redo do.
  if (auto* b = findChild<QToolButton*>(QStringLiteral("NcUndoButton")))
    connect(b, &QToolButton::clicked, this, [this] {
      if (NcProgramHeld()) return;
      if (SynEdit->document()->isUndoAvailable()) return SynEdit->undo();
      jv::Ui().Beep();
      jv::Ui().Note(TextById(jv::kNothingToUndoText));
    });
  if (auto* b = findChild<QToolButton*>(QStringLiteral("NcRedoButton")))
    connect(b, &QToolButton::clicked, this, [this] {
      if (NcProgramHeld()) return;
      if (SynEdit->document()->isRedoAvailable()) return SynEdit->redo();
      jv::Ui().Beep();
      jv::Ui().Note(TextById(jv::kNothingToRedoText));
    });
  ConnectNcEditor();
}

void TMainForm::ConnectStageGridDrag() {
  auto* drag = new StageGridDrag(this);
  MillGrid->viewport()->installEventFilter(drag);
  MillGrid->setAcceptDrops(true);
  MillGrid->viewport()->setAcceptDrops(true);
}

void TMainForm::G73Click(QAction* item) {
  CyclelButton->setText(item->text());
  SetTag(CyclelButton, TagOf(item));
}

void TMainForm::OilM08ItemClick(QAction* item) {
  OilButton->setText(item->text());
  SetTag(OilButton, TagOf(item));
}

void TMainForm::FinePathButtonClick() { RedrawDrawing(); }

void TMainForm::AutoHoleAreaCanButtonClick() {
  if (jv::Ui().MessageBox(TextById(0xB03B), MessageCaption, jv::MessageIcon::Information,
                          jv::MessageButtons::YesNo) != jv::MessageResult::Yes)
    return;
  jv::Cam().AutoHoleArea = jv::HoleArea{};
  RedrawDrawing();
}

void TMainForm::InsCodeButtonClick() {
  if (!InsertNcForm || InsertNcForm->ShowModal() != TInsertNcForm::kOk) return;
  if (!DrawForm) return;
  const std::vector<std::string> lines = InsertNcForm->CodeLines();
  DrawForm->AddStage();
  for (const std::string& line : lines) DrawForm->AddStageLine(line);
  // The inserted stage starts and ends at the world origin; the tool
  // position stays where the last machining stage left it.
  DrawForm->AddStageRow(lines.empty() ? std::string() : lines.front(), 0, 0, 0, 0);
}

void TMainForm::AddStageRow(const std::string& caption, double startX, double startY, double endX, double endY) {
  const int stage = jv::CompleteStage(jv::Cam(), startX, startY, endX, endY);
  if (stage < 0) return;
  const int row = StageRows(MillGrid);
  SetTag(MillGrid, row + 1);
  MillGrid->setRowCount(row + 1);
  SetCell(MillGrid, row, 0, QString::number(stage));
  SetCell(MillGrid, row, 1, jv::QStringFromCp932(caption));
  MillGrid->setCurrentCell(row, 0);
}

void TMainForm::SetMachiningEdits(int commandNo) {
  const bool drilling = commandNo < jv::kFirstMillingCommand;
  ShowMillInfo(MillInfoImage, drilling ? "DrillImage" : "MillImage");
  // Milling buttons open the whole panel; the hole buttons set only the
  // edits the commands differ in. The edits open are those OK checks.
  const auto edits = CamEdits(*this);
  for (int k = 0; k < jv::kCamFieldCount; ++k) {
    const auto field = jv::CamField(k);
    const bool differs = field == jv::CamField::F || field == jv::CamField::BZ || field == jv::CamField::FA ||
                         field == jv::CamField::EZ || field == jv::CamField::XY;
    if (!drilling || differs) edits[k]->setEnabled(jv::CamFieldUsed(field, commandNo));
  }
}

jv::CamParameters TMainForm::ParameterValues() const {
  // OK has made sure of the edits the command reads; the others count 0
  // where they hold no number.
  jv::CamParameters p = TypedParameters(*this);
  for (int k = 0; k < jv::kCamFieldCount; ++k) {
    double& v = p.*jv::CamFieldMember(jv::CamField(k));
    if (!std::isfinite(v)) v = 0;
  }
  return p;
}

jv::CamPageValues TMainForm::CamPage() const {
  jv::CamPageValues v;
  v.Params = ParameterValues();
  if (FloatPoint) v.FloatPoint = FloatPoint->value();
  if (NcRoutCheck) v.ArcsByRadius = NcRoutCheck->isChecked();
  if (OilButton) {
    v.CoolantTag = TagOf(OilButton);
    v.CoolantCaption = jv::Cp932FromQString(OilButton->text()).value_or(std::string());
  }
  auto down = [this](const char* name) {
    const auto* b = findChild<const QToolButton*>(QString::fromLatin1(name));
    return b && b->isChecked();
  };
  // Left and line-in are the defaults: only the other buttons change them.
  v.ToLeftDown = !down("ToRightButton");
  if (down("MillArcInOutButton"))
    v.Approach = jv::ApproachKind::ArcInOut;
  else if (down("MillArcInButton"))
    v.Approach = jv::ApproachKind::ArcIn;
  v.ToolHeader = LinesOfMemo(ToolHeader);
  v.ToolFooter = LinesOfMemo(ToolFooter);
  return v;
}

int32_t TMainForm::DrillCycleTag() const { return CyclelButton ? TagOf(CyclelButton) : 81; }

void TMainForm::EnableCamParameters(bool enabled) {
  // The page's panel also carries the grid and the command buttons, so the
  // parameter edits alone stand for it: all of them open, then those the
  // running command does not use close again.
  for (QLineEdit* e : {EditDiameter, EditS, EditAZF, EditZF, EditF, EditIZ, EditR, EditBZ, EditQ, EditEZ, EditXY, EditFA})
    if (e) e->setEnabled(enabled);
  if (enabled) SetMachiningEdits(CommandNo);
}

void TMainForm::SetCamButtonClick() {
  const jv::CamRefusal refusal = jv::CamParametersRefusal(TypedParameters(*this), CommandNo);
  if (refusal.field)
    return RefuseCamField(CamEdits(*this)[static_cast<int>(*refusal.field)], *refusal.field, refusal.text);
  if (refusal.text) return jv::ShowErrorText(refusal.text);
  const jv::CamParameters typed = TypedParameters(*this);
  for (int k = 0; k < jv::kCamFieldCount; ++k) {
    const auto field = jv::CamField(k);
    if (jv::CamFieldUsed(field, CommandNo)) camTaken_.*jv::CamFieldMember(field) = typed.*jv::CamFieldMember(field);
  }
  EnableCamParameters(false);
  if (DrawForm) DrawForm->ExecuteCommand(jv::kEventCamParameters);
}

void TMainForm::MillGridClick(int row, int column, bool shift) {
  if (jv::Cam().Stages.empty()) return;
  if (column == 1) {
    const int stage = StageOfRow(MillGrid, row);
    if (stage < 0) return;
    if (DrawForm) {
      DrawForm->DrawAllStagePaths(stage);
      DrawForm->setFocus();
    }
    MillGrid->setCurrentCell(row, 0);
  } else if (column == 0 && shift) {
    DragSourceRow = row;
    GridDragPending = true;
  }
}

bool TMainForm::MillGridDragOver(const QObject*) { return true; }

void TMainForm::MillGridDragDrop(const QObject* source, int dropRow) {
  const int rowCount = MillGrid->rowCount();
  const bool fromRow = source == MillGrid && DragSourceRow >= 0 && DragSourceRow < rowCount;
  if (!fromRow || dropRow < 0 || dropRow >= rowCount || dropRow == DragSourceRow) {
    const int from = DragSourceRow;
    DragSourceRow = -1;
    if (!fromRow) return jv::SayRefused(kDropFromElsewhere, "", "");
    if (dropRow == from) return jv::SayRefused(kDropOnItsOwnRow, "", "");
    return jv::SayRefused(kDropPastTheRows, jv::RangeText(1, rowCount), "");
  }
  std::vector<std::pair<QString, QString>> rows;
  for (int r = 0; r < MillGrid->rowCount(); ++r) rows.emplace_back(CellText(MillGrid, r, 0), CellText(MillGrid, r, 1));
  jv::MoveRow(rows, DragSourceRow, dropRow);
  for (int r = 0; r < MillGrid->rowCount(); ++r) {
    SetCell(MillGrid, r, 0, rows[r].first);
    SetCell(MillGrid, r, 1, rows[r].second);
  }
  RedrawDrawing();
}

void TMainForm::ProcDelButtonClick() {
  int count = StageRows(MillGrid);
  if (count <= 0) return jv::SayRefused(kNoStageToDelete, "", "");
  const int row = std::max(0, MillGrid->currentRow());
  const std::string text = TextById(0xB302) + jv::Cp932FromQString(CellText(MillGrid, row, 0)).value_or("") +
                           TextById(0xB303);
  if (jv::Ui().MessageBox(text, MessageCaption, jv::MessageIcon::Question, jv::MessageButtons::YesNo) !=
      jv::MessageResult::Yes)
    return;
  for (int r = row; r + 1 < MillGrid->rowCount(); ++r) {
    SetCell(MillGrid, r, 0, CellText(MillGrid, r + 1, 0));
    SetCell(MillGrid, r, 1, CellText(MillGrid, r + 1, 1));
  }
  const int last = MillGrid->rowCount() - 1;
  SetCell(MillGrid, last, 0, QString());
  SetCell(MillGrid, last, 1, QString());
  --count;
  SetTag(MillGrid, count);
  jv::CamState& cam = jv::Cam();
  const int stage = count > 0 ? StageOfRow(MillGrid, count - 1) : -1;
  if (stage >= 0)
    cam.ToolPosition = {cam.Stages[stage].EndX, cam.Stages[stage].EndY};
  else
    cam.ToolPosition = cam.MachiningOrigin;
  MillGrid->setRowCount(std::max(1, count));
  RedrawDrawing();
}

void TMainForm::MillStopButtonClick() {
  if (NcProgramHeld()) return;
  if (jv::Cam().Stages.empty()) {
    jv::Ui().MessageBox(TextById(0xB300), kSystemCaption, jv::MessageIcon::Information, jv::MessageButtons::Ok);
    return;
  }
  if (jv::Ui().MessageBox(TextById(0xB301), kSystemCaption, jv::MessageIcon::Question,
                          jv::MessageButtons::OkCancel) == jv::MessageResult::Ok)
    AssembleProgram();
}

bool TMainForm::MayDropStages() {
  // The stages live in this run alone: no file holds them.
  if (StageRows(MillGrid) <= 0) return true;
  return jv::Ui().MessageBox(TextById(kStagesWaitingAtExit), kSystemCaption, jv::MessageIcon::Question,
                             jv::MessageButtons::OkCancel) == jv::MessageResult::Ok;
}

void TMainForm::AssembleProgram() {
  // The program is written into the editor, which a run is reading.
  if (NcProgramHeld()) return;
  jv::CamState& cam = jv::Cam();
  // Each listed row names a stage of its own. One that does not would leave
  // a stage out or write one twice: nothing is made and nothing emptied.
  const int rows = std::min(StageRows(MillGrid), MillGrid->rowCount());
  std::vector<std::vector<std::string>> stages;
  std::vector<bool> listed(cam.Stages.size(), false);
  for (int r = 0; r < rows; ++r) {
    const int stage = StageOfRow(MillGrid, r);
    if (stage < 0 || listed[stage]) {
      jv::ShowErrorMessage(TextById(kStageRowNamesNoStage) + std::to_string(r + 1));
      return;
    }
    listed[stage] = true;
    stages.push_back(cam.Stages[stage].Lines);
  }
  // The editor's unsaved program (typed, or made by the last machining end)
  // gives way only when the user says; the stages stay listed otherwise.
  if (!MayDropNcProgram()) return;
  const std::vector<std::string> lines = jv::AssembleNcLines(LinesOfMemo(Header), stages, LinesOfMemo(Footer));
  jv::SetCp932Lines(*SynEdit, lines);
  // A program made here is saved nowhere yet, and under no name: Save asks
  // before it takes the place of a file.
  SynEdit->document()->setModified(true);
  MakeNcProgramUntitled();
  MillGrid->clearContents();
  MillGrid->setRowCount(1);
  SetTag(MillGrid, 0);
  cam.Stages.clear();
  cam.Holes.clear();
  MainTab->setCurrentIndex(2);
}

void TMainForm::ShowToolPosition(double x, double y, double z) {
  if (LabelX) LabelX->setText(QStringLiteral("X") + QString::fromStdString(jv::GeneralNumber(x)));
  if (LabelY) LabelY->setText(QStringLiteral("Y") + QString::fromStdString(jv::GeneralNumber(y)));
  if (LabelZ) LabelZ->setText(QStringLiteral("Z") + QString::fromStdString(jv::GeneralNumber(z)));
}
