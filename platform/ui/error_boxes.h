#pragma once
// The operation-error box every command uses: a beep, then a box titled
// "オペレーションエラー" with the exclamation icon.
#include <string>

namespace jv {

void ShowErrorMessage(const std::string& text);  // text in CP932
void ShowErrorText(int textId);                  // the text of a text id

}  // namespace jv
