// The tray icon's balloons through the program's own backend against a
// notification server of the test's: a fake org.freedesktop.Notifications
// on a private session bus (dbus-daemon) that the test starts, so the
// program speaks real D-Bus to it. Without a server the balloons fall back
// to QSystemTrayIcon, which the offscreen platform lacks.

#include "codelib/trayicon.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QProcess>
#include <QTest>
#include <QThread>
#include <gtest/gtest.h>

#include <mutex>

namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");

// The private bus, started before anything in the process asks for the
// session bus, and made the process's session bus.
class PrivateBus : public testing::Environment {
public:
    void SetUp() override {
        daemon.start(QStringLiteral("dbus-daemon"),
                     {QStringLiteral("--session"), QStringLiteral("--nofork"),
                      QStringLiteral("--print-address=1")});
        if (!daemon.waitForStarted(5000) || !daemon.waitForReadyRead(5000)) return;
        address = daemon.readLine().trimmed();
        qputenv("DBUS_SESSION_BUS_ADDRESS", address);
    }
    void TearDown() override {
        daemon.kill();
        daemon.waitForFinished();
    }
    QProcess daemon;
    QByteArray address;
};
PrivateBus* bus = static_cast<PrivateBus*>(testing::AddGlobalTestEnvironment(new PrivateBus));

// The notification server: answers Notify with ids from 1, lists its
// capabilities, answers CloseNotification with NotificationClosed and
// reason 3 (closed by a call), as a desktop's server does, and records
// every call.
class FakeServer : public QDBusVirtualObject {
public:
    bool handleMessage(const QDBusMessage& m, const QDBusConnection& connection) override {
        QDBusMessage reply = m.createReply();
        {
            std::lock_guard lock(mutex);
            calls.push_back(m);
            if (m.member() == QLatin1String("Notify")) reply << ++lastId;
        }
        if (m.member() == QLatin1String("GetCapabilities"))
            reply << QStringList{QStringLiteral("body"), QStringLiteral("body-markup"),
                                 QStringLiteral("actions")};
        connection.send(reply);
        if (m.member() == QLatin1String("CloseNotification"))
            emitSignal(connection, QStringLiteral("NotificationClosed"),
                       {m.arguments().value(0), uint(3)});
        return true;
    }
    QString introspect(const QString&) const override { return QString(); }

    static void emitSignal(const QDBusConnection& connection, const QString& name,
                           const QVariantList& args) {
        QDBusMessage s = QDBusMessage::createSignal(kPath, kInterface, name);
        s.setArguments(args);
        connection.send(s);
    }
    std::vector<QDBusMessage> taken(const QString& member) {
        std::lock_guard lock(mutex);
        std::vector<QDBusMessage> out;
        for (const QDBusMessage& m : calls)
            if (m.member() == member) out.push_back(m);
        return out;
    }

    std::mutex mutex;
    std::vector<QDBusMessage> calls;
    uint lastId = 0;
};

class TrayNotifications : public testing::Test {
protected:
    static void SetUpTestSuite() {
        static int argc = 1;
        static char name[] = "codelib_tray_dbus_tests";
        static char* argv[] = {name, nullptr};
        if (!QCoreApplication::instance()) new QApplication(argc, argv);
    }
    void SetUp() override {
        if (bus->address.isEmpty())
            GTEST_SKIP() << "dbus-daemon is not installed (./dev installs it)";
        tray = std::make_unique<codelib::TTrayIcon>();
        auto count = [](int& n) { return rtl::TNotifyEvent([&n](rtl::TObject*) { ++n; }); };
        tray->OnBalloonHintShow = count(shown);
        tray->OnBalloonHintHide = count(hidden);
        tray->OnBalloonHintTimeout = count(timedOut);
        tray->OnBalloonHintClick = count(clicked);
        tray->ShowIcon();
    }
    void TearDown() override {
        tray.reset();
        if (fake) {
            QDBusConnection own = QDBusConnection(QStringLiteral("fake-notifications"));
            own.unregisterService(kService);
            own.unregisterObject(kPath);
            QDBusConnection::disconnectFromBus(QStringLiteral("fake-notifications"));
            fake->deleteLater();
            served.quit();
            served.wait();
        }
    }
    // Registers the fake server on a connection of its own, served by its
    // own thread.
    void startServer() {
        served.start();
        fake = new FakeServer;
        fake->moveToThread(&served);
        QDBusConnection own = QDBusConnection::connectToBus(QString::fromLatin1(bus->address),
                                                            QStringLiteral("fake-notifications"));
        ASSERT_TRUE(own.isConnected());
        ASSERT_TRUE(own.registerVirtualObject(kPath, fake));
        ASSERT_TRUE(own.registerService(kService));
    }
    QDBusConnection server() const { return QDBusConnection(QStringLiteral("fake-notifications")); }
    bool waitFor(const std::function<bool()>& done) { return QTest::qWaitFor(done, 5000); }

    std::unique_ptr<codelib::TTrayIcon> tray;
    QThread served;
    FakeServer* fake = nullptr;
    int shown = 0, hidden = 0, timedOut = 0, clicked = 0;
};

TEST_F(TrayNotifications, WithoutAServerTheTrayIconsMessagesServe) {
    // The offscreen platform has no notification area either.
    EXPECT_FALSE(tray->ShowBalloonHint(QStringLiteral("T"), QStringLiteral("x"), 1, 5));
    QTest::qWait(50);
    EXPECT_EQ(shown, 0);
}

TEST_F(TrayNotifications, BalloonsAreNotificationsAndReportWhatBecomesOfThem) {
    startServer();
    ASSERT_TRUE(tray->ShowBalloonHint(QStringLiteral("Загрузка"), QStringLiteral("a < b & c"),
                                      codelib::bikWarning, 10));
    ASSERT_TRUE(waitFor([&] { return shown == 1; }));
    auto notify = fake->taken(QStringLiteral("Notify"));
    ASSERT_EQ(notify.size(), 1u);
    const QVariantList a = notify[0].arguments();
    ASSERT_EQ(a.size(), 8);
    EXPECT_EQ(a[0].toString(), QStringLiteral("Kestrune"));
    EXPECT_EQ(a[1].toUInt(), 0u);
    EXPECT_EQ(a[2].toString(), QStringLiteral("dialog-warning"));
    EXPECT_EQ(a[3].toString(), QStringLiteral("Загрузка"));
    EXPECT_EQ(a[4].toString(), QStringLiteral("a &lt; b &amp; c")) << "the server reads markup";
    EXPECT_TRUE(a[5].toStringList().contains(QStringLiteral("default")));
    EXPECT_EQ(a[7].toInt(), 10000);

    // Expired: the time-out event.
    FakeServer::emitSignal(server(), QStringLiteral("NotificationClosed"), {uint(1), uint(1)});
    ASSERT_TRUE(waitFor([&] { return timedOut == 1; }));
    EXPECT_EQ(hidden, 0);

    // HideBalloonHint closes it on the desktop: the hide event.
    ASSERT_TRUE(tray->ShowBalloonHint(QStringLiteral("T"), QStringLiteral("x"), 3, 0));
    ASSERT_TRUE(waitFor([&] { return shown == 2; }));
    notify = fake->taken(QStringLiteral("Notify"));
    EXPECT_EQ(notify.back().arguments().value(2).toString(), QStringLiteral("dialog-error"));
    EXPECT_EQ(notify.back().arguments().value(7).toInt(), -1) << "0 s: the server's default";
    tray->HideBalloonHint();
    ASSERT_TRUE(waitFor([&] { return hidden == 1; }));
    auto closes = fake->taken(QStringLiteral("CloseNotification"));
    ASSERT_EQ(closes.size(), 1u);
    EXPECT_EQ(closes[0].arguments().value(0).toUInt(), 2u);

    // Dismissed by the user: the hide event too.
    ASSERT_TRUE(tray->ShowBalloonHint(QStringLiteral("T"), QStringLiteral("x"), 1, 5));
    ASSERT_TRUE(waitFor([&] { return shown == 3; }));
    FakeServer::emitSignal(server(), QStringLiteral("NotificationClosed"), {uint(3), uint(2)});
    ASSERT_TRUE(waitFor([&] { return hidden == 2; }));

    // A click: the click event alone, though the server closes it after.
    ASSERT_TRUE(tray->ShowBalloonHint(QStringLiteral("T"), QStringLiteral("x"), 0, 5));
    ASSERT_TRUE(waitFor([&] { return shown == 4; }));
    EXPECT_EQ(fake->taken(QStringLiteral("Notify")).back().arguments().value(2).toString(),
              QString())
        << "no icon";
    FakeServer::emitSignal(server(), QStringLiteral("ActionInvoked"),
                           {uint(4), QStringLiteral("default")});
    FakeServer::emitSignal(server(), QStringLiteral("NotificationClosed"), {uint(4), uint(2)});
    ASSERT_TRUE(waitFor([&] { return clicked == 1; }));
    QTest::qWait(50);
    EXPECT_EQ(hidden, 2);

    // A second balloon replaces the first: the first is closed and hidden.
    ASSERT_TRUE(tray->ShowBalloonHint(QStringLiteral("1"), QStringLiteral("x"), 1, 5));
    ASSERT_TRUE(waitFor([&] { return shown == 5; }));
    ASSERT_TRUE(tray->ShowBalloonHint(QStringLiteral("2"), QStringLiteral("x"), 1, 5));
    ASSERT_TRUE(waitFor([&] { return shown == 6 && hidden == 3; }));

    // Other programs' notifications are not ours.
    FakeServer::emitSignal(server(), QStringLiteral("NotificationClosed"), {uint(99), uint(1)});
    FakeServer::emitSignal(server(), QStringLiteral("ActionInvoked"),
                           {uint(99), QStringLiteral("default")});
    QTest::qWait(50);
    EXPECT_EQ(timedOut, 1);
    EXPECT_EQ(clicked, 1);
}

TEST_F(TrayNotifications, ABalloonHiddenBeforeTheServerAnswersIsClosed) {
    startServer();
    // Hidden while the first balloon still waits for the server's
    // capabilities: it is never sent.
    ASSERT_TRUE(tray->ShowBalloonHint(QStringLiteral("T"), QStringLiteral("x"), 1, 5));
    tray->HideBalloonHint();
    ASSERT_TRUE(waitFor([&] { return !fake->taken(QStringLiteral("GetCapabilities")).empty(); }));
    QTest::qWait(50);
    EXPECT_TRUE(fake->taken(QStringLiteral("Notify")).empty());

    // Hidden after Notify went out but before its answer: closed once the
    // id is known, and no event tells of a balloon the program took back.
    ASSERT_TRUE(tray->ShowBalloonHint(QStringLiteral("T"), QStringLiteral("x"), 1, 5));
    ASSERT_TRUE(waitFor([&] { return shown == 1; }));
    ASSERT_TRUE(tray->ShowBalloonHint(QStringLiteral("T"), QStringLiteral("x"), 1, 5));
    tray->HideBalloonHint();
    ASSERT_TRUE(
        waitFor([&] { return fake->taken(QStringLiteral("CloseNotification")).size() == 2; }));
    const auto closes = fake->taken(QStringLiteral("CloseNotification"));
    EXPECT_EQ(closes[0].arguments().value(0).toUInt(), 1u);
    EXPECT_EQ(closes[1].arguments().value(0).toUInt(), 2u);
    QTest::qWait(50);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(hidden, 1) << "only the first, which was shown";
}

TEST_F(TrayNotifications, NoIconNoBalloon) {
    startServer();
    tray->HideIcon();
    EXPECT_FALSE(tray->ShowBalloonHint(QStringLiteral("T"), QStringLiteral("x"), 1, 5));
}

} // namespace
