/*
 * Fills a dialog from the drawing's current page and writes the checked fields back to it.
 * Construction builds the widgets and then gives them their texts; each time the program shows the
 * dialog, the fields are loaded from the page again, so edits that were cancelled do not come
 * back. Confirming gathers the typed values in local variables first and changes the page only
 * when they have passed, then marks the drawing modified, closes and redraws. The proposal for the
 * dimension scale and the listing of frame files are free functions that work without the dialog.
 */
#include "app/print/page_dlg.h"
#include "platform/ui/button_texts.h"

#include "platform/text/language_texts.h"
#include "app/controls/number_text.h"
#include "app/controls/typed_combo_box.h"
#include "app/settings/config_dlg.h"
#include "app/settings/field_refusal.h"
#include "core/model/drawing.h"
#include "core/window/draw_form.h"
#include "platform/text/cp932_qt.h"
#include "platform/text/path_text.h"
#include "platform/ui/refusals.h"
#include "platform/ui/ui_services.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>
#include <cmath>

namespace jv {

namespace {

QString Text(int id) { return QStringFromCp932(ProgramTexts().TextById(id)); }

constexpr int kAutoText = 0x219;  // "自動", as the automatic colour is named

// Up to 15 significant digits, no trailing zeros.
QString General(double v) { return QString::number(v, 'g', 15); }

// The button ids are the item indexes, which FormShow and OkBtnClick turn into page values, so the
// order of the items matters. The group comes back through the reference and is a child of the
// box, which deletes it.
QGroupBox* RadioGroup(QWidget* parent, const char* name, QButtonGroup*& group, const QStringList& items) {
  auto* box = new QGroupBox(parent);
  box->setObjectName(QString::fromLatin1(name));
  auto* layout = new QHBoxLayout(box);  // two columns
  group = new QButtonGroup(box);
  for (int i = 0; i < items.size(); ++i) {
    auto* b = new QRadioButton(items[i], box);
    group->addButton(b, i);
    layout->addWidget(b);
  }
  return box;
}

// Selects item i, or none when i is outside the group.
void SelectItem(QButtonGroup* group, int i) {
  // An exclusive group refuses to uncheck its checked button, so without this an index outside the
  // group would leave the old choice standing.
  group->setExclusive(false);
  for (QAbstractButton* b : group->buttons()) b->setChecked(group->id(b) == i);
  group->setExclusive(true);
}

// The items are suggestions: FormShow puts the page's own value in with setEditText, whether or
// not the list holds it.
QComboBox* EditableCombo(QWidget* parent, const char* name, const QStringList& items) {
  auto* c = new QComboBox(parent);
  c->setObjectName(QString::fromLatin1(name));
  KeepTypedText(c);
  c->addItems(items);
  return c;
}

}  // namespace

std::optional<double> FieldNumber(const QString& text) { return FieldReal(text); }

std::optional<QString> AutoDimensionScale(const QString& drawingScale) {
  const double n = FieldNumber(drawingScale).value_or(1.0);
  // The lower bound also keeps zero and negative scales out of the division. The limits give
  // proposals of about 100000 and 0.0001, both within what the dimension scale field takes.
  if (n < 0.00001 || n > 10000) return std::nullopt;
  // Cut toward zero to 5 decimals, then shown with at most 5 decimals.
  const double d = std::trunc(1 / n * 100000) * 0.00001;
  // A scale of 0.33333 gives 3.00003, where the point, four zeros and one more digit are erased to
  // leave 3. A scale of 0.66666 gives 1.50001, which has no four zeros after the point and stays.
  std::string text = FormatDecimals(d, 5);
  // A tiny remainder such as 3.00003 (from 0.33333) reads as the whole number.
  if (const size_t at = text.find(".0000"); at != std::string::npos) text.erase(at, 6);
  return QString::fromStdString(text);
}

std::vector<QString> FrameFileNames(const std::filesystem::path& folder) {
  std::vector<QString> names;
  std::error_code ec;
  // The error code forms do not throw, so a folder that is missing or unreadable gives an empty
  // list. A failed file type test skips that entry without ending the walk, because increment sets
  // ec anew before the condition reads it.
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    // Read as the drawing will store it: a name of CP932 bytes is that name.
    const QString name = QStringFromPath(it->path().filename().string());
    if (name.endsWith(QStringLiteral(".jvw"), Qt::CaseInsensitive) && it->is_regular_file(ec)) names.push_back(name);
  }
  // Directory order is unspecified. QString compares by character code, so ASCII capitals come
  // before small letters.
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace jv

using namespace jv;

TPageDlg::TPageDlg(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("PageDlg"));
  auto* grid = new QGridLayout(this);
  PaperSizeRadio = RadioGroup(this, "PaperSizeRadio", PaperSizeGroup, {QStringLiteral("A3"), QStringLiteral("A4")});
  // Id 0 is landscape and id 1 portrait, as the print form reads Orientation; the labels come from
  // FormCreate.
  PaperDirctionRadio = RadioGroup(this, "PaperDirctionRadio", PaperDirctionGroup, {QString(), QString()});
  grid->addWidget(PaperSizeRadio, 0, 0, 1, 3);
  grid->addWidget(PaperDirctionRadio, 1, 0, 1, 3);

  Label3 = new QLabel(this);
  WakuNameCombo = EditableCombo(this, "WakuNameCombo", {});
  grid->addWidget(Label3, 2, 0);
  grid->addWidget(WakuNameCombo, 2, 1, 1, 2);
  WakuXLabel = new QLabel(this);
  WakuX = new QLineEdit(this);
  WakuX->setObjectName(QStringLiteral("WakuX"));
  WakuYLabel = new QLabel(this);
  WakuY = new QLineEdit(this);
  WakuY->setObjectName(QStringLiteral("WakuY"));
  grid->addWidget(WakuXLabel, 3, 0);
  grid->addWidget(WakuX, 3, 1, 1, 2);
  grid->addWidget(WakuYLabel, 4, 0);
  grid->addWidget(WakuY, 4, 1, 1, 2);

  Label1 = new QLabel(this);
  DrawScaleCombo = EditableCombo(this, "DrawScaleCombo",
                                 {"0.01", "0.025", "0.05", "0.1", "0.2", "0.25", "0.33333", "0.5", "0.75", "1.0", "2.0",
                                  "3.0", "5.0", "10.0", "20.0", "50.0"});
  Label2 = new QLabel(this);
  DimScaleCombo = EditableCombo(this, "DimScaleCombo",
                                {"20.0", "10.0", "5.0", "4.0", "3.0", "2.0", "1.0", "0.66666", "0.5", "0.2", "0.1",
                                 "0.05", "0.01"});
  DimScaleCalcButton = new QPushButton(this);
  DimScaleCalcButton->setObjectName(QStringLiteral("DimScaleCalcButton"));
  // Push buttons in a dialog are auto-default; with that off, Enter still goes to OK while this
  // button has the focus.
  DimScaleCalcButton->setAutoDefault(false);
  grid->addWidget(Label1, 5, 0);
  grid->addWidget(DrawScaleCombo, 5, 1, 1, 2);
  grid->addWidget(Label2, 6, 0);
  grid->addWidget(DimScaleCombo, 6, 1);
  grid->addWidget(DimScaleCalcButton, 6, 2);

  OkBtn = new QPushButton(jv::OkButtonText(), this);
  OkBtn->setObjectName(QStringLiteral("OkBtn"));
  OkBtn->setDefault(true);
  CancelBtn = new QPushButton(jv::CancelButtonText(), this);
  CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
  CancelBtn->setAutoDefault(false);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(OkBtn);
  buttons->addWidget(CancelBtn);
  grid->addLayout(buttons, 7, 0, 1, 3);

  connect(DimScaleCalcButton, &QPushButton::clicked, this, [this] { DimScaleCalcButtonClick(); });
  connect(OkBtn, &QPushButton::clicked, this, [this] { OkBtnClick(); });
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
  // This writes into the widgets and radio buttons made above, so it has to come last.
  FormCreate();
}

void TPageDlg::FormCreate() {
  setWindowTitle(Text(0x103));
  PaperSizeRadio->setTitle(Text(0x740));
  PaperDirctionRadio->setTitle(Text(0x741));
  PaperDirctionGroup->button(0)->setText(Text(0x742));
  PaperDirctionGroup->button(1)->setText(Text(0x743));
  Label3->setText(Text(0x744));
  WakuXLabel->setText(Text(0x745));
  WakuYLabel->setText(Text(0x746));
  Label1->setText(Text(0x747));
  Label2->setText(Text(0x748));
  DimScaleCalcButton->setText(Text(kAutoText));
}

// The result is null when neither a target nor the main form is set, and callers must test for it.
jv::Drawing* TPageDlg::Drawing() const {
  if (Target) return Target;
  return DrawForm ? &DrawForm->drawing : nullptr;
}

void TPageDlg::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Spontaneous show events come from the window system, for example when a minimized window is
  // restored. Loading the page then would wipe out what the user has typed.
  if (!event->spontaneous()) FormShow();
}

bool TPageDlg::FormKeyDown(int key) {
  if (key != Qt::Key_F5) return false;
  reject();
  return true;
}

void TPageDlg::keyPressEvent(QKeyEvent* event) {
  // Other keys go on to QDialog, which handles Escape and Enter.
  if (!FormKeyDown(event->key())) QDialog::keyPressEvent(event);
}

void TPageDlg::FormShow() {
  WakuNameCombo->clear();
  std::filesystem::path folder;
  if (FrameFolder)
    folder = *FrameFolder;
  else if (ConfigDlg)
    folder = ConfigDlg->TitleFolder;
  if (!folder.empty())
    for (const QString& name : FrameFileNames(folder)) WakuNameCombo->addItem(name);
  jv::Drawing* d = Drawing();
  // Without a current page the fields keep what they held, and OkBtnClick makes the same test
  // before storing.
  if (!d || d->CurrentPage < 0 || size_t(d->CurrentPage) >= d->Pages.size()) return;
  const jv::tgPage& page = d->Pages[size_t(d->CurrentPage)];
  // Codes 3 and 4 select items 0 and 1. Codes 0 to 2 give -3 to -1, which match no button, so
  // nothing is checked.
  SelectItem(PaperSizeGroup, page.PaperCode - 3);
  SelectItem(PaperDirctionGroup, page.Orientation);
  // Set after the list is filled, because adding the first item to an empty combo box can make it
  // current and replace the text.
  WakuNameCombo->setEditText(QStringFromCp932(page.FrameFile));
  WakuX->setText(General(page.OriginX));
  WakuY->setText(General(page.OriginY));
  DrawScaleCombo->setEditText(General(page.PageScale));
  DimScaleCombo->setEditText(General(page.SizeFactor));
}

void TPageDlg::DimScaleCalcButtonClick() {
  // Works from the text as typed, so the proposal follows a scale that is not yet confirmed. The
  // page itself changes only in OkBtnClick.
  const std::optional<QString> text = AutoDimensionScale(DrawScaleCombo->currentText());
  if (!text) {
    Ui().Beep();
    Ui().MessageBox(ProgramTexts().TextById(0x749), ProgramTexts().TextById(0x300), MessageIcon::Information,
                    MessageButtons::Ok);
    return;
  }
  DimScaleCombo->setEditText(*text);
}

void TPageDlg::OkBtnClick() {
  jv::Drawing* d = Drawing();
  if (!d || d->CurrentPage < 0 || size_t(d->CurrentPage) >= d->Pages.size()) {
    // With no page to store into, the dialog just closes, without marking the drawing modified or
    // redrawing.
    accept();
    return;
  }
  // Every field is read before anything is stored: a bad one keeps the
  // dialog open, focused on that field with its text selected, and the
  // page as it was.
  const std::optional<std::string> frame = Cp932FromQString(WakuNameCombo->currentText());
  if (!frame) {
    ShowField(WakuNameCombo);
    return SayNotInCp932(WakuNameCombo->currentText());  // the drawing's texts cannot hold it
  }
  if (!NameFitsDrawing(*frame)) return ShowField(WakuNameCombo);
  struct Field {
    QWidget* widget;
    RealRange range;
    double value = 0;
  };
  using namespace page_range;
  // The positions tie each entry to the page member that takes its value further down, and they
  // are also the order of checking.
  Field numbers[4] = {{WakuX, {-kOriginLimit, kOriginLimit, 0}},
                      {WakuY, {-kOriginLimit, kOriginLimit, 0}},
                      {DrawScaleCombo, {kScaleLeast, kDrawingScaleMost, 1}},
                      {DimScaleCombo, {kScaleLeast, kDimensionScaleMost, 1}}};
  for (Field& f : numbers) {
    const std::optional<double> v = RealFieldIn(f.widget, f.range);
    // The first refused field ends the pass, so one press of OK reports one number at most.
    if (!v) return;
    f.value = *v;
  }
  jv::tgPage& page = d->Pages[size_t(d->CurrentPage)];
  // An A0 to A2 page whose paper item nobody chose keeps its paper.
  if (const int size = PaperSizeGroup->checkedId(); size >= 0) page.PaperCode = uint8_t(size + 3);
  // An orientation other than 0 or 1 checks no button either; checkedId is then -1 and the page
  // keeps its value.
  if (const int o = PaperDirctionGroup->checkedId(); o >= 0) page.Orientation = uint8_t(o);
  page.FrameFile = *frame;
  page.OriginX = numbers[0].value;
  page.OriginY = numbers[1].value;
  page.PageScale = numbers[2].value;
  page.SizeFactor = numbers[3].value;
  // Set on each confirmed pass, even when the values are the same as before.
  d->Modified = true;
  accept();
  if (Redraw)
    Redraw();
  else if (DrawForm)
    DrawForm->RedrawAll(false);
}
