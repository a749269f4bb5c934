/*
 * Sends the tray icon's balloons to the session bus's notification server and turns its answers
 * and signals into TrayBalloon reports. available() finds the server, registered or activatable,
 * and subscribes once to NotificationClosed and ActionInvoked. show() sends Notify, but the first
 * balloon waits for GetCapabilities so its body can be escaped when the server reads markup. Each
 * Notify carries a serial, and only the one matching wanted_ may become current. live_ holds the
 * ids whose end is still to be reported, so each is reported once.
 */
#include "codelib/trayiconnotify_p.h"

#include "codelib/product.h"

#include "platform/vcl/eventguard.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QVariantMap>

namespace codelib {

namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");
const QString kDefaultAction = QStringLiteral("default");
// The bus daemon answers its own calls at once; a second is plenty.
constexpr int kBusTimeoutMs = 1000;

// NotificationClosed's reasons.
constexpr uint kExpired = 1;

// Kinds other than bikInfo, bikWarning and bikError give an empty name, and the notification
// carries no icon.
QString iconName(int kind) {
    switch (kind) {
    case bikInfo:
        return QStringLiteral("dialog-information");
    case bikWarning:
        return QStringLiteral("dialog-warning");
    case bikError:
        return QStringLiteral("dialog-error");
    default:
        return QString();
    }
}

QDBusMessage call(const QString& method) {
    return QDBusMessage::createMethodCall(kService, kPath, kInterface, method);
}

} // namespace

DesktopNotifications::DesktopNotifications(Report report) : report_(std::move(report)) {}

// Only available() subscribes, so there is nothing to undo unless both connections were made.
DesktopNotifications::~DesktopNotifications() {
    if (subscribed_) {
        QDBusConnection bus = QDBusConnection::sessionBus();
        bus.disconnect(kService, kPath, kInterface, QStringLiteral("NotificationClosed"), this,
                       SLOT(closed(uint, uint)));
        bus.disconnect(kService, kPath, kInterface, QStringLiteral("ActionInvoked"), this,
                       SLOT(invoked(uint, QString)));
    }
}

bool DesktopNotifications::available() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface()) return false;
    bool there = bus.interface()->isServiceRegistered(kService);
    if (!there) {
        // The activatable names are read at most once, even when the call fails; a server
        // registered later is still found by isServiceRegistered above.
        if (!activatableRead_) {
            activatableRead_ = true;
            const QDBusMessage reply =
                bus.call(QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"),
                                                        QStringLiteral("/org/freedesktop/DBus"),
                                                        QStringLiteral("org.freedesktop.DBus"),
                                                        QStringLiteral("ListActivatableNames")),
                         QDBus::Block, kBusTimeoutMs);
            if (reply.type() == QDBusMessage::ReplyMessage)
                activatable_ = reply.arguments().value(0).toStringList();
        }
        there = activatable_.contains(kService);
    }
    // subscribed_ is true only when both connections succeed; otherwise available() answers false
    // and tries again on its next call.
    if (there && !subscribed_) {
        subscribed_ = bus.connect(kService, kPath, kInterface, QStringLiteral("NotificationClosed"),
                                  this, SLOT(closed(uint, uint))) &&
                      bus.connect(kService, kPath, kInterface, QStringLiteral("ActionInvoked"),
                                  this, SLOT(invoked(uint, QString)));
    }
    return there && subscribed_;
}

bool DesktopNotifications::show(const QString& title, const QString& text, int kind,
                                int timeoutMs) {
    const Balloon b{title, text, kind, timeoutMs};
    // Serials start at 1. Two shows before any answer get serials 1 and 2, leaving wanted_ at 2,
    // so the answer for 1 closes its notification in answered().
    wanted_ = ++serial_;
    if (capabilitiesKnown_) {
        send(b, wanted_);
        return true;
    }
    // The body is markup or plain text depending on the server: the first
    // balloon waits for its capabilities.
    waiting_ = b;
    hasWaiting_ = true;
    // Until the capabilities arrive, each further show overwrites waiting_; only the newest
    // balloon is sent, under the serial wanted_ holds then.
    if (!capabilitiesAsked_) {
        capabilitiesAsked_ = true;
        auto* watcher = new QDBusPendingCallWatcher(
            QDBusConnection::sessionBus().asyncCall(call(QStringLiteral("GetCapabilities"))), this);
        connect(
            watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* w) {
                w->deleteLater();
                const QDBusPendingReply<QStringList> reply = *w;
                // A failed or invalid reply leaves markup_ false, so text is sent unescaped.
                markup_ = reply.isValid() && reply.value().contains(QStringLiteral("body-markup"));
                capabilitiesKnown_ = true;
                if (hasWaiting_) {
                    hasWaiting_ = false;
                    send(waiting_, wanted_);
                }
            });
    }
    return true;
}

void DesktopNotifications::send(const Balloon& b, unsigned serial) {
    QDBusMessage notify = call(QStringLiteral("Notify"));
    const QVariantMap hints{{QStringLiteral("urgency"), QVariant::fromValue(uchar(1))}};
    // Arguments in Notify's order: application name, replaces id 0 for a new notification, icon,
    // summary, body, the action list of key "default" with an empty label, hints with normal
    // urgency, and the time-out, where -1 asks for the server's default.
    notify << ProductName << uint(0) << iconName(b.kind) << b.title
           << (markup_ ? b.text.toHtmlEscaped() : b.text) << QStringList{kDefaultAction, QString()}
           << hints << qint32(b.timeoutMs > 0 ? b.timeoutMs : -1);
    auto* watcher =
        new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(notify), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, serial](QDBusPendingCallWatcher* w) { answered(w, serial); });
}

void DesktopNotifications::answered(QDBusPendingCallWatcher* w, unsigned serial) {
    w->deleteLater();
    const QDBusPendingReply<uint> reply = *w;
    // Without an id nothing can be closed and no Shown is reported.
    if (!reply.isValid()) return; // the server refused it: nothing is shown
    const uint id = reply.value();
    if (serial != wanted_) {
        // Closed or replaced before the server answered.
        QDBusConnection::sessionBus().asyncCall(call(QStringLiteral("CloseNotification")) << id);
        return;
    }
    current_ = id;
    live_.insert(id);
    vcl::guarded(nullptr, [this] { report_(TrayBalloon::Shown); });
}

void DesktopNotifications::close() {
    // Serials start at 1, so wanted_ 0 matches no pending Notify; its answer then closes its
    // notification.
    wanted_ = 0;
    hasWaiting_ = false;
    if (!current_) return;
    // It stays live: the server's NotificationClosed reports it hidden.
    QDBusConnection::sessionBus().asyncCall(call(QStringLiteral("CloseNotification")) << current_);
    current_ = 0;
}

void DesktopNotifications::closed(uint id, uint reason) {
    // erase returns 0 for ids never shown here or already reported.
    if (!live_.erase(id)) return; // another program's, or already told
    if (id == current_) current_ = 0;
    vcl::guarded(nullptr, [&] {
        report_(reason == kExpired ? TrayBalloon::TimedOut : TrayBalloon::Hidden);
    });
}

void DesktopNotifications::invoked(uint id, const QString& action) {
    // Erasing the id here makes the NotificationClosed that follows the click find nothing, so no
    // Hidden is reported after Clicked.
    if (action != kDefaultAction || !live_.erase(id)) return;
    // The click ends the balloon: its closing after the click reports no
    // hide as well.
    if (id == current_) current_ = 0;
    vcl::guarded(nullptr, [this] { report_(TrayBalloon::Clicked); });
}

} // namespace codelib
