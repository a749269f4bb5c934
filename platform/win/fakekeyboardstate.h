#pragma once
// Test double of the modifier-key seam: answers the modifiers it was given.

#include "platform/win/keyboardstate.h"

namespace win {

class FakeKeyboardState : public KeyboardState {
public:
    explicit FakeKeyboardState(Qt::KeyboardModifiers held = Qt::NoModifier) : held_(held) {}
    Qt::KeyboardModifiers modifiers() const override { return held_; }
    void setModifiers(Qt::KeyboardModifiers held) { held_ = held; }

private:
    Qt::KeyboardModifiers held_;
};

} // namespace win
