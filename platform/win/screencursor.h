#pragma once
// The application's screen cursor: the hourglass while the program is busy.

namespace win {

// Shows the busy cursor over all windows of the application (true) or the
// default cursor (false). Setting it twice is setting it once. Call on the
// user-interface thread; does nothing without a QGuiApplication.
void setBusyCursor(bool busy);
bool isBusyCursor();

} // namespace win
