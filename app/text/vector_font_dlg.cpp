/*
 * Lays a typed text out in the stroke font, along a line or around an arc, and sends the result to
 * the work file. A draw button clears the panel, checks the text and the number fields, and lets
 * the layout functions fill the panel with lines. OK checks the number fields again but draws
 * nothing: it sends the lines already in the panel, followed by a base point. A refused draw
 * therefore leaves the panel empty, and OK has nothing to send until a draw succeeds.
 */
#include "app/text/vector_font_dlg.h"
#include "platform/ui/button_texts.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <array>

#include "platform/text/language_texts.h"
#include "app/controls/text_forms.h"
#include "app/settings/field_refusal.h"
#include "app/text/text_work_file.h"
#include "app/text/vector_font_layout.h"
#include "commands/create/command_support.h"
#include "import/panel/cad_panel.h"
#include "platform/text/cp932.h"
#include "platform/text/cp932_qt.h"
#include "platform/ui/ui_services.h"
#include "platform/ui/cp932_typed_text.h"
#include "platform/ui/refusals.h"

namespace {

QString TextOf(int id) { return jv::QStringFromCp932(jv::ProgramTexts().TextById(id)); }

// What the number fields take. Sizes are those of any text; the pitch
// runs as far either way; angles stay within a turn.
constexpr jv::RealRange kSize = jv::setting_range::kTextSize;
constexpr jv::RealRange kAngle = jv::setting_range::kAngleDegrees;
// A negative pitch is accepted and makes the characters run backwards along the line.
constexpr jv::RealRange kPitch{-kSize.hi, kSize.hi, 3.2};
constexpr jv::RealRange kRadius{0.1, 100000, 32};

// One edit and the range its number must lie in; its place in a list is the index of its number in
// the result of Numbers.
struct NumberField {
  QLineEdit* edit;
  jv::RealRange range;
};

// The numbers of the fields in their order; at the first field that holds
// no number in its range, that field is shown and its refusal said, and
// nothing is returned.
template <size_t N>
std::optional<std::array<double, N>> Numbers(const NumberField (&fields)[N]) {
  std::array<double, N> values{};
  for (size_t i = 0; i < N; ++i) {
    const std::optional<double> v = jv::RealFieldIn(fields[i].edit, fields[i].range);
    // Stopping at the first bad field means the user is told of one refusal at a time.
    if (!v) return std::nullopt;
    values[i] = *v;
  }
  return values;
}

// What the draw buttons and OK say of a text they cannot take.
constexpr int kLineTextRefused = 0x729;  // no text, or one past kVectorTextLimit bytes
constexpr int kArcTextRefused = 0x72A;   // fewer than two characters, or past the limit
constexpr int kNothingDrawn = 0x72B;     // OK before a draw button drew the text

// The limit is passed from the constant the checks use, so a message that states it cannot
// disagree with them.
void SayTextRefused(int textId) {
  jv::SayRefused(textId, std::to_string(jv::kVectorTextLimit), "");
}

}  // namespace

TVectorFontDlg::TVectorFontDlg(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("VectorFontDlg"));
  const auto named = [](auto* w, const char* name) {
    w->setObjectName(QLatin1String(name));
    return w;
  };
  const auto edit = [&](const char* name) {
    auto* e = named(new QLineEdit(this), name);
    auto* label = new QLabel(this);
    // The label is named after its edit, as in "WidthEditLabel" for "WidthEdit". The form rows and
    // FormCreate find it by that name, so the two names must change together.
    label->setObjectName(QLatin1String(name) + QStringLiteral("Label"));
    label->setBuddy(e);
    return e;
  };
  TextEdit = edit("TextEdit");
  jv::KeepTypedTextToCp932(*TextEdit);
  WidthEdit = edit("WidthEdit");
  HeighEdit = edit("HeighEdit");
  SlantEdit = edit("SlantEdit");
  PageControl1 = named(new QTabWidget(this), "PageControl1");
  // The pages are made without a parent; addTab hands them to the tab widget.
  TabSheet1 = named(new QWidget, "TabSheet1");
  TabSheet2 = named(new QWidget, "TabSheet2");
  PageControl1->addTab(TabSheet1, QString());
  PageControl1->addTab(TabSheet2, QString());
  AnglEdit = edit("AnglEdit");
  PitchEdit = edit("PitchEdit");
  DrawLineButton = named(new QPushButton(TabSheet1), "DrawLineButton");
  RadiusEdit = edit("RadiusEdit");
  SaEdit = edit("SaEdit");
  EaEdit = edit("EaEdit");
  InnerCheckBox = named(new QCheckBox(TabSheet2), "InnerCheckBox");
  DrawArcButton = named(new QPushButton(TabSheet2), "DrawArcButton");
  CADPanel = named(new TCADPanel(this), "CADPanel");
  CADPanel->GridColor = Qt::lightGray;
  CADPanel->setMinimumSize(360, 200);
  RzLabel5 = named(new QLabel(this), "RzLabel5");
  OkButton = named(new QPushButton(jv::OkButtonText(), this), "OkButton");
  OkButton->setDefault(true);
  Button2 = named(new QPushButton(jv::CancelButtonText(), this), "Button2");
  // Focus on a draw button does not make it the default, so Enter stays with OkButton.
  for (QPushButton* b : {DrawLineButton, DrawArcButton}) b->setAutoDefault(false);

  const auto rows = [this](QWidget* owner, std::initializer_list<QLineEdit*> edits) {
    auto* form = new QFormLayout(owner);
    // The edits and labels start as children of the dialog; adding them to the form makes them
    // children of its owner, so those of a tab are hidden with it. findChild searches all levels
    // and still finds them afterwards.
    for (QLineEdit* e : edits) form->addRow(findChild<QLabel*>(e->objectName() + QStringLiteral("Label")), e);
    return form;
  };
  auto* left = new QVBoxLayout;
  auto* texts = new QWidget(this);
  rows(texts, {TextEdit, WidthEdit, HeighEdit, SlantEdit});
  left->addWidget(texts);
  rows(TabSheet1, {AnglEdit, PitchEdit})->addRow(DrawLineButton);
  QFormLayout* arc = rows(TabSheet2, {RadiusEdit, SaEdit, EaEdit});
  arc->addRow(InnerCheckBox);
  arc->addRow(DrawArcButton);
  left->addWidget(PageControl1);
  auto* top = new QHBoxLayout;
  top->addLayout(left);
  top->addWidget(CADPanel, 1);
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(RzLabel5, 1);
  bottom->addWidget(OkButton);
  bottom->addWidget(Button2);
  auto* all = new QVBoxLayout(this);
  all->addLayout(top, 1);
  all->addLayout(bottom);
  resize(625, 311);

  connect(DrawLineButton, &QPushButton::clicked, this, [this] { DrawLineButtonClick(); });
  connect(DrawArcButton, &QPushButton::clicked, this, [this] { DrawArcButtonClick(); });
  connect(OkButton, &QPushButton::clicked, this, [this] { OkButtonClick(); });
  connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
  // This must come after the widgets and labels exist, since it looks the labels up by name.
  FormCreate();
}

void TVectorFontDlg::FormCreate() {
  setWindowTitle(TextOf(0x710));
  // Each number is the text of the label, and the next one the starting text of the field:
  // WidthEdit has its label at 0x713 and its content at 0x714.
  const std::pair<QLineEdit*, int> edits[] = {{TextEdit, 0x711},  {WidthEdit, 0x713}, {HeighEdit, 0x715},
                                              {SlantEdit, 0x717}, {AnglEdit, 0x71A},  {PitchEdit, 0x71C},
                                              {RadiusEdit, 0x721}, {SaEdit, 0x723},   {EaEdit, 0x725}};
  for (auto [e, id] : edits) {
    findChild<QLabel*>(e->objectName() + QStringLiteral("Label"))->setText(TextOf(id));
    e->setText(TextOf(id + 1));
  }
  PageControl1->setTabText(0, TextOf(0x719));
  PageControl1->setTabText(1, TextOf(0x720));
  DrawLineButton->setText(TextOf(0x71E));
  DrawArcButton->setText(TextOf(0x71E));
  InnerCheckBox->setText(TextOf(0x727));
  RzLabel5->setText(TextOf(0x708));
}

// The font given is only pointed to, not owned, so it must outlive its use here.
const jv::StrokeFont& TVectorFontDlg::Font() const { return font_ ? *font_ : jv::BuiltInStrokeFont(); }

std::optional<std::string> TVectorFontDlg::DrawnText() const {
  std::optional<std::string> text = jv::Cp932FromQString(TextEdit->text());
  // The limit counts bytes, not characters: 511 two-byte characters (1022 bytes) pass, 512 (1024
  // bytes) do not.
  if (!text || text->empty() || text->size() > jv::kVectorTextLimit) return std::nullopt;
  return text;
}

void TVectorFontDlg::TellMissing(const std::vector<uint16_t>& codes) {
  if (codes.empty()) return;
  std::string text = jv::ProgramTexts().TextById(0x728);
  // CP932 puts the lead byte first, so code 0x8260 is appended as 0x82, then 0x60.
  for (uint16_t c : codes) text += {static_cast<char>(c >> 8), static_cast<char>(c & 0xFF)};
  jv::Ui().ShowMessage(text);
}

bool TVectorFontDlg::LineFieldsTaken(VectorLineFields* out) {
  // The order of this list fixes the indices used below; moving an entry would put its number into
  // another member.
  const auto v = Numbers<5>({{WidthEdit, kSize}, {HeighEdit, kSize}, {SlantEdit, kAngle}, {AnglEdit, kAngle},
                             {PitchEdit, kPitch}});
  // A caller that passes null wants the check alone, as OkButtonClick does.
  if (v && out) *out = {{(*v)[0], (*v)[1], (*v)[2]}, (*v)[3], (*v)[4]};
  return v.has_value();
}

bool TVectorFontDlg::ArcFieldsTaken(VectorArcFields* out) {
  const auto v = Numbers<6>({{WidthEdit, kSize}, {HeighEdit, kSize}, {SlantEdit, kAngle}, {RadiusEdit, kRadius},
                             {SaEdit, kAngle}, {EaEdit, kAngle}});
  // The checkbox can hold no bad value, so it is read directly and not through Numbers.
  if (v && out) *out = {{(*v)[0], (*v)[1], (*v)[2]}, {(*v)[3], (*v)[4], (*v)[5], InnerCheckBox->isChecked()}};
  return v.has_value();
}

void TVectorFontDlg::DrawOnLine() {
  // Clearing before the checks means a refusal leaves no strokes of an earlier text for OK to
  // send.
  CADPanel->Clear();
  const std::optional<std::string> text = DrawnText();
  if (!text) {
    SayTextRefused(kLineTextRefused);
    CADPanel->AutoScaleToPaint();
    return;
  }
  VectorLineFields f;
  if (!LineFieldsTaken(&f)) {
    CADPanel->AutoScaleToPaint();
    return;
  }
  // A missing glyph does not stop the drawing: the other characters are already in the panel when
  // the message appears.
  TellMissing(jv::LayOutOnLine(*CADPanel, Font(), *text, f.style, f.angle, f.pitch));
  CADPanel->AutoScaleToPaint();
}

void TVectorFontDlg::DrawArcButtonClick() {
  CADPanel->Clear();
  const std::optional<std::string> typed = jv::Cp932FromQString(TextEdit->text());
  // A text that does not convert becomes an empty one here and is refused by the length test
  // below.
  const std::string text = jv::ToFullWidthText(typed.value_or(std::string()));
  // Two bytes make one character, and at least two characters are needed to span the arc. The
  // limit applies to the full-width form, so 600 plain letters, 1200 bytes here, are refused
  // although a line would take them.
  if (text.size() / 2 < 2 || text.size() > jv::kVectorTextLimit) {
    SayTextRefused(kArcTextRefused);
    CADPanel->AutoScaleToPaint();
    return;
  }
  VectorArcFields f;
  if (!ArcFieldsTaken(&f)) {
    CADPanel->AutoScaleToPaint();
    return;
  }
  TellMissing(jv::LayOutOnArc(*CADPanel, Font(), text, f.style, f.arc));
  CADPanel->AutoScaleToPaint();
}

void TVectorFontDlg::OkButtonClick() {
  // Every number field is checked, as the draw buttons check theirs: what
  // one holds is refused with the reason before anything is sent.
  if (!LineFieldsTaken(nullptr) ||
      !Numbers<3>({{RadiusEdit, kRadius}, {SaEdit, kAngle}, {EaEdit, kAngle}}).has_value())
    return;
  if (CADPanel->RecordLength() == 0) {
    jv::SayRefused(kNothingDrawn, "", "");
    return;
  }
  // The base point follows the strokes in the file only: the panel keeps
  // what it shows, so a second OK writes the same file.
  std::vector<jv::ElementRecord> records = jv::PanelWorkRecords(*CADPanel, 1.0, jv::LineColour());
  // No coordinates are set, so the point keeps the geometry of a new record.
  jv::ElementRecord base;
  base.head.type = jv::kPoint;
  base.head.lineWidth = 1;
  base.head.color = jv::LineColour();
  records.push_back(base);
  // After a failed write the dialog stays open with the panel as it was.
  if (!jv::WriteTextWorkFile(records, jv::Cp932Literal("作業領域の確保に失敗しました。"))) return;
  accept();
}
