#pragma once
// MinimizeWatcher: tells a window once its widget has been minimised by the
// system, after the minimise has been carried out (the program may then
// hide to the tray). It goes with the widget it watches and never consumes
// an event; what it tells runs inside the exception boundary.
//
// A widget has at most one watcher, so a minimise is told once however many
// parts ask to hear of it: the main window and the script editor watch
// themselves, and the tray services watch a main window that does not.

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>

namespace host {

class MinimizeWatcher final : public QObject {
public:
    QWidget* watched() const { return widget_; }
    // The watcher of widget, or nullptr.
    static MinimizeWatcher* of(QWidget* widget);
    // The watcher of widget, made with minimized unless it has one (which
    // keeps what it tells).
    static MinimizeWatcher* ensure(QWidget* widget, std::function<void()> minimized);
    // The watcher of widget, telling minimized from now on: the window's own
    // handler takes over from one installed on its behalf.
    static MinimizeWatcher* install(QWidget* widget, std::function<void()> minimized);

protected:
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    MinimizeWatcher(QWidget* widget, std::function<void()> minimized);

    QPointer<QWidget> widget_;
    std::function<void()> minimized_;
};

} // namespace host
