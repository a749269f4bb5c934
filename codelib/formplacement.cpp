/*
 * Restores and stores a window's placement as integer keys of the settings store, reached through
 * PlaceableWindow. LoadFormPlacement reads the keys under one path, brings the position onto the
 * size that ScreenGeometry reports through keepOnScreen, sets the window state and then the
 * bounds; SaveFormPlacement writes the same keys back. primaryScreen answers one shared Qt-backed
 * geometry.
 */
#include "codelib/formplacement.h"

#include "codelib/settings.h"
#include "platform/win/gui.h"

#include <QGuiApplication>
#include <QScreen>

namespace codelib {

namespace {

// Default for Left and Top, so that an absent key can be told apart from any stored position.
constexpr int kNotStored = -44444;

QString placementPath(const PlaceableWindow& form, const QString& name) {
    return QStringLiteral("Positions\\") + (name.isEmpty() ? form.name() : name);
}

// A stored position on one axis, kept on a screen of the given extent.
int keepOnScreen(int stored, int extent, int screen) {
    // No known screen size (an empty QSize gives -1) leaves the stored value, or 0 when none is
    // stored.
    if (screen <= 0) return stored == kNotStored ? 0 : stored;
    // Example: extent 800 on a 1920 screen gives 560.
    if (stored == kNotStored) return (screen - extent) / 2; // truncates toward zero
    if (stored < 0) stored = 0;
    // Checked after the left edge, so a window wider than the screen ends at a negative position:
    // extent 2000 on 1920 gives -80.
    if (stored + extent > screen) stored = screen - extent;
    return stored;
}

class QtPrimaryScreen : public ScreenGeometry {
public:
    QSize primaryScreenSize() const override {
        if (!win::haveGui()) return QSize();
        const QScreen* s = QGuiApplication::primaryScreen();
        return s ? s->geometry().size() : QSize();
    }
};

} // namespace

const ScreenGeometry& primaryScreen() {
    static QtPrimaryScreen screen;
    return screen;
}

void LoadFormPlacement(PlaceableWindow& form, bool withSize, const QString& name, int defWidth,
                       int defHeight, const ScreenGeometry& screen) {
    const QString path = placementPath(form, name);
    const QRect current = form.bounds();
    int width = current.width();
    int height = current.height();
    if (withSize) {
        width = XMLReadInt(path, QStringLiteral("Width"), defWidth);
        height = XMLReadInt(path, QStringLiteral("Height"), defHeight);
    }
    const QSize size = screen.primaryScreenSize();
    const int left =
        keepOnScreen(XMLReadInt(path, QStringLiteral("Left"), kNotStored), width, size.width());
    const int top =
        keepOnScreen(XMLReadInt(path, QStringLiteral("Top"), kNotStored), height, size.height());
    const int state = XMLReadInt(path, QStringLiteral("WindowState"), wsNormal);
    // A window never opens minimised; a state that is no window state is normal.
    form.setWindowState(state == wsMaximized ? wsMaximized : wsNormal);
    // The state is read back from the window rather than assumed, and a maximised window keeps its
    // own bounds.
    if (form.windowState() == wsNormal) form.setBounds(QRect(left, top, width, height));
}

void SaveFormPlacement(const PlaceableWindow& form, bool withSize, const QString& name) {
    const QString path = placementPath(form, name);
    const QRect b = form.bounds();
    XMLWriteInt(path, QStringLiteral("Left"), b.left());
    XMLWriteInt(path, QStringLiteral("Top"), b.top());
    if (withSize) {
        XMLWriteInt(path, QStringLiteral("Width"), b.width());
        XMLWriteInt(path, QStringLiteral("Height"), b.height());
    }
    // A minimised window is stored as normal.
    XMLWriteInt(path, QStringLiteral("WindowState"),
                form.windowState() == wsMaximized ? wsMaximized : wsNormal);
}

} // namespace codelib
