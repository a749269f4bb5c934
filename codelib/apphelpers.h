#pragma once
// Application helpers: process priority, the hourglass cursor and the
// modifier-key tests.

namespace codelib {

// Sets the process's priority class and the calling thread's priority from
// the index 0..6 (idle ... real-time); False for another index, or when the
// user may not raise the priority that far.
bool SetAppPriority(int PriorityIndex);
// The application's screen cursor: the hourglass when Show is true, else the
// default cursor.
void WaitCursor(bool Show);
bool IsCtrlPressed();
bool IsShiftPressed();
bool IsAltPressed();

} // namespace codelib
