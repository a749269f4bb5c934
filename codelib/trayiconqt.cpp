// The notification-area icon over QSystemTrayIcon (the StatusNotifierItem
// D-Bus protocol or the X11 tray, whichever the desktop has), its balloons
// as desktop notifications, and the hook that sees the main window being
// minimised.

#include "codelib/trayicon.h"
#include "codelib/trayiconnotify_p.h"

#include "platform/vcl/application.h"
#include "platform/vcl/eventguard.h"
#include "platform/vcl/form.h"
#include "platform/win/gui.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QPixmap>
#include <QStyleHints>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QWidget>

namespace codelib {

namespace {

// Qt shows an icon without a picture as nothing at all: take the
// application's own icon then.
QIcon iconOf(const QImage& image) {
    if (!image.isNull()) return QIcon(QPixmap::fromImage(image));
    return QGuiApplication::windowIcon();
}

QSystemTrayIcon::MessageIcon messageIcon(int kind) {
    switch (kind) {
    case bikInfo:
        return QSystemTrayIcon::Information;
    case bikWarning:
        return QSystemTrayIcon::Warning;
    case bikError:
        return QSystemTrayIcon::Critical;
    default:
        return QSystemTrayIcon::NoIcon;
    }
}

// The platform's default balloon time-out for a time-out of 0.
constexpr int kDefaultBalloonMs = 10000;

// Balloons go to the desktop's notification server when one answers on the
// session bus (it reports them shown, hidden, timed out and clicked, and
// can take one away); without one, to QSystemTrayIcon's messages.
class QtTrayBackend : public TrayBackend {
public:
    QtTrayBackend()
        : notifications_([this](TrayBalloon what) {
              if (sink_) sink_->trayBalloon(what);
          }) {}

    void setSink(TrayBackendSink* sink) override { sink_ = sink; }

    bool available() const override {
        return win::haveWidgets() && QSystemTrayIcon::isSystemTrayAvailable();
    }

    bool add(const QImage& image, const QString& tip) override {
        shown_ = true;
        if (!available()) return false;
        ensure();
        icon_->setIcon(iconOf(image));
        icon_->setToolTip(tip);
        icon_->show();
        return true;
    }

    bool modify(const QImage& image, const QString& tip) override {
        if (!icon_ || !icon_->isVisible()) return false;
        icon_->setIcon(iconOf(image));
        icon_->setToolTip(tip);
        return true;
    }

    bool remove() override {
        shown_ = false;
        if (!icon_ || !icon_->isVisible()) return false;
        icon_->hide();
        return true;
    }

    // A balloon belongs to a shown icon. Desktops without a notification
    // area still show notifications, so there the program's wish to show
    // the icon is enough.
    bool showBalloon(const QString& title, const QString& text, int kind, int timeoutMs) override {
        if (shown_ && win::haveGui() && notifications_.available())
            return notifications_.show(title, text, kind, timeoutMs);
        if (!icon_ || !icon_->isVisible() || !QSystemTrayIcon::supportsMessages()) return false;
        icon_->showMessage(title, text, messageIcon(kind),
                           timeoutMs > 0 ? timeoutMs : kDefaultBalloonMs);
        return true;
    }

    // QSystemTrayIcon's messages go away by themselves; Qt has no call to
    // take one away.
    void hideBalloon() override { notifications_.close(); }

    bool cursorPos(vcl::TPoint& pos) const override {
        if (!win::haveGui()) return false;
        const QPoint p = QCursor::pos();
        pos = vcl::TPoint{p.x(), p.y()};
        return true;
    }

    int doubleClickTime() const override {
        return win::haveGui() ? QGuiApplication::styleHints()->mouseDoubleClickInterval() : 400;
    }

private:
    void ensure() {
        if (icon_) return;
        icon_ = std::make_unique<QSystemTrayIcon>();
        QObject::connect(icon_.get(), &QSystemTrayIcon::activated, icon_.get(),
                         [this](QSystemTrayIcon::ActivationReason r) { activated(r); });
        QObject::connect(icon_.get(), &QSystemTrayIcon::messageClicked, icon_.get(), [this] {
            if (sink_) vcl::guarded(nullptr, [this] { sink_->trayBalloon(TrayBalloon::Clicked); });
        });
    }

    // Qt reports whole clicks; the icon's logic expects the button's down
    // and up, so each click is told as both.
    void activated(QSystemTrayIcon::ActivationReason reason) {
        if (!sink_) return;
        vcl::guarded(nullptr, [&] {
            switch (reason) {
            case QSystemTrayIcon::Trigger:
                sink_->trayMouse(TrayMouse::LeftDown);
                sink_->trayMouse(TrayMouse::LeftUp);
                break;
            case QSystemTrayIcon::DoubleClick:
                sink_->trayMouse(TrayMouse::LeftDouble);
                sink_->trayMouse(TrayMouse::LeftUp);
                break;
            case QSystemTrayIcon::Context:
                sink_->trayMouse(TrayMouse::RightDown);
                sink_->trayMouse(TrayMouse::RightUp);
                break;
            case QSystemTrayIcon::MiddleClick:
                sink_->trayMouse(TrayMouse::MiddleDown);
                sink_->trayMouse(TrayMouse::MiddleUp);
                break;
            case QSystemTrayIcon::Unknown:
                break;
            }
        });
    }

    std::unique_ptr<QSystemTrayIcon> icon_;
    TrayBackendSink* sink_ = nullptr;
    DesktopNotifications notifications_;
    bool shown_ = false; // the icon is meant to be in the notification area
};

// Watches the application's windows for the main window being minimised
// and lets the icon hide it to the tray once the state change is done. It
// never consumes an event.
class MinimizeHook : public QObject {
public:
    explicit MinimizeHook(TTrayIcon* icon) : icon_(icon) { qApp->installEventFilter(this); }

    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() != QEvent::WindowStateChange || !o->isWidgetType() ||
            !icon_->MinimizeToTray())
            return false;
        auto* w = static_cast<QWidget*>(o);
        if (!w->isWindow() || !(w->windowState() & Qt::WindowMinimized)) return false;
        vcl::TForm* main = vcl::Application ? vcl::Application->MainForm() : nullptr;
        if (main && main->widgetExists() && main->widget() == w)
            QTimer::singleShot(
                0, this, [this] { vcl::guarded(icon_, [this] { icon_->MainFormMinimized(); }); });
        return false;
    }

private:
    TTrayIcon* icon_;
};

} // namespace

std::unique_ptr<TrayBackend> makeQtTrayBackend() {
    return std::make_unique<QtTrayBackend>();
}

std::unique_ptr<QObject> makeMinimizeHook(TTrayIcon* icon) {
    if (!win::haveWidgets()) return nullptr;
    return std::make_unique<MinimizeHook>(icon);
}

} // namespace codelib
