#include "core/window/draw_form.h"

TDrawForm* DrawForm = nullptr;

TDrawForm::TDrawForm(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("DrawForm"));
  setFocusPolicy(Qt::StrongFocus);
  // Kana and kanji come from an input method as committed text.
  setAttribute(Qt::WA_InputMethodEnabled);
  if (!DrawForm) DrawForm = this;
  FormCreate();
  InstallInteractionHooks();
}

TDrawForm::~TDrawForm() {
  FormDestroy();
  if (DrawForm == this) DrawForm = nullptr;
}
