// What the message queue, the timers and the input state ask of each
// other. Internal to platform/user.
#pragma once

#include "platform/user/user_types.h"

namespace vez {

// Message queue: puts a message at the head of the queue (TranslateMessage's
// characters come before whatever else is waiting).
void PostMessageFirst(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// Timers: milliseconds until a timer the filter matches is due (0 when one
// is), or -1 when there is none.
int MsUntilTimer(HWND filter);
// The WM_TIMER of the most overdue timer the filter matches; removing it
// starts the timer's next period.
bool TakeDueTimer(HWND filter, bool remove, MSG* out);

// Input: the key state follows the key messages as they are retrieved.
void NoteInputRetrieved(const MSG& msg);
// Where the cursor is, for the position stamped on posted messages.
POINT CurrentCursorPos();

}  // namespace vez
