#pragma once
// MinimizeWatcher: tells a window once its widget has been minimised by the
// system, after the minimise has been carried out (the program may then
// hide to the tray). It goes with the widget it watches and never consumes
// an event. The main window and the script editor use it.

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>

namespace host {

class MinimizeWatcher final : public QObject {
public:
    MinimizeWatcher(QWidget* widget, std::function<void()> minimized);
    QWidget* watched() const { return widget_; }
    // The watcher of widget, made with minimized unless it has one.
    static MinimizeWatcher* ensure(QWidget* widget, std::function<void()> minimized);

protected:
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    QPointer<QWidget> widget_;
    std::function<void()> minimized_;
};

} // namespace host
