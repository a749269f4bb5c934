#include "platform/win/qtkeyboardstate.h"

#include <QGuiApplication>

namespace win {

Qt::KeyboardModifiers QtKeyboardState::modifiers() const {
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return Qt::NoModifier;
    return QGuiApplication::queryKeyboardModifiers();
}

} // namespace win
