#pragma once
// Modifier keys as the window system reports them at the moment of asking.

#include "platform/win/keyboardstate.h"

namespace win {

class QtKeyboardState : public KeyboardState {
public:
    // No modifiers when there is no QGuiApplication.
    Qt::KeyboardModifiers modifiers() const override;
};

} // namespace win
