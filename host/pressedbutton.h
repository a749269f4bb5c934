#pragma once
// The wizard button a waiting script receives. PressButton stores a code
// (0 Cancel, 1 Back, 2 Next, 3 Finish; a script may store any integer);
// GetPressedButton waits in a nested message loop until a new code arrives.

#include <cstdint>

namespace host {

class WizardWindow;

// The last stored code; -1 while a script waits. 0 at program start.
std::int32_t PressedButton();
void PressButton(std::int32_t button);
// Forgets any stored code, then handles messages until PressButton stores
// one. With no open main window nothing can press a button: the answer is
// then 0 (Cancel) at once, as closing the window would give.
std::int32_t GetPressedButton(const WizardWindow* main);

} // namespace host
