// The settings dialog's pages and controls, and their captions.
#include <QCheckBox>
#include <QComboBox>
#include <QFontComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "app/controls/typed_combo_box.h"
#include "platform/ui/cp932_typed_text.h"
#include "app/controls/color_button.h"
#include "platform/ui/button_texts.h"
#include "platform/text/language_texts.h"
#include "app/controls/preview_file_dialogs.h"
#include "app/controls/radio_group.h"
#include "app/settings/config_dlg.h"
#include "platform/text/cp932_qt.h"
#include "platform/ui/plain_text_edit.h"

namespace {

// The order must match kDrawingColors, since ColorCombo pairs the two by index. The position is
// also what the settings file stores: GatherWrites writes the combo's current index, so
// BlackColorButtonClick's 7 selects White and InitColorButtonClick's 0 selects Black. Moving a
// name changes what existing files mean.
const char* const kColorNames[16] = {"Black",  "Red",       "Green",      "Blue",      "Yellow",   "Magenta",
                                     "Cyan",   "White",     "DeepPink",   "Brown",     "Orange",   "LightGreen",
                                     "LightBlue", "Lavender", "LightGray", "DarkGray"};

// For plain ASCII names only: each byte becomes one character, so Japanese text has to come
// through QStringLiteral or the CP932 conversion in ApplyCaptions.
QString Latin(const char* text) { return QString::fromLatin1(text); }

// Hands back the same pointer with its own type, so a control can be created, named and stored in
// its member in one expression.
template <class W>
W* Named(W* widget, const char* name) {
  widget->setObjectName(Latin(name));
  return widget;
}

// One page: a grid whose rows the builders below append to.
struct Page {
  QWidget* widget;
  QGridLayout* grid;
  // The next free grid row; only Row advances it.
  int row = 0;
  QWidget* parent() const { return widget; }
  // Puts up to three widgets side by side in the next row. Null arguments take no column, so the
  // others close up to the left. A widget that is alone in its row must be passed as the first
  // argument, because the spanning step below handles only that one.
  void Row(QWidget* a, QWidget* b = nullptr, QWidget* c = nullptr) {
    int col = 0;
    for (QWidget* w : {a, b, c})
      if (w) grid->addWidget(w, row, col++);
    // A lone widget was just placed in column 0 and would be as narrow as the labels there, so it
    // is taken out and added again across all three columns. removeWidget only takes it from the
    // layout; the widget itself stays alive.
    if (col == 1) {
      grid->removeWidget(a);
      grid->addWidget(a, row, 0, 1, 3);
    }
    ++row;
  }
};

// Sets the dialog's page member through the reference and returns a builder that starts at row 0.
// The builder holds plain pointers and may go out of scope: the tab widget owns the page and the
// page owns its grid. The tab shows the object name until ApplyCaptions replaces it.
Page NewPage(QTabWidget* tabs, QWidget*& page, const char* name) {
  page = Named(new QWidget(tabs), name);
  tabs->addTab(page, Latin(name));
  auto* grid = new QGridLayout(page);
  return Page{page, grid};
}

// Without a text the label shows its own object name, to be replaced by ApplyCaptions. Units and
// ranges pass their text here, as no caption row exists for them.
QLabel* Label(QWidget* parent, const char* name, const QString& text = {}) {
  return Named(new QLabel(text.isEmpty() ? Latin(name) : text, parent), name);
}
QLineEdit* Edit(QWidget* parent, const char* name) { return Named(new QLineEdit(parent), name); }
QCheckBox* Check(QWidget* parent, const char* name) { return Named(new QCheckBox(Latin(name), parent), name); }

// The order of the items matters: the settings store the index of the choice, not its text, so
// inserting or moving an item changes what existing files select.
TRadioGroup* Radio(QWidget* parent, const char* name, const QStringList& items, int columns) {
  auto* r = Named(new TRadioGroup(parent), name);
  r->setTitle(Latin(name));
  r->SetItems(items, columns);
  return r;
}

// Lists the 16 drawing colours, each with a swatch. With withOriginal an extra first entry shifts
// them by one: Black is index 0 without it and 1 with it, and DarkGray 15 or 16. The index is
// stored as it stands, so both forms have to keep their numbering.
QComboBox* ColorCombo(QWidget* parent, const char* name, bool withOriginal) {
  auto* combo = Named(new QComboBox(parent), name);
  combo->setMaxVisibleItems(16);
  if (withOriginal) combo->addItem(Latin("Original"));
  for (int i = 0; i < 16; ++i) {
    QPixmap swatch(16, 12);
    swatch.fill(TColorButton::ToQColor(kDrawingColors[i]));
    // A one-pixel outline reaches one pixel past the given width and height, so 15 by 11 ends
    // exactly on the last column and row of the 16 by 12 picture. The painter is a temporary that
    // ends with this statement, before the picture is made into an icon.
    QPainter(&swatch).drawRect(0, 0, 15, 11);
    combo->addItem(QIcon(swatch), Latin(kColorNames[i]));
  }
  return combo;
}

}  // namespace

// Creates every page and sets the member pointers the other methods use without checking. It has
// to run once, before ApplyCaptions and before anything loads or gathers values. Each block below
// has its own page builder, so row numbers start again at 0 on each page.
void TConfigDlg::BuildControls() {
  setModal(true);
  auto* outer = new QVBoxLayout(this);
  PageControl = Named(new QTabWidget(this), "PageControl");
  outer->addWidget(PageControl);
  // Placed under the tabs rather than on a page, so it stays in view whichever page is open.
  NextStartLabel = Label(this, "NextStartLabel");
  outer->addWidget(NextStartLabel);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  OkButton = Named(new QPushButton(jv::OkButtonText(), this), "OkButton");
  CancelButton = Named(new QPushButton(jv::CancelButtonText(), this), "CancelButton");
  // Enter and Escape both leave without writing; only OK writes.
  OkButton->setAutoDefault(false);
  // The default button is the one Enter clicks from a line edit. Escape needs nothing here, as
  // QDialog turns it into reject.
  CancelButton->setDefault(true);
  buttons->addWidget(OkButton);
  buttons->addWidget(CancelButton);
  outer->addLayout(buttons);
  // The result is dropped because OkButtonClick calls accept itself when the writing succeeded;
  // after a refused field the dialog simply stays open.
  connect(OkButton, &QPushButton::clicked, this, [this] { OkButtonClick(); });
  // What was typed may stay in the controls after a cancel, since the next showing runs FormShow,
  // which loads the settings again.
  connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);

  {
    Page p = NewPage(PageControl, ViewTab, "ViewTab");
    QWidget* w = p.parent();
    // A label, an edit and the note after it.
    auto explained = [&](QLabel*& label, const char* labelName, QLineEdit*& edit, const char* editName,
                         QLabel*& note, const char* noteName) {
      // The members arrive as references to pointers, so these assignments fill the dialog's own
      // fields.
      label = Label(w, labelName);
      edit = Edit(w, editName);
      note = Label(w, noteName);
      p.Row(label, edit, note);
    };
    explained(GridLabel, "GridLabel", GridEdit, "GridEdit", GridExplanationLabel, "GridExplanationLabel");
    ShowGridCheck = Check(w, "ShowGridCheck");
    ShowHintCheck = Check(w, "ShowHintCheck");
    ShowPaperSizeCheck = Check(w, "ShowPaperSizeCheck");
    MaxMainWindowCheck = Check(w, "MaxMainWindowCheck");
    for (QWidget* c : {ShowGridCheck, ShowHintCheck, ShowPaperSizeCheck, MaxMainWindowCheck}) p.Row(c);
    LangFileLabel = Label(w, "LangFileLabel");
    // Left empty here: FormShow clears and refills it at each showing, so it follows the language
    // files then in the folder. GatherWrites reads the current text, not the index, so a typed
    // name counts as well.
    LangCombo = Named(new QComboBox(w), "LangCombo");
    // A typed name is neither completed from the files found nor added to them.
    jv::KeepTypedText(LangCombo);
    p.Row(LangFileLabel, LangCombo);
    explained(ZoomFacLabel, "ZoomFacLabel", ZoomFacEdit, "ZoomFacEdit", ZoomFacExpLabel, "ZoomFacExpLabel");
    explained(ScrollFacLabel, "ScrollFacLabel", ScrollFacEdit, "ScrollFacEdit", ScrollFacExpLabel,
              "ScrollFacExpLabel");
    // Stored as PointSize 0, 1 and 2 for S, M and L.
    PointSizeRadio = Radio(w, "PointSizeRadio", {"S", "M", "L"}, 3);
    p.Row(PointSizeRadio);
    FontLabel = Label(w, "FontLabel");
    FontCombo = Named(new QFontComboBox(w), "FontCombo");
    // Only fixed-pitch faces are listed, so the stored face may not be among them. That is why
    // GatherWrites compares the box with shownFontFamily_ and keeps FontName unless another face
    // was picked.
    FontCombo->setFontFilters(QFontComboBox::MonospacedFonts);
    FontCombo->setMaxVisibleItems(24);
    p.Row(FontLabel, FontCombo);
    FontSizeLabel = Label(w, "FontSizeLabel");
    FontFacEdit = Edit(w, "FontFacEdit");
    // The range is only shown here. GatherWrites checks the field against setting_range::kFontFac,
    // so a changed limit needs this text changed too.
    p.Row(FontSizeLabel, FontFacEdit, Label(w, "FontFacRangeLabel", QStringLiteral("0.5-1.5")));
  }
  {
    Page p = NewPage(PageControl, ColorTab, "ColorTab");
    QWidget* w = p.parent();
    // Creates one colour button, stores it in its member and returns it, so that the calls can
    // stand directly as the arguments of Row. All nine buttons share one click handler, which is
    // told the button to recolour.
    auto color = [&](TColorButton*& b, const char* name) {
      b = Named(new TColorButton(w), name);
      b->setText(Latin(name));
      // Capturing b copies the pointer the reference stands for, so the connection does not depend
      // on the reference after this lambda returns.
      connect(b, &QPushButton::clicked, this, [this, b] { ScreenColorButtonClick(b); });
      return b;
    };
    p.Row(color(ScreenColorButton, "ScreenColorButton"), color(TitleColorButton, "TitleColorButton"),
          color(TrapColorButton, "TrapColorButton"));
    p.Row(color(HitColorButton, "HitColorButton"), color(XorColorButton, "XorColorButton"),
          color(BackPageColorButton, "BackPageColorButton"));
    p.Row(color(SeekColorButton, "SeekColorButton"), color(GridColorButton, "GridColorButton"),
          color(TempColorButton, "TempColorButton"));
    BlackColorButton = Named(new QPushButton(Latin("BlackColorButton"), w), "BlackColorButton");
    InitColorButton = Named(new QPushButton(Latin("InitColorButton"), w), "InitColorButton");
    connect(BlackColorButton, &QPushButton::clicked, this, [this] { BlackColorButtonClick(); });
    connect(InitColorButton, &QPushButton::clicked, this, [this] { InitColorButtonClick(); });
    p.Row(BlackColorButton, InitColorButton);
    // The group has a grid of its own, which keeps its columns independent of the page's, and
    // takes the full width as a single widget in its row.
    AutoColorGroupBox = Named(new QGroupBox(Latin("AutoColorGroupBox"), w), "AutoColorGroupBox");
    auto* g = new QGridLayout(AutoColorGroupBox);
    LineColorLabel = Label(AutoColorGroupBox, "LineColorLabel");
    AutoPenLineCombo = ColorCombo(AutoColorGroupBox, "AutoPenLineCombo", false);
    LineColorExpLabel = Label(AutoColorGroupBox, "LineColorExpLabel");
    DimColorLabel = Label(AutoColorGroupBox, "DimColorLabel");
    AutoPenDimCombo = ColorCombo(AutoColorGroupBox, "AutoPenDimCombo", false);
    TextColorLabel = Label(AutoColorGroupBox, "TextColorLabel");
    AutoPenTextCombo = ColorCombo(AutoColorGroupBox, "AutoPenTextCombo", false);
    g->addWidget(LineColorLabel, 0, 0);
    g->addWidget(AutoPenLineCombo, 0, 1);
    g->addWidget(LineColorExpLabel, 0, 2);
    g->addWidget(DimColorLabel, 1, 0);
    g->addWidget(AutoPenDimCombo, 1, 1);
    g->addWidget(TextColorLabel, 2, 0);
    g->addWidget(AutoPenTextCombo, 2, 1);
    p.Row(AutoColorGroupBox);
    SymbolSetColorLabel = Label(w, "SymbolSetColorLabel");
    // The one combo with the Original entry: SymbolColor 0 means Original and 1 to 16 the colours,
    // while the AutoPen settings count the colours from 0.
    SymbolColorCombo = ColorCombo(w, "SymbolColorCombo", true);
    p.Row(SymbolSetColorLabel, SymbolColorCombo);
    // Two independent boxes, each stored under its own key. Only the ready-made colour sets in
    // AskColorSet set them to opposite states.
    BlackConvertCheck = Check(w, "BlackConvertCheck");
    WhiteConvertCheck = Check(w, "WhiteConvertCheck");
    p.Row(BlackConvertCheck);
    p.Row(WhiteConvertCheck);
    ColorExplanationLabel1 = Label(w, "ColorExplanationLabel1");
    ColorExplanationLabel2 = Label(w, "ColorExplanationLabel2");
    ColorExplanationLabel3 = Label(w, "ColorExplanationLabel3");
    for (QWidget* l : {ColorExplanationLabel1, ColorExplanationLabel2, ColorExplanationLabel3}) p.Row(l);
  }
  {
    Page p = NewPage(PageControl, SystemTab, "SystemTab");
    QWidget* w = p.parent();
    // The stored AutoSave is the position 0 to 4, not the number shown: choosing 200 writes 2.
    // BackupIntervalOf takes that position.
    AutoSaveRadio = Radio(w, "AutoSaveRadio", {"50", "100", "200", "500", "1000"}, 2);
    // Stored as the index plus 3, so A3 is written as 3 and A4 as 4. Another size would have to
    // continue this sequence or change the sum in GatherWrites.
    PaperSizeRadio = Radio(w, "PaperSizeRadio", {"A3", "A4"}, 1);
    // The items 0 and 1 last only until ApplyCaptions puts the translated texts in their place.
    PaperDirectionRadio = Radio(w, "PaperDirectionRadio", {"0", "1"}, 1);
    p.Row(AutoSaveRadio, PaperSizeRadio, PaperDirectionRadio);
    // A choice group without items: only the titled frame round the snap switches.
    AutoPointRadio = Radio(w, "AutoPointRadio", {}, 1);
    auto* frame = new QVBoxLayout;
    VertPointCheck = Check(AutoPointRadio, "VertPointCheck");
    CrossPointCheck = Check(AutoPointRadio, "CrossPointCheck");
    SidePointCheck = Check(AutoPointRadio, "SidePointCheck");
    PolePointCheck = Check(AutoPointRadio, "PolePointCheck");
    CenterPointCheck = Check(AutoPointRadio, "CenterPointCheck");
    OnPointCheck = Check(AutoPointRadio, "OnPointCheck");
    for (QWidget* c : {VertPointCheck, CrossPointCheck, SidePointCheck, PolePointCheck, CenterPointCheck, OnPointCheck})
      frame->addWidget(c);
    // This relies on TRadioGroup having a QGridLayout as its layout even without items.
    // static_cast does not check it, so a different layout class there would break this line
    // without a compile error.
    static_cast<QGridLayout*>(AutoPointRadio->layout())->addLayout(frame, 0, 0);
    p.Row(AutoPointRadio);
    SetDxfButton = Named(new QPushButton(Latin("SetDxfButton"), w), "SetDxfButton");
    SetQx7Button = Named(new QPushButton(Latin("SetQx7Button"), w), "SetQx7Button");
    // Both association buttons act at the click, through Associate. They do not wait for OK, and
    // Cancel does not undo them.
    connect(SetDxfButton, &QPushButton::clicked, this, [this] { SetDxfButtonClick(); });
    connect(SetQx7Button, &QPushButton::clicked, this, [this] { SetQx7ButtonClick(); });
    p.Row(SetDxfButton, SetQx7Button);
  }
  {
    Page p = NewPage(PageControl, PrintTab, "PrintTab");
    QWidget* w = p.parent();
    // Stored by position, so 1.0 is written as 0 and 5.0 as 4; both width settings use the same
    // list.
    const QStringList factors{"1.0", "2.0", "3.0", "4.0", "5.0"};
    PrintWidthFacRadio = Radio(w, "PrintWidthFacRadio", factors, 5);
    PrintDimWidthFacRadio = Radio(w, "PrintDimWidthFacRadio", factors, 5);
    p.Row(PrintWidthFacRadio);
    p.Row(PrintDimWidthFacRadio);
    PrintMoveXLabel = Label(w, "PrintMoveXLabel");
    PrintMoveXEdit = Edit(w, "PrintMoveXEdit");
    // The field takes a whole number of tenths of a millimetre: 25 stands for 2.5 mm.
    p.Row(PrintMoveXLabel, PrintMoveXEdit, Label(w, "PrintMoveXUnitLabel", QStringLiteral("* 0.1mm")));
    PrintMoveYLabel = Label(w, "PrintMoveYLabel");
    PrintMoveYEdit = Edit(w, "PrintMoveYEdit");
    p.Row(PrintMoveYLabel, PrintMoveYEdit, Label(w, "PrintMoveYUnitLabel", QStringLiteral("* 0.1mm")));
    ColorPrintCheck = Check(w, "ColorPrintCheck");
    p.Row(ColorPrintCheck);
  }
  {
    // The page has to be built although its tab is hidden below, because GatherWrites reads and
    // checks all thirteen of its fields on every OK.
    Page p = NewPage(PageControl, TabSheet11, "TabSheet11");
    QWidget* w = p.parent();
    auto len = [&](QLineEdit*& e, const char* name) {
      e = Edit(w, name);
      // The limit counts the decimal point and holds for setText as well as for typing: 12.5 fits,
      // while 12.25 is cut to 12.2.
      e->setMaxLength(4);
      // The joined name is a temporary that lives until the end of this statement, which is enough
      // because setting the object name makes a QString of it.
      p.Row(Label(w, (std::string(name) + "Label").c_str(), Latin(name)), e);
    };
    len(Dash1Edit, "Dash1Edit");
    len(Dash2Edit, "Dash2Edit");
    len(Dot1Edit, "Dot1Edit");
    len(Dot2Edit, "Dot2Edit");
    len(DashDot1Edit, "DashDot1Edit");
    len(DashDot2Edit, "DashDot2Edit");
    len(DashDot3Edit, "DashDot3Edit");
    len(DashDotDot1Edit, "DashDotDot1Edit");
    len(DashDotDot2Edit, "DashDotDot2Edit");
    len(DashDotDot3Edit, "DashDotDot3Edit");
    len(DashDotDotDot1Edit, "DashDotDotDot1Edit");
    len(DashDotDotDot2Edit, "DashDotDotDot2Edit");
    len(DashDotDotDot3Edit, "DashDotDotDot3Edit");
    p.Row(Label(w, "LineTypeNoteLabel", QStringLiteral("mm")));
  }
  {
    Page p = NewPage(PageControl, FoldaTab, "FoldaTab");
    QWidget* w = p.parent();
    // One folder row: label, path field and browse button. The browse method only fills the field
    // through ChooseFolderInto; the path reaches the settings file with OK, like any other field.
    auto folder = [&](QLabel*& label, const char* labelName, QLineEdit*& edit, const char* editName,
                      void (TConfigDlg::*browse)()) {
      label = Label(w, labelName);
      edit = Edit(w, editName);
      auto* b = Named(new QPushButton(QStringLiteral("..."), w), (std::string(editName) + "Button").c_str());
      // The method pointer is captured by value, since the parameter is gone by the time the
      // button is clicked.
      connect(b, &QPushButton::clicked, this, [this, browse] { (this->*browse)(); });
      p.Row(label, edit, b);
    };
    folder(DrawFoldaLabel, "DrawFoldaLabel", JV1FolderEdit, "JV1FolderEdit", &TConfigDlg::JV1FolderEditButtonClick);
    folder(DxfFoldaLabel, "DxfFoldaLabel", DxfFolderEdit, "DxfFolderEdit", &TConfigDlg::DxfFolderEditButtonClick);
    folder(SymbolFoldaLabel, "SymbolFoldaLabel", SymbolFolderEdit, "SymbolFolderEdit",
           &TConfigDlg::SymbolFolderEditButtonClick);
    folder(TitleFoldaLabel, "TitleFoldaLabel", TitleFolderEdit, "TitleFolderEdit",
           &TConfigDlg::TitleFolderEditButtonClick);
    folder(NCFoldaLabel, "NCFoldaLabel", NcFolderEdit, "NcFolderEdit", &TConfigDlg::NcFolderEditButtonClick);
  }
  {
    Page p = NewPage(PageControl, DimTab, "DimTab");
    QWidget* w = p.parent();
    // Addresses of the member pointers, so that the loop can store each new field in its member.
    // The order has to agree with the names below and with the captions ApplyCaptions gives
    // DimLabels[0] to DimLabels[6].
    QLineEdit** edits[7] = {&ArrowLenEdit, &ArrowWidthEdit, &DimOutLenEdit, &DimOverLenEdit,
                            &DimSpaceEdit, &DimTextShiftEdit, &DimDotDiaEdit};
    const char* names[7] = {"ArrowLenEdit", "ArrowWidthEdit", "DimOutLenEdit", "DimOverLenEdit",
                            "DimSpaceEdit", "DimTextShiftEdit", "DimDotDiaEdit"};
    for (int i = 0; i < 7; ++i) {
      // The letters A to G mark the sizes on the explanatory picture.
      DimLabels[i] = Label(w, (std::string(names[i]) + "Label").c_str(), QString(QChar('A' + i)));
      *edits[i] = Edit(w, names[i]);
      p.Row(DimLabels[i], *edits[i]);
    }
    // The index stored as DimExp equals the number of decimals shown: 123 is 0 and 123.12 is 2.
    DimExpRadio = Radio(w, "DimExpRadio", {"123", "123.1", "123.12", "123.123", "123.1234"}, 5);
    p.Row(DimExpRadio);
    DimSetCenterCheck = Check(w, "DimSetCenterCheck");
    p.Row(DimSetCenterCheck);
  }
  {
    Page p = NewPage(PageControl, TextTab, "TextTab");
    QWidget* w = p.parent();
    // GatherWrites splits this text at line breaks and writes QuickTextCount and then QuickText0,
    // QuickText1 and so on. An empty editor gives a count of 0, and an empty line between others
    // is stored as an empty text.
    QuickText = Named(new jv::PlainTextEdit(w), "QuickText");
    QuickText->setTabChangesFocus(false);
    // Each line is a text for the drawing, kept in CP932.
    jv::KeepTypedTextToCp932(*QuickText);
    // Without wrapping, a row on the screen is exactly one stored text, however long it is.
    QuickText->setLineWrapMode(QPlainTextEdit::NoWrap);
    QuickText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QuickText->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    p.Row(QuickText);
    TextAnglQueryCheck = Check(w, "TextAnglQueryCheck");
    p.Row(TextAnglQueryCheck);
  }
  {
    Page p = NewPage(PageControl, ConvertTab, "ConvertTab");
    QWidget* w = p.parent();
    // This title is the same in every language, so the box has no row in ApplyCaptions.
    DxfGroupBox = Named(new QGroupBox(QStringLiteral(" DXF "), w), "DxfGroupBox");
    auto* g = new QGridLayout(DxfGroupBox);
    ReadLayerOpenCheck = Check(DxfGroupBox, "ReadLayerOpenCheck");
    DxfWriteTitleCheck = Check(DxfGroupBox, "DxfWriteTitleCheck");
    DxfTextFactorLabel = Label(DxfGroupBox, "DxfTextFactorLabel");
    DxfTextFactorEdit = Edit(DxfGroupBox, "DxfTextFactorEdit");
    g->addWidget(ReadLayerOpenCheck, 0, 0, 1, 3);
    g->addWidget(DxfWriteTitleCheck, 1, 0, 1, 3);
    g->addWidget(DxfTextFactorLabel, 2, 0);
    g->addWidget(DxfTextFactorEdit, 2, 1);
    // Shown only; the limit that counts is setting_range::kDxfTextFactor, checked in GatherWrites.
    g->addWidget(Label(DxfGroupBox, "DxfTextFactorRangeLabel", QStringLiteral("0.1-10")), 2, 2);
    p.Row(DxfGroupBox);
  }
  // This must follow the adding of the page, as indexOf finds nothing before that. Hiding the tab
  // leaves the page and its controls in place.
  PageControl->setTabVisible(PageControl->indexOf(TabSheet11), false);
  PageControl->setCurrentWidget(ViewTab);
}

// The first call creates the dialog and later calls return the same object. The settings dialog is
// its parent and deletes it, so callers must not.
THvOpenDialog* TConfigDlg::ScriptOpenDialog() {
  if (!scriptOpenDialog_) {
    scriptOpenDialog_ = Named(new THvOpenDialog(this), "ScriptOpenDialog");
    scriptOpenDialog_->setDefaultSuffix(QStringLiteral("pas"));
    scriptOpenDialog_->setNameFilter(QStringLiteral("スクリプト (*.pas)"));
  }
  return scriptOpenDialog_;
}

// Replaces the object names shown since BuildControls with the program texts of the chosen
// language. A control in neither table keeps the text it was created with, so a new control that
// needs translating has to be added to one of them.
void TConfigDlg::ApplyCaptions() {
  auto text = [](int id) { return jv::QStringFromCp932(jv::ProgramTexts().TextById(id)); };
  // The page test comes first because a page is a plain widget whose caption sits on its tab;
  // indexOf gives -1 for anything else. Check boxes and push buttons both pass as QAbstractButton.
  // A widget of no listed kind is skipped silently, so a wrong row shows up only as a missing
  // caption.
  auto set = [&](QWidget* w, int id) {
    const QString t = text(id);
    if (const int page = PageControl->indexOf(w); page >= 0) PageControl->setTabText(page, t);
    else if (auto* b = qobject_cast<QAbstractButton*>(w)) b->setText(t);
    else if (auto* l = qobject_cast<QLabel*>(w)) l->setText(t);
    else if (auto* g = qobject_cast<QGroupBox*>(w)) g->setTitle(t);
  };
  setWindowTitle(text(0x500));
  // The ids are hexadecimal and not continuous: 0x509 is followed by 0x510, not 0x50A.
  const std::pair<QWidget*, int> rows[] = {
      {ViewTab, 0x501}, {GridLabel, 0x502}, {GridExplanationLabel, 0x503}, {ShowGridCheck, 0x504},
      {ShowHintCheck, 0x505}, {ShowPaperSizeCheck, 0x506}, {MaxMainWindowCheck, 0x507},
      {LangFileLabel, 0x508}, {ZoomFacLabel, 0x509}, {ZoomFacExpLabel, 0x510}, {ScrollFacLabel, 0x511},
      {ScrollFacExpLabel, 0x512}, {PointSizeRadio, 0x513}, {FontLabel, 0x514}, {FontSizeLabel, 0x515},
      {NextStartLabel, 0x51F},
      {ColorTab, 0x520}, {ScreenColorButton, 0x521}, {TempColorButton, 0x522}, {GridColorButton, 0x523},
      {TitleColorButton, 0x524}, {TrapColorButton, 0x525}, {HitColorButton, 0x526}, {XorColorButton, 0x527},
      {BackPageColorButton, 0x528}, {SeekColorButton, 0x529}, {BlackColorButton, 0x52A},
      {InitColorButton, 0x52C}, {AutoColorGroupBox, 0x530}, {LineColorLabel, 0x531},
      {LineColorExpLabel, 0x532}, {DimColorLabel, 0x533}, {TextColorLabel, 0x534},
      {SymbolSetColorLabel, 0x535}, {BlackConvertCheck, 0x536}, {WhiteConvertCheck, 0x537},
      {ColorExplanationLabel1, 0x538}, {ColorExplanationLabel2, 0x539}, {ColorExplanationLabel3, 0x53A},
      {SystemTab, 0x540}, {AutoSaveRadio, 0x541}, {PaperSizeRadio, 0x542}, {PaperDirectionRadio, 0x543}};
  for (const auto& [w, id] : rows) set(w, id);
  // The two directions are items of a group, not widgets, so the tables cannot reach them. The
  // selection is set after the items are replaced, and from the store: the second item when
  // PaperDirection is set, otherwise the first.
  PaperDirectionRadio->SetItems({text(0x544), text(0x545)}, 1);
  PaperDirectionRadio->SetItemIndex(PaperDirection ? 1 : 0);
  // The snap boxes take their captions from 0x254 to 0x259, outside the 0x5xx range the other rows
  // use, so renumbering the dialog's texts must leave them alone. The DimLabels rows replace the
  // letters A to G given at creation.
  const std::pair<QWidget*, int> rest[] = {
      {AutoPointRadio, 0x546}, {VertPointCheck, 0x254}, {CrossPointCheck, 0x255}, {SidePointCheck, 0x256},
      {PolePointCheck, 0x257}, {CenterPointCheck, 0x258}, {OnPointCheck, 0x259}, {SetQx7Button, 0x547},
      {SetDxfButton, 0x548},
      {PrintTab, 0x550}, {PrintWidthFacRadio, 0x551}, {PrintDimWidthFacRadio, 0x552},
      {PrintMoveXLabel, 0x553}, {PrintMoveYLabel, 0x554}, {ColorPrintCheck, 0x555},
      {FoldaTab, 0x560}, {DrawFoldaLabel, 0x561}, {DxfFoldaLabel, 0x562}, {SymbolFoldaLabel, 0x563},
      {TitleFoldaLabel, 0x564}, {NCFoldaLabel, 0x565},
      {DimTab, 0x570}, {DimLabels[0], 0x571}, {DimLabels[1], 0x572}, {DimLabels[2], 0x573},
      {DimLabels[3], 0x574}, {DimLabels[4], 0x575}, {DimLabels[5], 0x576}, {DimLabels[6], 0x577},
      {DimExpRadio, 0x578}, {DimSetCenterCheck, 0x579},
      {TextTab, 0x580}, {TextAnglQueryCheck, 0x581}, {ConvertTab, 0x590}, {ReadLayerOpenCheck, 0x591},
      {DxfWriteTitleCheck, 0x592}, {DxfTextFactorLabel, 0x593}};
  for (const auto& [w, id] : rest) set(w, id);
}
