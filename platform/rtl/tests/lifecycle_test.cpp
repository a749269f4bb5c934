#include "platform/rtl/activewindow.h"
#include "platform/rtl/lifecycle.h"
#include "platform/rtl/tests/qstring_printer.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// Records every step as "+name" (start-up) or "-name" (clean-up).
struct Journal {
    QStringList log;
    rtl::Lifecycle::Step start(const QString& n) {
        return [this, n] { log << QStringLiteral("+") + n; };
    }
    rtl::Lifecycle::Step clean(const QString& n) {
        return [this, n] { log << QStringLiteral("-") + n; };
    }
};

TEST(Lifecycle, StartsByOrderAndCleansUpInReverseOnce) {
    rtl::Lifecycle life;
    Journal j;
    life.add(20, QStringLiteral("settings"), {}, j.clean(QStringLiteral("settings")));
    life.add(10, QStringLiteral("paths"), j.start(QStringLiteral("paths")),
             j.clean(QStringLiteral("paths")));
    life.add(20, QStringLiteral("uploads"), j.start(QStringLiteral("uploads")),
             j.clean(QStringLiteral("uploads")));
    life.runStartup();
    EXPECT_EQ(life.startedModules(), (QStringList{"paths", "settings", "uploads"}));
    // Added after start-up: starts at once and is cleaned up first.
    life.add(5, QStringLiteral("late"), j.start(QStringLiteral("late")),
             j.clean(QStringLiteral("late")));
    life.runCleanup();
    life.runCleanup();
    EXPECT_TRUE(life.cleanupDone());
    EXPECT_EQ(j.log, (QStringList{"+paths", "+uploads", "+late", "-late", "-uploads", "-settings",
                                  "-paths"}));
    life.add(1, QStringLiteral("too late"), j.start(QStringLiteral("too late")), {});
    life.runStartup();
    EXPECT_EQ(j.log.size(), 7);
}

TEST(Lifecycle, FailuresNestingAndRegistrationFromSteps) {
    rtl::Lifecycle life;
    Journal j;
    life.add(1, QStringLiteral("a"), j.start(QStringLiteral("a")), [&] {
        j.log << QStringLiteral("-a");
        throw std::runtime_error("disk full");
    });
    life.add(
        2, QStringLiteral("b"),
        [&] {
            j.log << QStringLiteral("+b");
            // Registered from inside a start-up: joins the same run.
            life.add(3, QStringLiteral("c"), j.start(QStringLiteral("c")), [&] {
                j.log << QStringLiteral("-c");
                life.runCleanup(); // a nested call (a critical error while cleaning up) returns at
                                   // once
            });
        },
        j.clean(QStringLiteral("b")));
    life.add(
        4, QStringLiteral("broken"), [] { throw std::runtime_error("no"); },
        j.clean(QStringLiteral("broken")));
    life.add(5, QStringLiteral("after"), j.start(QStringLiteral("after")),
             j.clean(QStringLiteral("after")));
    EXPECT_THROW(life.runStartup(), std::runtime_error);
    EXPECT_EQ(life.startedModules(), (QStringList{"a", "b", "c"}));
    life.runCleanup();
    EXPECT_EQ(j.log, (QStringList{"+a", "+b", "+c", "-c", "-b", "-a"}));
}

class FixedWindow : public rtl::IActiveWindowProvider {
public:
    rtl::WindowId activeWindow() const override { return 42; }
};

TEST(ActiveWindow, DefaultAnswersNoneUntilAProviderIsInstalled) {
    EXPECT_EQ(rtl::activeWindow(), 0u);
    FixedWindow fixed;
    EXPECT_EQ(rtl::setActiveWindowProvider(&fixed), nullptr);
    EXPECT_EQ(rtl::activeWindow(), 42u);
    EXPECT_EQ(rtl::setActiveWindowProvider(nullptr), &fixed);
    EXPECT_EQ(rtl::activeWindow(), 0u);
}

} // namespace
