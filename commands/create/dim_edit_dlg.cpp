/*
 * Puts the texts, arrowheads and slant of one dimension into widgets, lets them be changed there,
 * and hands the result back in one piece when OK is pressed. ShowDimensionEditDialog sets the
 * window before exec, since showing the dialog runs FormShow, which reads that window's picked
 * element and fills the controls. The mark buttons rewrite only the text field, through
 * ChangeDimText, so the drawing stays as it was until OkBtnClick. The element is remembered by its
 * index between the two, and that index is tested again before the write. Program texts and
 * dimension texts are CP932 and are converted on the way into and out of the Qt widgets.
 */
#include "commands/create/dim_edit_dlg.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QPixmap>
#include <QSignalBlocker>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>
#include <cmath>
#include <memory>
#include <numbers>
#include <optional>

#include "geometry/base/file_numbers.h"
#include "platform/text/language_texts.h"
#include "commands/create/dimension_edit.h"
#include "core/display/draw_context.h"
#include "core/window/draw_form.h"
#include "platform/text/cp932_qt.h"
#include "platform/ui/button_texts.h"
#include "platform/ui/cp932_typed_text.h"
#include "platform/ui/number_spin_box.h"
#include "platform/ui/refusals.h"
#include "platform/ui/ui_services.h"

namespace {

constexpr int kNoAngleToConvertText = 0x609;

QString Text(int id) { return jv::QStringFromCp932(jv::ProgramTexts().TextById(id)); }

// The picture of an arrowhead kind (menu position 0-7) pointing left or right.
QIcon ArrowPicture(int kind, bool left) {
  QPixmap pm(32, 16);
  pm.fill(Qt::white);
  QPainter p(&pm);
  p.setPen(Qt::black);
  // The picture is drawn pointing left throughout; for the right one x becomes 31 - x, so the tip
  // at 2 lands on 29 and the far end of the shaft at 30 lands on 1.
  if (!left) p.setTransform(QTransform(-1, 0, 0, 1, 31, 0));
  const QPointF tip(2, 8);
  // The shaft goes first, so that the white-filled heads below cover the part of it that runs
  // through them. Kind 0 has no case of its own and stays a bare shaft.
  p.drawLine(QPointF(2, 8), QPointF(30, 8));
  const QPolygonF head({tip, QPointF(12, 4), QPointF(12, 12)});
  switch (kind) {
    case 1: p.drawLine(tip, QPointF(12, 4)); p.drawLine(tip, QPointF(12, 12)); break;
    case 2: p.setBrush(Qt::white); p.drawPolygon(head); break;
    case 3: p.setBrush(Qt::black); p.drawPolygon(head); break;
    case 4: p.setBrush(Qt::white); p.drawEllipse(tip, 3, 3); break;
    case 5: p.setBrush(Qt::black); p.drawEllipse(tip, 3, 3); break;
    case 6: p.drawLine(QPointF(0, 13), QPointF(6, 3)); break;
    case 7: p.setBrush(Qt::white); p.drawPolygon(QPolygonF({tip, QPointF(8, 2), QPointF(8, 14)})); break;
    default: break;
  }
  return QIcon(pm);
}

// The items carry pictures and no text, so an arrow is known by its position alone: FormShow sets
// the arrow kind as the index and OkBtnClick reads the index back as the kind. The order of the
// pictures must therefore stay that of the kinds.
void FillArrowCombo(QComboBox* box, bool left) {
  for (int i = 0; i < 8; ++i) box->addItem(ArrowPicture(i, left), QString());
  box->setIconSize(QSize(32, 16));
  box->setEditable(false);
}

// Must run after the edit has been enabled or disabled. The normal colour is taken from the
// application's palette, because the edit's own may still hold the grey of an earlier showing.
void ShadeEdit(QLineEdit* edit) {
  QPalette p = edit->palette();
  p.setColor(QPalette::Base, edit->isEnabled() ? QApplication::palette().color(QPalette::Base) : QColor(192, 192, 192));
  edit->setPalette(p);
}

// The edit's text in CP932, or nothing (after saying so) for a character
// CP932 cannot hold, which the edits make "?" as it is typed.
std::optional<std::string> EditText(const QLineEdit* edit) {
  std::optional<std::string> t = jv::Cp932FromQString(edit->text());
  if (!t) jv::SayNotInCp932(edit->text());
  return t;
}

}  // namespace

TDimEditDlg::TDimEditDlg(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("DimEditDlg"));
  // Hands the widget back as a plain QWidget, so each call casts it to the type just created; the
  // type in the cast and the one after `new` must be changed together.
  const auto named = [](QWidget* w, const char* name) {
    w->setObjectName(QLatin1String(name));
    return w;
  };
  DataLabel = static_cast<QLabel*>(named(new QLabel(this), "DataLabel"));
  DimTextLabel = static_cast<QLabel*>(named(new QLabel(this), "DimTextLabel"));
  DimText = static_cast<QLineEdit*>(named(new QLineEdit(this), "DimText"));
  HiLimitLabel = static_cast<QLabel*>(named(new QLabel(this), "HiLimitLabel"));
  HiLimit = static_cast<QLineEdit*>(named(new QLineEdit(this), "HiLimit"));
  LoLimitLabel = static_cast<QLabel*>(named(new QLabel(this), "LoLimitLabel"));
  LoLimit = static_cast<QLineEdit*>(named(new QLineEdit(this), "LoLimit"));
  for (QLineEdit* e : {DimText, HiLimit, LoLimit}) jv::KeepTypedTextToCp932(*e);
  Conv60Button = static_cast<QPushButton*>(named(new QPushButton(this), "Conv60Button"));
  const auto insertButton = [&](const char* name, const char* caption) {
    auto* b = static_cast<QPushButton*>(named(new QPushButton(QString::fromUtf8(caption), this), name));
    // A click on a mark button leaves the keyboard focus where it was, so typing in the text field
    // can go on after a mark is put in.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
  };
  OutAdd = insertButton("OutAdd", "(   )");
  PieAdd = insertButton("PieAdd", "φ");
  PCDAdd = insertButton("PCDAdd", "PCD");
  PulusMinusAdd = insertButton("PulusMinusAdd", "±");
  SankakuAdd = insertButton("SankakuAdd", "△");
  SikakuAdd = insertButton("SikakuAdd", "□");
  MulAdd = insertButton("MulAdd", "×");
  DoAdd = insertButton("DoAdd", "ﾟ");
  LeftArrowLabel = static_cast<QLabel*>(named(new QLabel(this), "LeftArrowLabel"));
  LeftArrowCombo = static_cast<QComboBox*>(named(new QComboBox(this), "LeftArrowCombo"));
  RightArrowLabel = static_cast<QLabel*>(named(new QLabel(this), "RightArrowLabel"));
  RightArrowCombo = static_cast<QComboBox*>(named(new QComboBox(this), "RightArrowCombo"));
  FillArrowCombo(LeftArrowCombo, true);
  FillArrowCombo(RightArrowCombo, false);
  SlantLabel = static_cast<QLabel*>(named(new QLabel(this), "SlantLabel"));
  SlantLevel = static_cast<QSpinBox*>(named(new jv::NumberSpinBox(this), "SlantLevel"));
  SlantLevel->setRange(-30, 30);
  SlantTrack = static_cast<QSlider*>(named(new QSlider(Qt::Horizontal, this), "SlantTrack"));
  // One step of the track is ten of the spinner (SlantTrackChange), so this range and the
  // spinner's -30 .. 30 belong together.
  SlantTrack->setRange(-3, 3);
  OkBtn = static_cast<QPushButton*>(named(new QPushButton(jv::OkButtonText(), this), "OkBtn"));
  OkBtn->setDefault(true);
  CancelBtn = static_cast<QPushButton*>(named(new QPushButton(jv::CancelButtonText(), this), "CancelBtn"));

  auto* grid = new QGridLayout;
  grid->addWidget(DataLabel, 0, 0, 1, 3);
  grid->addWidget(DimTextLabel, 1, 0);
  grid->addWidget(DimText, 1, 1);
  grid->addWidget(Conv60Button, 1, 2);
  grid->addWidget(HiLimitLabel, 2, 0);
  grid->addWidget(HiLimit, 2, 1);
  grid->addWidget(LoLimitLabel, 3, 0);
  grid->addWidget(LoLimit, 3, 1);
  auto* marks = new QHBoxLayout;
  for (QPushButton* b : {OutAdd, PieAdd, PCDAdd, PulusMinusAdd, SankakuAdd, SikakuAdd, MulAdd, DoAdd}) marks->addWidget(b);
  grid->addLayout(marks, 4, 0, 1, 3);
  grid->addWidget(LeftArrowLabel, 5, 0);
  grid->addWidget(LeftArrowCombo, 5, 1);
  grid->addWidget(RightArrowLabel, 6, 0);
  grid->addWidget(RightArrowCombo, 6, 1);
  grid->addWidget(SlantLabel, 7, 0);
  grid->addWidget(SlantLevel, 7, 1);
  grid->addWidget(SlantTrack, 8, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(OkBtn);
  buttons->addWidget(CancelBtn);
  auto* all = new QVBoxLayout(this);
  all->addLayout(grid);
  all->addLayout(buttons);
  // The layout holds the dialog at the size its contents ask for: the user cannot resize it, and
  // it follows when DataLabel gets a longer text.
  all->setSizeConstraint(QLayout::SetFixedSize);

  QFont f(QStringLiteral("IPAPGothic"));
  f.setBold(true);
  setFont(f);
  QPalette grey = DataLabel->palette();
  grey.setColor(QPalette::WindowText, Qt::gray);
  DataLabel->setPalette(grey);

  connect(OkBtn, &QPushButton::clicked, this, [this] { OkBtnClick(); });
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
  connect(Conv60Button, &QPushButton::clicked, this, [this] { Conv60ButtonClick(); });
  connect(OutAdd, &QPushButton::clicked, this, [this] { OutAddClick(); });
  connect(PieAdd, &QPushButton::clicked, this, [this] { PieAddClick(); });
  connect(PCDAdd, &QPushButton::clicked, this, [this] { PCDAddClick(); });
  connect(PulusMinusAdd, &QPushButton::clicked, this, [this] { PulusMinusAddClick(); });
  connect(SankakuAdd, &QPushButton::clicked, this, [this] { SankakuAddClick(); });
  connect(SikakuAdd, &QPushButton::clicked, this, [this] { SikakuAddClick(); });
  connect(MulAdd, &QPushButton::clicked, this, [this] { MulAddClick(); });
  connect(DoAdd, &QPushButton::clicked, this, [this] { DoAddClick(); });
  // The link runs one way: the spinner also takes values between the tens, such as 15, and does
  // not move the track.
  connect(SlantTrack, &QSlider::valueChanged, this, [this] { SlantTrackChange(); });
  // Comes last because it writes captions into the widgets made above.
  FormCreate();
}

void TDimEditDlg::FormCreate() {
  setWindowTitle(Text(0x600));
  DataLabel->setText(Text(0x601));
  DimTextLabel->setText(Text(0x602));
  Conv60Button->setText(Text(0x603));
  HiLimitLabel->setText(Text(0x604));
  LoLimitLabel->setText(Text(0x605));
  LeftArrowLabel->setText(Text(0x606));
  RightArrowLabel->setText(Text(0x607));
  SlantLabel->setText(Text(0x608));
}

// The result may be null, and the callers test for it before they use the drawing.
TDrawForm* TDimEditDlg::Form() const { return form_ ? form_ : DrawForm; }

void TDimEditDlg::showEvent(QShowEvent* event) {
  // Done at every showing, as the same object is used again: what was typed or disabled for the
  // last dimension must not carry over to this one.
  FormShow();
  QDialog::showEvent(event);
}

void TDimEditDlg::FormShow() {
  TDrawForm* form = Form();
  element_ = form ? form->input.PickedElement : -1;
  const bool valid = form && element_ >= 0 && element_ < static_cast<int>(form->drawing.Elements.size());
  // A snapshot for reading only: Conv60ButtonClick takes the type and the angles from it, while
  // OkBtnClick changes the element in the drawing by its index.
  copy_ = valid ? form->drawing.Elements[element_] : jv::tgDrawBase{};
  DataLabel->setText(Text(0x601));
  for (QLineEdit* e : {DimText, HiLimit, LoLimit}) {
    e->clear();
    e->setEnabled(true);
  }
  SlantLevel->setEnabled(false);
  SlantLevel->setValue(0);
  SlantTrack->setEnabled(false);
  {
    // Setting the track bar here is no user change of the spinner.
    const QSignalBlocker quiet(SlantTrack);
    SlantTrack->setValue(0);
  }
  LeftArrowCombo->setEnabled(true);
  RightArrowCombo->setEnabled(true);
  RightArrowCombo->setCurrentIndex(-1);
  // With no valid element the type is -1, which fails the range test below, so the fields stay
  // empty and nothing is read from the drawing.
  const int type = valid ? copy_.Type : -1;
  const bool edited = type >= jv::kLinearDim && type <= jv::kFileDim && type != 20;
  if (edited) {
    const jv::Drawing& d = form->drawing;
    double measured = 0;
    // The measured value is shown beside the caption with five decimals, apart from the text the
    // dimension carries. When there is none, the bare caption set above remains.
    if (jv::MeasuredDimensionValue(d, copy_, measured)) {
      DataLabel->setText(Text(0x601) + QString::fromStdString(FixedDecimals(measured, 5)));
    }
    const jv::DimensionEdit edit = jv::DimensionEditOf(d, copy_);
    DimText->setText(jv::QStringFromCp932(edit.value));
    HiLimit->setText(jv::QStringFromCp932(edit.upper));
    LoLimit->setText(jv::QStringFromCp932(edit.lower));
    if (edit.leftArrow >= 0) LeftArrowCombo->setCurrentIndex(edit.leftArrow);
    if (edit.rightArrow >= 0) RightArrowCombo->setCurrentIndex(edit.rightArrow);
    // Kinds other than these three have at most one arrowhead to choose, which is set in the left
    // box; a file dimension has neither box enabled.
    const bool twoArrows = type == jv::kLinearDim || type == jv::kDiameterDim || type == jv::kAngleDim;
    RightArrowCombo->setEnabled(twoArrows);
    LeftArrowCombo->setEnabled(type != jv::kFileDim);
    const bool tolerances = type != jv::kRadiusDim && type != jv::kChamferDim;
    HiLimit->setEnabled(tolerances);
    LoLimit->setEnabled(tolerances);
    DimText->setEnabled(type != jv::kCoordinateDim);
    if (type == jv::kLinearDim) {
      SlantLevel->setValue(edit.slantLevel);
      SlantLevel->setEnabled(true);
      SlantTrack->setEnabled(true);
    }
  }
  // Shaded last, when the enabled state of the three edits is settled for this type.
  for (QLineEdit* e : {DimText, HiLimit, LoLimit}) ShadeEdit(e);
}

void TDimEditDlg::OkBtnClick() {
  TDrawForm* form = Form();
  jv::DimensionEdit edit;
  const std::optional<std::string> value = EditText(DimText), upper = EditText(HiLimit), lower = EditText(LoLimit);
  // All three texts are converted before this test, so each one that fails has been reported. The
  // dialog then stays open with everything typed still in it, and the drawing is untouched.
  if (!value || !upper || !lower) return;
  edit.value = *value;
  edit.upper = *upper;
  edit.lower = *lower;
  edit.leftArrow = LeftArrowCombo->currentIndex();
  // A disabled box can still show an arrow that FormShow put there, so its index is not used and
  // -1 is passed instead.
  edit.rightArrow = RightArrowCombo->isEnabled() ? RightArrowCombo->currentIndex() : -1;
  edit.slantLevel = SlantLevel->value();
  if (form && element_ >= 0 && element_ < static_cast<int>(form->drawing.Elements.size())) {
    // Erasing has to come before the change, while the element still has the shape that is on the
    // screen. DimensionEditCommand draws it again once the dialog reports OK.
    form->DrawElement(element_, jv::kColorErase);
    jv::ApplyDimensionEdit(form->drawing, element_, edit);
  }
  accept();
}

// `change` gets and returns CP932 bytes, so the marks it puts in must be CP932 as well. If the
// present text cannot be converted, the field is left as it is.
template <class Change> void TDimEditDlg::ChangeDimText(Change change) {
  const std::optional<std::string> text = EditText(DimText);
  if (text) DimText->setText(jv::QStringFromCp932(change(*text)));
}

void TDimEditDlg::Conv60ButtonClick() {
  // Only an angle has degrees to write as minutes and seconds.
  if (copy_.Type != jv::kAngleDim) return jv::SayRefused(kNoAngleToConvertText, "", "");
  // The two angles are in radians: 0.5236 and 1.5708 differ by 1.0472, which gives 60 degrees.
  const double a = std::fabs(copy_.R(5) - copy_.R(4)) * 180 / std::numbers::pi;
  ChangeDimText([&](const std::string& text) {
    // The prime mark tells which form the text has now: with one it goes back to plain degrees,
    // without one it becomes degrees, minutes and seconds. Both are written from the measured
    // angle and not from the text, so anything else typed in the field is replaced.
    if (jv::FindCharacters(text, jv::kMarkPrime) != std::string::npos) {
      TDrawForm* form = Form();
      const std::string number = form ? form->DimensionValueText(a, false) : std::string();
      return number + std::string(jv::kMarkDegree);
    }
    return jv::DegreesMinutesSeconds(a);
  });
}

void TDimEditDlg::OutAddClick() { ChangeDimText(jv::ToggleParentheses); }
void TDimEditDlg::PieAddClick() {
  ChangeDimText([](const std::string& t) { return jv::ToggleFrontMark(t, jv::kMarkDiameter); });
}
void TDimEditDlg::PCDAddClick() {
  // Plain ASCII letters have the same bytes in CP932, so this mark needs no constant of its own
  // encoding.
  ChangeDimText([](const std::string& t) { return jv::ToggleFrontMark(t, "PCD"); });
}
void TDimEditDlg::SankakuAddClick() {
  ChangeDimText([](const std::string& t) { return jv::ToggleFrontMark(t, jv::kMarkTriangle); });
}
void TDimEditDlg::SikakuAddClick() {
  ChangeDimText([](const std::string& t) { return jv::ToggleFrontMark(t, jv::kMarkSquare); });
}
void TDimEditDlg::MulAddClick() {
  ChangeDimText([](const std::string& t) { return jv::ToggleFrontMark(t, jv::kMarkTimes); });
}
void TDimEditDlg::PulusMinusAddClick() {
  ChangeDimText([](const std::string& t) { return jv::ToggleAnyMark(t, jv::kMarkPlusMinus); });
}
void TDimEditDlg::DoAddClick() {
  ChangeDimText([](const std::string& t) { return jv::ToggleAnyMark(t, jv::kMarkDegree); });
}

// Track positions -3 .. 3 give -30 .. 30; position 2, for example, sets the spinner to 20.
void TDimEditDlg::SlantTrackChange() { SlantLevel->setValue(SlantTrack->value() * 10); }

namespace jv {

bool ShowDimensionEditDialog(TDrawForm& form) {
  TDimEditDlg* dialog = nullptr;
  // Looks for a dialog that already exists among the program's top-level windows; if there were
  // several, the last one found would be used.
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* d = dynamic_cast<TDimEditDlg*>(w)) dialog = d;
  // Without the program's dialog (a window on its own) a passing one serves.
  std::unique_ptr<TDimEditDlg> passing;
  // `passing` is declared outside this block so that the dialog it owns lives until exec below has
  // returned.
  if (!dialog) {
    passing = std::make_unique<TDimEditDlg>();
    dialog = passing.get();
  }
  // Has to come before exec: showing the dialog runs FormShow, which takes the picked element from
  // this window.
  dialog->SetDrawForm(&form);
  return dialog->exec() == QDialog::Accepted;
}

}  // namespace jv
