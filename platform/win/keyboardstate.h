#pragma once
// The modifier-key seam: whether Ctrl, Shift and Alt are held down now. The
// program reads the Qt implementation; tests install FakeKeyboardState.

#include <Qt>
#include <memory>

namespace win {

class KeyboardState {
public:
    virtual ~KeyboardState() = default;
    virtual Qt::KeyboardModifiers modifiers() const = 0;
};

// The installed state (the Qt implementation until another is installed).
const KeyboardState& keyboardState();
// Installs state and returns the one it replaces.
std::unique_ptr<KeyboardState> setKeyboardState(std::unique_ptr<KeyboardState> state);

} // namespace win
