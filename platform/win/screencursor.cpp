/*
 * Remembers whether the busy override cursor is pushed, so only a change pushes or pops an
 * override, and each pop matches the one push.
 */
#include "platform/win/screencursor.h"

#include "platform/win/gui.h"

#include <QCursor>
#include <QGuiApplication>

namespace win {

namespace {
bool g_busy = false;
}

void setBusyCursor(bool busy) {
    if (!haveGui()) return;
    if (busy == g_busy) return;
    g_busy = busy;
    if (busy)
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    else
        QGuiApplication::restoreOverrideCursor();
}

bool isBusyCursor() {
    return g_busy;
}

} // namespace win
