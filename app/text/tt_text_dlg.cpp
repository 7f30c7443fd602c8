/*
 * Turns a typed line into outline strokes in the panel, and on OK sends the panel's records,
 * scaled by the font's size, to the work file. The font button and the four spinners each store
 * their setting and then go through UpdateButtonClick, which rebuilds the strokes from the text
 * and font_. The panel holds the only copy of the strokes, so what OK sends is what was last drawn
 * there.
 */
#include "app/text/tt_text_dlg.h"
#include "platform/ui/button_texts.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "platform/text/language_texts.h"
#include "app/text/text_work_file.h"
#include "commands/create/command_support.h"
#include "import/panel/cad_panel.h"
#include "platform/text/cp932_qt.h"
#include "platform/ui/number_spin_box.h"
#include "platform/ui/refusals.h"

namespace {

constexpr int kNoText = 0x709;  // OK with no text to send

QString Text(int id) { return jv::QStringFromCp932(jv::ProgramTexts().TextById(id)); }

// The work file's scale per point of the font's size: the strokes of a
// 120-point font keep their panel units.
constexpr double kPointScale = 0.008333333333333333;

// The lower bound also picks the upper one: 1 gives a range of 1 to 10, another value runs up to
// 150. The parent owns the spinner.
QSpinBox* Spinner(QWidget* parent, const char* name, int low, int value) {
  auto* s = new jv::NumberSpinBox(parent);
  s->setObjectName(QLatin1String(name));
  s->setRange(low, low == 1 ? 10 : 150);
  s->setValue(value);
  return s;
}

}  // namespace

TTtTextDlg::TTtTextDlg(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TtTextDlg"));
  const auto named = [](auto* w, const char* name) {
    w->setObjectName(QLatin1String(name));
    return w;
  };
  Edit1 = named(new QLineEdit(this), "Edit1");
  UpdateButton = named(new QPushButton(this), "UpdateButton");
  // Without auto-default, focus on this button does not make it the dialog's default, so Enter
  // stays with OKBtn.
  UpdateButton->setAutoDefault(false);
  Button1 = named(new QPushButton(this), "Button1");
  Button1->setAutoDefault(false);
  CADPanel = named(new TCADPanel(this), "CADPanel");
  // The panel's own starting values; the spinners reach it only when changed.
  CADPanel->Color = Qt::white;
  CADPanel->ShowGrid = false;
  CADPanel->TTFont = QFont(QStringLiteral("Arial"));
  CADPanel->TTFont.setPixelSize(37);
  // The precision starts at 7 while its spinner shows 5, and the interval at 110 against 100,
  // until the user changes them.
  CADPanel->SetSplinePrecision(7);
  CADPanel->SetInterval(110);
  CADPanel->setMinimumSize(380, 160);
  RzLabel1 = named(new QLabel(this), "RzLabel1");
  RzLabel2 = named(new QLabel(this), "RzLabel2");
  RzLabel3 = named(new QLabel(this), "RzLabel3");
  RzLabel4 = named(new QLabel(this), "RzLabel4");
  RzLabel5 = named(new QLabel(this), "RzLabel5");
  PrecisionTrackBar = Spinner(this, "PrecisionTrackBar", 1, 5);
  IntervalTrackBar = Spinner(this, "IntervalTrackBar", 50, 100);
  TTXFacTrackBar = Spinner(this, "TTXFacTrackBar", 50, 50);
  TTYFacTrackBar = Spinner(this, "TTYFacTrackBar", 50, 50);
  OKBtn = named(new QPushButton(jv::OkButtonText(), this), "OKBtn");
  OKBtn->setDefault(true);
  CancelBtn = named(new QPushButton(jv::CancelButtonText(), this), "CancelBtn");

  auto* top = new QHBoxLayout;
  top->addWidget(Edit1, 1);
  top->addWidget(UpdateButton);
  top->addWidget(Button1);
  auto* spinners = new QGridLayout;
  int row = 0;
  for (auto [label, spinner] : {std::pair{RzLabel1, PrecisionTrackBar}, {RzLabel2, IntervalTrackBar},
                                {RzLabel3, TTXFacTrackBar}, {RzLabel4, TTYFacTrackBar}}) {
    spinners->addWidget(label, row, 0);
    spinners->addWidget(spinner, row++, 1);
  }
  // After the loop row is 4, an empty row; giving it the stretch keeps the four spinners together
  // at the top.
  spinners->setRowStretch(row, 1);
  auto* middle = new QHBoxLayout;
  middle->addWidget(CADPanel, 1);
  middle->addLayout(spinners);
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(RzLabel5, 1);
  bottom->addWidget(OKBtn);
  bottom->addWidget(CancelBtn);
  auto* all = new QVBoxLayout(this);
  all->addLayout(top);
  all->addLayout(middle, 1);
  all->addLayout(bottom);
  resize(594, 273);

  // The connections come after the starting values are set, so building the dialog runs none of
  // the change handlers.
  connect(UpdateButton, &QPushButton::clicked, this, [this] { UpdateButtonClick(); });
  connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
  connect(PrecisionTrackBar, &QSpinBox::valueChanged, this, [this] { PrecisionTrackBarChange(); });
  connect(IntervalTrackBar, &QSpinBox::valueChanged, this, [this] { IntervalTrackBarChange(); });
  connect(TTXFacTrackBar, &QSpinBox::valueChanged, this, [this] { TTXFacTrackBarChange(); });
  connect(TTYFacTrackBar, &QSpinBox::valueChanged, this, [this] { TTYFacTrackBarChange(); });
  connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
  FormCreate();
}

void TTtTextDlg::FormCreate() {
  setWindowTitle(Text(0x700));
  Edit1->setText(Text(0x701));
  UpdateButton->setText(Text(0x702));
  RzLabel1->setText(Text(0x703));
  RzLabel2->setText(Text(0x704));
  RzLabel3->setText(Text(0x705));
  RzLabel4->setText(Text(0x706));
  Button1->setText(Text(0x707));
  RzLabel5->setText(Text(0x708));
}

void TTtTextDlg::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // A dialog can be shown many times in its life, so the preview is redrawn at each show from the
  // text and font it still holds.
  FormShow();
}

void TTtTextDlg::FormShow() { UpdateButtonClick(); }

void TTtTextDlg::UpdateButtonClick() {
  // An empty text leaves the last strokes in the panel; OKBtnClick therefore tests the text
  // itself, not the panel.
  if (Edit1->text().isEmpty()) return;
  // fromStdString reads the family name as UTF-8, unlike the program texts, which are CP932.
  QFont font(QString::fromStdString(font_.family));
  font.setPointSizeF(font_.pointSize);
  font.setBold(font_.bold);
  font.setItalic(font_.italic);
  CADPanel->SetFont(font);
  CADPanel->Clear();
  CADPanel->GetVectorFont(Edit1->text().toStdU16String());
  // The scaling comes last, so that it fits the view to the new strokes.
  CADPanel->AutoScaleToPaint();
}

void TTtTextDlg::Button1Click() {
  const std::optional<jv::FontChoice> chosen = jv::Ui().ChooseFont(font_);
  // A cancelled font dialog changes neither the font nor the preview.
  if (!chosen) return;
  font_ = *chosen;
  UpdateButtonClick();
}

// Like the three handlers below, this stores the number in the panel before the redraw, which must
// already use it. With an empty text the number is still stored, though nothing is redrawn.
void TTtTextDlg::PrecisionTrackBarChange() {
  CADPanel->SetSplinePrecision(PrecisionTrackBar->value());
  UpdateButtonClick();
}

void TTtTextDlg::IntervalTrackBarChange() {
  CADPanel->SetInterval(IntervalTrackBar->value());
  UpdateButtonClick();
}

void TTtTextDlg::TTXFacTrackBarChange() {
  CADPanel->SetXFac(TTXFacTrackBar->value());
  UpdateButtonClick();
}

void TTtTextDlg::TTYFacTrackBarChange() {
  CADPanel->SetYFac(TTYFacTrackBar->value());
  UpdateButtonClick();
}

void TTtTextDlg::OKBtnClick() {
  if (Edit1->text().isEmpty()) {
    jv::SayRefused(kNoText, "", "");
    return;
  }
  // At 20 points the scale is 20 / 120, about 0.167, so a stroke 60 panel units long becomes 10 in
  // the drawing.
  const double scale = font_.pointSize * kPointScale;
  // On failure the error box has already been shown, and the dialog stays open with its strokes
  // for another try.
  if (!jv::WriteTextWorkFile(jv::PanelWorkRecords(*CADPanel, scale, jv::LineColour()),
                             "It failed in securing the work area. "))
    return;
  accept();
}
