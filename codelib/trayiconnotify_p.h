#pragma once
// The tray icon's balloons as desktop notifications: the
// org.freedesktop.Notifications service on the session bus. Notify shows
// one (its answer is the balloon being shown), CloseNotification takes it
// away, the NotificationClosed signal tells why it went (expired, or
// dismissed and closed) and ActionInvoked tells a click. Every call is
// asynchronous, so a slow or hung server never holds the user-interface
// thread; the answers arrive as events of the thread's loop.

#include "codelib/trayicon.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <set>

class QDBusPendingCallWatcher;

namespace codelib {

class DesktopNotifications : public QObject {
    Q_OBJECT
public:
    using Report = std::function<void(TrayBalloon)>;
    explicit DesktopNotifications(Report report);
    ~DesktopNotifications() override;

    // Whether a notification server is on the session bus now or can be
    // started by it (asks the bus itself, which answers at once).
    bool available();
    // Sends the balloon: the kind's icon ("dialog-information",
    // "dialog-warning", "dialog-error", none for bikNone), its text as plain
    // text, timeoutMs (0: the server's default). True when it was sent.
    bool show(const QString& title, const QString& text, int kind, int timeoutMs);
    // Takes the current balloon away (also one whose Notify is still
    // unanswered).
    void close();

private Q_SLOTS:
    void closed(uint id, uint reason);
    void invoked(uint id, const QString& action);

private:
    struct Balloon {
        QString title, text;
        int kind = 0, timeoutMs = 0;
    };
    void send(const Balloon& b, unsigned serial);
    void answered(QDBusPendingCallWatcher* call, unsigned serial);

    Report report_;
    // The balloon waiting for the server's capabilities (asked once).
    Balloon waiting_;
    bool hasWaiting_ = false;
    bool subscribed_ = false;
    bool capabilitiesAsked_ = false, capabilitiesKnown_ = false;
    bool markup_ = false; // the server reads the body as markup
    QStringList activatable_;
    bool activatableRead_ = false;
    // The notification now shown (0: none) and the ones that still report.
    uint current_ = 0;
    std::set<uint> live_;
    // Each Notify has a serial; an answer to one that was closed or
    // replaced before it came closes its notification at once.
    unsigned serial_ = 0, wanted_ = 0;
};

} // namespace codelib
