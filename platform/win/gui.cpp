/*
 * Answers whether Qt's GUI or widget layer exists by the class of the application instance, and
 * estimates a title bar's width from font metrics.
 */
#include "platform/win/gui.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QString>

namespace win {

bool haveGui() {
    // qobject_cast gives null both with no instance and with a plain QCoreApplication.
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

bool haveWidgets() {
    return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

int titleBarWidth(const QString& title) {
    if (!haveGui()) return 0;
    // A fixed allowance for the icon and the buttons is added to the measured text.
    constexpr int kIconAndButtons = 110;
    QFont font = QGuiApplication::font();
    font.setBold(true);
    return QFontMetrics(font).horizontalAdvance(title) + kIconAndButtons;
}

} // namespace win
