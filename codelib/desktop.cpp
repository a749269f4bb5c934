#include "codelib/desktop.h"

#include <QFontDatabase>
#include <QGuiApplication>

namespace codelib {

void InitDefaultFont() {
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return;
    QGuiApplication::setFont(QFontDatabase::systemFont(QFontDatabase::GeneralFont));
}

bool IsCompositionEnabled() {
    return false;
}

} // namespace codelib
