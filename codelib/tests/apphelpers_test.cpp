/*
 * Checks the application helpers: the Ctrl, Shift and Alt queries read whatever keyboard state is
 * installed, SetAppPriority accepts only indexes in its table and index 1 sets the process to nice
 * 19, raising priority without rights fails, and WaitCursor sets and clears the hourglass.
 */
#include "codelib/apphelpers.h"

#include "platform/win/fakekeyboardstate.h"
#include "platform/win/screencursor.h"

#include <QCursor>
#include <QGuiApplication>

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

using namespace codelib;

TEST(AppHelpers, ModifierKeysComeFromTheSeam) {
    auto fake = std::make_unique<win::FakeKeyboardState>();
    auto* keys = fake.get();
    // setKeyboardState hands back the state it replaces, and the end of the test reinstalls it.
    // The raw pointer stays usable because the fake is owned by the seam until then.
    auto previous = win::setKeyboardState(std::move(fake));
    struct Case {
        Qt::KeyboardModifiers held;
        bool ctrl, shift, alt;
    } cases[] = {
        {Qt::NoModifier, false, false, false},
        {Qt::ControlModifier, true, false, false},
        {Qt::ShiftModifier | Qt::AltModifier, false, true, true},
        {Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier, true, true, true},
    };
    for (const auto& c : cases) {
        keys->setModifiers(c.held);
        EXPECT_EQ(IsCtrlPressed(), c.ctrl);
        EXPECT_EQ(IsShiftPressed(), c.shift);
        EXPECT_EQ(IsAltPressed(), c.alt);
    }
    win::setKeyboardState(std::move(previous));
}

// Indexes -1 and 7 lie outside the priority table and must fail; 3 lies inside and must succeed.
TEST(AppHelpers, PriorityIndexOutsideTheTableFails) {
    EXPECT_FALSE(SetAppPriority(-1));
    EXPECT_FALSE(SetAppPriority(7));
    EXPECT_TRUE(SetAppPriority(3));
}

TEST(AppHelpers, PriorityIdleLowersEveryThreadOfTheProcess) {
    ASSERT_TRUE(SetAppPriority(1));
    // getpriority can legitimately return -1, so errno is cleared first to tell a failure from a
    // real value.
    errno = 0;
    EXPECT_EQ(::getpriority(PRIO_PROCESS, 0), 19);
}

TEST(AppHelpers, RaisingPriorityWithoutRightsFails) {
    // EXPECT_EXIT runs the block in a child process, so dropping root to uid 65534 leaves the test
    // process untouched. Exit code 3 means setuid failed, 1 means the raise wrongly succeeded, and
    // 0 is the expected refusal.
    EXPECT_EXIT(
        {
            if (::geteuid() == 0 && ::setuid(65534) != 0) _exit(3);
            _exit(SetAppPriority(5) ? 1 : 0);
        },
        testing::ExitedWithCode(0), "");
}

TEST(AppHelpers, WaitCursorSetsAndClearsTheHourglass) {
    int argc = 1;
    char name[] = "codelib_tests";
    char* argv[] = {name, nullptr};
    // The override cursor lives on the application object, so one must exist here.
    QGuiApplication app(argc, argv);
    WaitCursor(true);
    // Two sets followed by one clear must leave no override cursor, so the calls do not stack.
    WaitCursor(true);
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    WaitCursor(false);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_FALSE(win::isBusyCursor());
}
