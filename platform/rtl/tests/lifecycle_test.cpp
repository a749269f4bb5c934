/*
 * Tests rtl::Lifecycle, which keeps named modules, each with a rank, a start-up step and a
 * clean-up step. It runs start-ups by ascending rank and clean-ups in reverse. The file also tests
 * the process-wide active-window provider hook. A Journal turns each step into a log entry, so
 * each test compares the recorded sequence with the expected order. The cases cover late
 * registration, repeated and nested clean-up, a failing start-up, and the program's rank table.
 */
#include "platform/rtl/activewindow.h"
#include "platform/rtl/lifecycle.h"
#include "platform/rtl/tests/qstring_printer.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// Records every step as "+name" (start-up) or "-name" (clean-up).
struct Journal {
    QStringList log;
    // Each step captures this journal by pointer, so the journal must outlive every run that calls
    // the step.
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
    // Equal ranks start in registration order, so settings comes before uploads. Its empty start
    // step logs nothing, yet it still counts as started.
    life.add(20, QStringLiteral("settings"), {}, j.clean(QStringLiteral("settings")));
    life.add(10, QStringLiteral("paths"), j.start(QStringLiteral("paths")),
             j.clean(QStringLiteral("paths")));
    life.add(20, QStringLiteral("uploads"), j.start(QStringLiteral("uploads")),
             j.clean(QStringLiteral("uploads")));
    life.runStartup();
    EXPECT_EQ(life.startedModules(), (QStringList{"paths", "settings", "uploads"}));
    // Added after start-up: starts at once and is cleaned up by its rank,
    // not first.
    life.add(15, QStringLiteral("late"), j.start(QStringLiteral("late")),
             j.clean(QStringLiteral("late")));
    // Clean-up goes by descending rank, with equal ranks in reverse registration order. So uploads
    // precedes settings, and late (15) falls between settings (20) and paths (10). The second call
    // does nothing.
    life.runCleanup();
    life.runCleanup();
    EXPECT_TRUE(life.cleanupDone());
    EXPECT_EQ(j.log, (QStringList{"+paths", "+uploads", "+late", "-uploads", "-settings", "-late",
                                  "-paths"}));
    // After clean-up the lifecycle is finished: a new module starts neither on add nor on a
    // further runStartup, so the log stays at seven entries.
    life.add(1, QStringLiteral("too late"), j.start(QStringLiteral("too late")), {});
    life.runStartup();
    EXPECT_EQ(j.log.size(), 7);
}

TEST(Lifecycle, FailuresNestingAndRegistrationFromSteps) {
    rtl::Lifecycle life;
    Journal j;
    // a's clean-up throws, yet the runCleanup below does not pass the exception out, and -a is
    // still logged.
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
    // The failing start-up stops runStartup with its exception. broken is not counted as started,
    // after never starts, and neither of their clean-ups runs.
    life.add(
        4, QStringLiteral("broken"), [] { throw std::runtime_error("no"); },
        j.clean(QStringLiteral("broken")));
    life.add(5, QStringLiteral("after"), j.start(QStringLiteral("after")),
             j.clean(QStringLiteral("after")));
    EXPECT_THROW(life.runStartup(), std::runtime_error);
    EXPECT_EQ(life.startedModules(), (QStringList{"a", "b", "c"}));
    life.runCleanup();
    // c, registered with rank 3 from inside b's start-up, starts before broken and is cleaned
    // first, even though its nested runCleanup call returns at once.
    EXPECT_EQ(j.log, (QStringList{"+a", "+b", "+c", "-c", "-b", "-a"}));
}

TEST(Lifecycle, TheProgramsModulesCleanUpInTheirRankOrderHoweverTheyStarted) {
    // Every module of the rank table, registered in a scrambled order, the
    // lazy ones (made on first use) only after start-up; the clean-up order
    // is the program's shutdown list whatever the order of their start.
    struct Entry {
        int rank;
        const char* name;
        bool lazy;
    };
    const Entry modules[] = {
        {rtl::rank::Settings, "Settings", false},
        {rtl::rank::ConnectionWindow, "ConnectionWindow", true},
        {rtl::rank::BalloonHint, "BalloonHint", true},
        {rtl::rank::UploadManager, "UploadManager", false},
        {rtl::rank::ExtensionCache, "ExtensionCache", true},
        {rtl::rank::FreeImageInfo, "FreeImageInfo", true},
        {rtl::rank::ProgramFolder, "ProgramFolder", false},
        {rtl::rank::LiveSockets, "LiveSockets", true},
        {rtl::rank::NotificationIcon, "NotificationIcon", false},
        {rtl::rank::PopupNotice, "PopupNotice", true},
        {rtl::rank::BufferList, "BufferList", true},
        {rtl::rank::ConnectSettings, "ConnectSettings", false},
        {rtl::rank::SystemImages, "SystemImages", false},
    };
    rtl::Lifecycle life;
    Journal j;
    // Only the eager modules start here, in rank order whatever their order in the table.
    for (const Entry& e : modules)
        if (!e.lazy) life.add(e.rank, e.name, j.start(e.name), j.clean(e.name));
    life.runStartup();
    EXPECT_EQ(j.log, (QStringList{"+ProgramFolder", "+NotificationIcon", "+Settings",
                                  "+ConnectSettings", "+UploadManager", "+SystemImages"}));
    j.log.clear();
    // Lazy modules join after start-up with no start step, yet cleanupOrder merges them into the
    // rank order.
    for (const Entry& e : modules)
        if (e.lazy) life.add(e.rank, e.name, {}, j.clean(e.name));
    const QStringList shutdown{"-ConnectionWindow", "-LiveSockets",     "-PopupNotice",
                               "-ExtensionCache",   "-BufferList",      "-SystemImages",
                               "-UploadManager",    "-ConnectSettings", "-Settings",
                               "-NotificationIcon", "-ProgramFolder",   "-FreeImageInfo",
                               "-BalloonHint"};
    // cleanupOrder names modules without the journal's "-" prefix.
    QStringList expected = shutdown;
    for (QString& s : expected)
        s.remove(0, 1);
    // cleanupOrder reports the order before any clean-up runs, so it can be checked against the
    // log afterwards.
    EXPECT_EQ(life.cleanupOrder(), expected);
    life.runCleanup();
    EXPECT_EQ(j.log, shutdown);
}

class FixedWindow : public rtl::IActiveWindowProvider {
public:
    // Stub provider that always reports window 42.
    rtl::WindowId activeWindow() const override { return 42; }
};

TEST(ActiveWindow, DefaultAnswersNoneUntilAProviderIsInstalled) {
    // Relies on no provider being left installed by earlier tests, since the provider is shared by
    // the whole process.
    EXPECT_EQ(rtl::activeWindow(), 0u);
    FixedWindow fixed;
    // Installing a provider returns the previous one. Installing nullptr restores the default
    // answer of 0 and leaves no provider behind for other tests.
    EXPECT_EQ(rtl::setActiveWindowProvider(&fixed), nullptr);
    EXPECT_EQ(rtl::activeWindow(), 42u);
    EXPECT_EQ(rtl::setActiveWindowProvider(nullptr), &fixed);
    EXPECT_EQ(rtl::activeWindow(), 0u);
}

} // namespace
