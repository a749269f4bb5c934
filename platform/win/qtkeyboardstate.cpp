/*
 * Reports the modifier keys held at the moment of the call by asking the window system through Qt,
 * and reports none when there is no GUI.
 */
#include "platform/win/qtkeyboardstate.h"

#include "platform/win/gui.h"

#include <QGuiApplication>

namespace win {

Qt::KeyboardModifiers QtKeyboardState::modifiers() const {
    if (!haveGui()) return Qt::NoModifier;
    return QGuiApplication::queryKeyboardModifiers();
}

} // namespace win
