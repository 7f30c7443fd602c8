/*
 * Builds a modal dialog around a plain-text editor with numbered lines and hands the typed lines
 * back as CP932 bytes. The editor reserves a left margin as wide as its longest line number, and a
 * child widget lying over that margin passes its paint events back to the editor. A caller runs
 * ShowModal first and reads CodeLines after kOk; nothing here clears the text between showings.
 */
#include "cam/ncview/insert_nc_form.h"

#include <QApplication>
#include <algorithm>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QTextBlock>
#include <QVBoxLayout>

#include "platform/text/language_texts.h"
#include "platform/text/cp932_qt.h"
#include "platform/ui/button_texts.h"
#include "platform/ui/cp932_plain_text.h"

TInsertNcForm* InsertNcForm = nullptr;

// Only forwards its painting: the block geometry that places the numbers is protected in
// QPlainTextEdit, so the editor has to do the drawing.
class NumberGutter : public QWidget {
 public:
  explicit NumberGutter(TNumberedEdit* edit) : QWidget(edit), edit_(edit) {}

 protected:
  void paintEvent(QPaintEvent*) override { edit_->PaintGutter(*this); }

 private:
  TNumberedEdit* edit_;
};

TNumberedEdit::TNumberedEdit(QWidget* parent) : jv::PlainTextEdit(parent) {
  gutter_ = new NumberGutter(this);
  setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  setLineWrapMode(QPlainTextEdit::NoWrap);
  auto fit = [this] { setViewportMargins(GutterWidth(), 0, 0, 0); };
  connect(this, &QPlainTextEdit::blockCountChanged, this, fit);
  // A vertical scroll shifts the pixels already drawn, so just the uncovered strip is painted
  // again; with dy 0 the changed rows alone are refreshed.
  connect(this, &QPlainTextEdit::updateRequest, this, [this](const QRect& rect, int dy) {
    if (dy) gutter_->scroll(0, dy);
    else gutter_->update(0, rect.y(), gutter_->width(), rect.height());
  });
  fit();
}

int TNumberedEdit::GutterWidth() const {
  const int digits = QString::number(std::max(1, blockCount())).size();
  return 8 + fontMetrics().horizontalAdvance(QLatin1Char('9')) * std::max(2, digits);
}

void TNumberedEdit::resizeEvent(QResizeEvent* event) {
  jv::PlainTextEdit::resizeEvent(event);
  const QRect r = contentsRect();
  gutter_->setGeometry(r.left(), r.top(), GutterWidth(), r.height());
}

void TNumberedEdit::PaintGutter(QWidget& gutter) {
  QPainter p(&gutter);
  p.fillRect(gutter.rect(), palette().color(QPalette::Window));
  p.setPen(palette().color(QPalette::PlaceholderText));
  const int width = gutter.width() - 4;
  // Starting at the first visible block and stopping below the gutter keeps the cost to one
  // screenful, however long the text is.
  for (QTextBlock b = firstVisibleBlock(); b.isValid(); b = b.next()) {
    const QRectF box = blockBoundingGeometry(b).translated(contentOffset());
    if (box.top() > gutter.height()) break;
    if (b.isVisible())
      p.drawText(0, static_cast<int>(box.top()), width, fontMetrics().height(), Qt::AlignRight,
                 QString::number(b.blockNumber() + 1));
  }
}

TInsertNcForm::TInsertNcForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("InsertNcForm"));
  setModal(true);
  auto* layout = new QVBoxLayout(this);
  CodeEdit = new TNumberedEdit(this);
  CodeEdit->setObjectName(QStringLiteral("CodeEdit"));
  layout->addWidget(CodeEdit, 1);
  // The lines become NC text of the program.
  jv::KeepNcTextToCp932(*CodeEdit);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  Button2 = new QPushButton(jv::OkButtonText(), this);
  Button2->setObjectName(QStringLiteral("Button2"));
  Button1 = new QPushButton(jv::CancelButtonText(), this);
  Button1->setObjectName(QStringLiteral("Button1"));
  // Enter belongs to the editor, where it starts a new line.
  Button2->setAutoDefault(false);
  Button1->setAutoDefault(false);
  buttons->addWidget(Button2);
  buttons->addWidget(Button1);
  layout->addLayout(buttons);
  connect(Button2, &QPushButton::clicked, this, &TInsertNcForm::accept);
  connect(Button1, &QPushButton::clicked, this, &TInsertNcForm::reject);
  setFixedSize(420, 300);
  // The first dialog built becomes the shared one; the destructor clears the pointer only for that
  // one.
  if (!InsertNcForm) InsertNcForm = this;
  FormCreate();
}

TInsertNcForm::~TInsertNcForm() {
  if (InsertNcForm == this) InsertNcForm = nullptr;
}

void TInsertNcForm::FormCreate() {
  setWindowTitle(jv::QStringFromCp932(jv::ProgramTexts().TextById(0xB130)));
}

int TInsertNcForm::ShowModal() {
  if (QWidget* over = parentWidget() ? parentWidget()->window() : QApplication::activeWindow()) {
    if (over != this) move(over->geometry().center() - rect().center());
  }
  // Escape or closing the window rejects the dialog, so both give kCancel.
  return exec() == QDialog::Accepted ? kOk : kCancel;
}

std::vector<std::string> TInsertNcForm::CodeLines() const { return jv::Cp932Lines(*CodeEdit); }
