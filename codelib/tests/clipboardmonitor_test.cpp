// The clipboard monitor over the seam's change notification: nothing on
// creation, one OnChange at once when switched on, none while off, one per
// change while on; a handler that frees the monitor; the Qt clipboard's own
// signal (offscreen: changes made by this process).

#include "codelib/clipboardmonitor.h"

#include "platform/win/clipboardservice.h"
#include "platform/win/clipboardwatch.h"

#include <QApplication>
#include <QClipboard>
#include <gtest/gtest.h>

using namespace codelib;

namespace {

class ClipboardMonitor : public ::testing::Test {
protected:
    // The application is made once per process, and only if none exists yet; argc and argv are
    // static because the application keeps using them for its whole lifetime.
    static void SetUpTestSuite() {
        static int argc = 1;
        static char name[] = "codelib_shell_tests";
        static char* argv[] = {name, nullptr};
        if (!QApplication::instance()) new QApplication(argc, argv);
    }
    // Each test gets a fresh clipboard double; clip is a non-owning pointer kept after the service
    // takes ownership.
    void SetUp() override {
        auto d = std::make_unique<win::ClipboardDouble>();
        clip = d.get();
        win::ClipboardService::install(std::move(d));
    }
    // Installing nullptr puts back the Qt-backed service, which the last test relies on.
    void TearDown() override { win::ClipboardService::install(nullptr); }
    // The explicit length 2 keeps the terminating zero byte in the data; without it QByteArray
    // would stop copying at the zero.
    void copyElsewhere() { clip->changeByOther(win::CF_TEXT, QByteArray("x\0", 2)); }

    win::ClipboardDouble* clip = nullptr;
};

} // namespace

TEST_F(ClipboardMonitor, OnOffOnCounts) {
    TClipboardMonitor m;
    int calls = 0;
    m.SetOnChange(rtl::TNotifyEvent([&](rtl::TObject* sender) {
        EXPECT_EQ(sender, &m);
        ++calls;
    }));
    EXPECT_TRUE(m.Enabled());
    struct {
        const char* step;
        std::function<void()> act;
        int total;
    } const steps[] = {
        {"created: nothing", [] {}, 0},
        {"a change while on", [&] { copyElsewhere(); }, 1},
        {"switched off", [&] { m.SetEnabled(false); }, 1},
        {"a change while off", [&] { copyElsewhere(); }, 1},
        {"off again changes nothing", [&] { m.SetEnabled(false); }, 1},
        {"switched on: one at once", [&] { m.SetEnabled(true); }, 2},
        {"on again changes nothing", [&] { m.SetEnabled(true); }, 2},
        {"a change by this program",
         [&] {
             clip->open();
             clip->setData(win::CF_TEXT, QByteArray("y\0", 2));
             clip->close();
         },
         3},
        {"opened and closed without a change",
         [&] {
             clip->open();
             clip->close();
         },
         3},
    };
    // Totals are cumulative. Switching on while already on adds nothing, but switching on from off
    // raises one OnChange at once, taking the count from 1 to 2.
    for (const auto& s : steps) {
        s.act();
        EXPECT_EQ(calls, s.total) << s.step;
    }
}

// The first monitor is deleted inside its own handler. The second must still hear both changes,
// and only one listener may remain registered afterwards.
TEST_F(ClipboardMonitor, AHandlerMayFreeItsMonitorAndAnotherStillHears) {
    auto* first = new TClipboardMonitor;
    TClipboardMonitor second;
    int heard = 0;
    first->SetOnChange(rtl::TNotifyEvent([&](rtl::TObject*) { delete first; }));
    second.SetOnChange(rtl::TNotifyEvent([&](rtl::TObject*) { ++heard; }));
    copyElsewhere();
    copyElsewhere();
    EXPECT_EQ(heard, 2);
    EXPECT_EQ(win::clipboardListenerCount(), 1);
}

// An exception from one handler is contained, and the other monitor still hears the change.
TEST_F(ClipboardMonitor, AThrowingHandlerDoesNotEscape) {
    TClipboardMonitor m;
    int after = 0;
    m.SetOnChange(rtl::TNotifyEvent([](rtl::TObject*) { throw std::runtime_error("handler"); }));
    TClipboardMonitor other;
    other.SetOnChange(rtl::TNotifyEvent([&](rtl::TObject*) { ++after; }));
    EXPECT_NO_THROW(copyElsewhere());
    EXPECT_EQ(after, 1);
}

TEST_F(ClipboardMonitor, TheDesktopClipboardSignalReachesIt) {
    win::ClipboardService::install(nullptr); // the Qt service
    TClipboardMonitor m;
    int calls = 0;
    m.SetOnChange(rtl::TNotifyEvent([&](rtl::TObject*) { ++calls; }));
    QGuiApplication::clipboard()->setText(QStringLiteral("from this process"));
    QCoreApplication::processEvents();
    // Only a lower bound on the number of calls is checked.
    EXPECT_GE(calls, 1);
}
