#pragma once
// Window placement kept in the settings store: Left, Top, Width, Height and
// WindowState under "Positions\" + the window's name in the current section.
// A restored window is kept on the primary screen. Windows are reached
// through PlaceableWindow, which the program's form class implements.

#include <QRect>
#include <QSize>
#include <QString>

namespace codelib {

// The window states as stored: TWindowState's wsNormal, wsMinimized,
// wsMaximized.
enum TWindowState : int { wsNormal = 0, wsMinimized = 1, wsMaximized = 2 };

class PlaceableWindow {
public:
    virtual ~PlaceableWindow() = default;
    // The window's component name, used when no placement name is given.
    virtual QString name() const = 0;
    // Left, top, width and height of the window's frame.
    virtual QRect bounds() const = 0;
    // Moves and sizes the window in one step.
    virtual void setBounds(const QRect& bounds) = 0;
    virtual TWindowState windowState() const = 0;
    virtual void setWindowState(TWindowState state) = 0;
};

// The size of the primary screen (the whole screen, not its work area).
class ScreenGeometry {
public:
    virtual ~ScreenGeometry() = default;
    virtual QSize primaryScreenSize() const = 0;
};

// The primary screen of the running application (an empty size when there
// is none).
const ScreenGeometry& primaryScreen();

// Restores a window. With withSize the stored Width and Height (defaults
// defWidth, defHeight) are used, else the window's own size. A position not
// stored centres the window; one off the screen is moved back onto it. A
// stored minimised state opens the window normal. The bounds are set only
// when the window's state is then normal.
void LoadFormPlacement(PlaceableWindow& form, bool withSize, const QString& name, int defWidth,
                       int defHeight, const ScreenGeometry& screen = primaryScreen());
// Stores Left and Top, with withSize Width and Height, and WindowState (2
// when maximised, else 0).
void SaveFormPlacement(const PlaceableWindow& form, bool withSize, const QString& name);

} // namespace codelib
