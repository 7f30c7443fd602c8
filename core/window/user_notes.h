#pragma once
// Shows what the drawing's operations left for the user, in order.
#include "core/model/user_note.h"

namespace jv {

void ShowUserNotes(const jv::UserNotes& notes);

}  // namespace jv
