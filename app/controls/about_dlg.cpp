#include "app/controls/about_dlg.h"

#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/ui/button_texts.h"
#include "platform/ui/plain_text_edit.h"

TAboutDlg::TAboutDlg(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("AboutDlg"));
  setModal(true);
  auto* layout = new QVBoxLayout(this);
  auto* picture = new QLabel(this);
  picture->setObjectName(QStringLiteral("LogoImage"));
  picture->setFixedSize(64, 64);
  picture->setFrameStyle(QFrame::Panel | QFrame::Raised);
  layout->addWidget(picture, 0, Qt::AlignHCenter);

  VersionLabel = new QLabel(this);
  VersionLabel->setObjectName(QStringLiteral("VersionLabel"));
  QFont big = VersionLabel->font();
  big.setPointSize(big.pointSize() * 2);
  big.setBold(true);
  VersionLabel->setFont(big);
  VersionLabel->setStyleSheet(QStringLiteral("color: navy;"));
  VersionLabel->setFrameStyle(QFrame::Panel | QFrame::Raised);
  layout->addWidget(VersionLabel, 0, Qt::AlignHCenter);

  auto* bevel = new QFrame(this);
  bevel->setFrameStyle(QFrame::HLine | QFrame::Sunken);
  layout->addWidget(bevel);
  auto* kind = new QLabel(QStringLiteral("2D CAD/CAM System"), this);
  kind->setObjectName(QStringLiteral("KindLabel"));
  kind->setFrameStyle(QFrame::Panel | QFrame::Raised);
  layout->addWidget(kind, 0, Qt::AlignHCenter);

  // The acknowledgements the fonts compiled into the program ask for.
  QFile notice(QStringLiteral(":/fonts/stroke_font_notice.txt"));
  if (notice.open(QIODevice::ReadOnly)) {
    auto* text = new jv::PlainTextEdit(this);
    text->setPlainText(QString::fromUtf8(notice.readAll()));
    text->setObjectName(QStringLiteral("AcknowledgementsText"));
    text->setReadOnly(true);
    text->setFixedSize(520, 160);
    layout->addWidget(text, 0, Qt::AlignHCenter);
  }

  auto* ok = new QPushButton(jv::OkButtonText(), this);
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  layout->addWidget(ok, 0, Qt::AlignHCenter);
  layout->setSizeConstraint(QLayout::SetFixedSize);
}
