#pragma once
// Clipboard change notification: listeners of the whole process hear of
// every change of the clipboard's content that the installed clipboard
// service reports (clipboardservice.h), on the user-interface thread. What
// the desktop's clipboard reports depends on the display: on X11 every
// change, by any program; on Wayland the changes by other programs only
// while a window of ours has the keyboard focus (the compositor tells
// unfocused clients nothing), and a change made meanwhile when the focus
// returns; offscreen only the changes made by this process.

#include <functional>

namespace win {

using ClipboardListener = std::function<void()>;

// Adds a listener (and makes the installed service watch); returns its id.
int addClipboardListener(ClipboardListener listener);
void removeClipboardListener(int id);
int clipboardListenerCount();
// Runs every listener once. A listener may add or remove listeners, itself
// included; one removed meanwhile is not run. Listeners must not throw.
void notifyClipboardChanged();

} // namespace win
