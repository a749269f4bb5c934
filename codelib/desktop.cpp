/*
 * Sets the application font from the desktop's general font when a GUI exists, and reports
 * composition as always off.
 */
#include "codelib/desktop.h"

#include "platform/win/gui.h"

#include <QFontDatabase>
#include <QGuiApplication>

namespace codelib {

void InitDefaultFont() {
    if (!win::haveGui()) return;
    QGuiApplication::setFont(QFontDatabase::systemFont(QFontDatabase::GeneralFont));
}

bool IsCompositionEnabled() {
    return false;
}

} // namespace codelib
