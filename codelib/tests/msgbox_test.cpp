/*
 * Tests MsgBox and CriticalError against a replaceable message-box service instead of a real
 * dialog. For each MsgBoxTest, the fixture installs a recording responder and puts the earlier
 * service back afterwards, so every request a test makes can be read in call order from
 * responder->requests(). The cases check four things: how the caption is built from the title and
 * the application title, which flags and owner reach the service, that the answer from the service
 * is returned, and how the active-window provider supplies an owner when none is given. The
 * CriticalError tests run their call in a death-test child process and judge it only by exit code
 * and stderr.
 */
#include "codelib/msgbox.h"

#include "platform/win/messageboxresponder.h"

#include "platform/rtl/activewindow.h"
#include "platform/rtl/lifecycle.h"

#include <gtest/gtest.h>

using namespace codelib;

namespace {
class MsgBoxTest : public testing::Test {
protected:
    void SetUp() override {
        // The raw pointer is taken before the unique_ptr moves into the service, so the test can
        // still inspect the responder while the service owns it.
        auto r = std::make_unique<win::MessageBoxResponder>();
        responder = r.get();
        previous = win::setMessageBoxService(std::move(r));
    }
    // The unique_ptr returned here is the responder, and it is destroyed when the temporary goes,
    // so responder must not be used after TearDown.
    void TearDown() override { win::setMessageBoxService(std::move(previous)); }
    win::MessageBoxResponder* responder = nullptr;
    std::unique_ptr<win::MessageBoxService> previous;
};
} // namespace

TEST_F(MsgBoxTest, CaptionRules) {
    // Each row is title, appTitle and the expected caption. An empty title gives the application
    // title alone, or the program name when appTitle is empty too. A title goes after ' - ',
    // behind appTitle or behind the program name when appTitle is empty.
    struct Case {
        QString title, appTitle, caption;
    } cases[] = {
        {QString(), QString(), QStringLiteral("Kestrune")},
        {QStringLiteral("Ошибка"), QString(), QStringLiteral("Kestrune - Ошибка")},
        {QStringLiteral("Ошибка"), QStringLiteral("Сценарий"), QStringLiteral("Сценарий - Ошибка")},
        {QString(), QStringLiteral("Сценарий"), QStringLiteral("Сценарий")},
    };
    for (const auto& c : cases)
        MsgBox(QStringLiteral("text"), win::MB_OK, c.title, 0, c.appTitle);
    // ASSERT rather than EXPECT, so the indexed loop below never reads past the recorded requests.
    ASSERT_EQ(responder->requests().size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(responder->requests()[i].caption, cases[i].caption);
}

TEST_F(MsgBoxTest, PassesFlagsAndReturnsTheAnswer) {
    responder->queueAnswer(win::IDNO);
    EXPECT_EQ(MsgBox(QStringLiteral("Удалить?"), win::MB_YESNO | win::MB_ICONQUESTION), win::IDNO);
    EXPECT_EQ(MsgBox(QStringLiteral("Удалить?"), win::MB_YESNO | win::MB_DEFBUTTON2), win::IDNO);
    // front() is the first call, so the flags are compared with MB_YESNO | MB_ICONQUESTION and not
    // with the MB_DEFBUTTON2 variant.
    const auto& r = responder->requests().front();
    EXPECT_EQ(r.text, QStringLiteral("Удалить?"));
    EXPECT_EQ(r.flags, uint32_t(win::MB_YESNO | win::MB_ICONQUESTION));
    // No form is active and there is no hidden application window: no owner.
    EXPECT_EQ(r.owner, 0u);
    // An explicit owner handle, here 77, reaches the service unchanged.
    MsgBox(QStringLiteral("x"), win::MB_OK, QString(), 77);
    EXPECT_EQ(responder->requests().back().owner, 77u);
}

namespace {
// Tells the death test's parent what the box would have shown: its stderr
// is matched against the expected text.
class PrintingResponder : public win::MessageBoxService {
public:
    int show(const win::MessageBoxRequest& r) override {
        // Flags print as an unsigned decimal, which is why the expected stderr below matches
        // flags=16.
        std::fprintf(stderr, "box caption=%s; text=%s; flags=%u\n", r.caption.toUtf8().constData(),
                     r.text.toUtf8().constData(), r.flags);
        return win::IDOK;
    }
};
} // namespace

TEST(CriticalErrorTest, ShowsTheBoxThenEndsWithAFailureCode) {
    auto previous = win::setMessageBoxService(std::make_unique<PrintingResponder>());
    // The call runs in a child process. The child must exit with code 1, and its stderr must match
    // this pattern, which fixes the caption, the text and the flags CriticalError passes.
    EXPECT_EXIT(CriticalError(QStringLiteral("Too many errors")), testing::ExitedWithCode(1),
                "box caption=Kestrune - Critical Error; text=Too many errors; flags=16");
    // Only the parent reaches this line; the child ends inside CriticalError.
    win::setMessageBoxService(std::move(previous));
}

TEST(CriticalErrorTest, RunsTheModulesCleanUpBeforeEnding) {
    auto previous = win::setMessageBoxService(std::make_unique<win::MessageBoxResponder>());
    // Inside the child, a module with order 10 and a cleanup callback is registered and started.
    // Its line on stderr proves that CriticalError ran the registered cleanup before exiting with
    // code 1.
    EXPECT_EXIT(
        {
            rtl::registerModule(10, QStringLiteral("test"), {},
                                [] { std::fprintf(stderr, "cleanup ran\n"); });
            rtl::runStartup();
            CriticalError(QStringLiteral("stop"));
        },
        testing::ExitedWithCode(1), "cleanup ran");
    win::setMessageBoxService(std::move(previous));
}

namespace {
class FixedActiveWindow : public rtl::IActiveWindowProvider {
public:
    // A fixed id, 55, lets the test tell the active window apart from an explicit owner.
    rtl::WindowId activeWindow() const override { return 55; }
};
} // namespace

TEST_F(MsgBoxTest, TheActiveWindowOwnsBoxesWithoutAnOwner) {
    FixedActiveWindow active;
    // The provider is put back before any assertion, so a failing ASSERT cannot leave this stack
    // object installed after it goes out of scope.
    auto* before = rtl::setActiveWindowProvider(&active);
    MsgBox(QStringLiteral("a"));
    // The explicit owner 9 wins over the active window, as requests()[1] shows.
    MsgBox(QStringLiteral("b"), win::MB_OK, QString(), 9);
    rtl::setActiveWindowProvider(before);
    ASSERT_EQ(responder->requests().size(), 2u);
    EXPECT_EQ(responder->requests()[0].owner, 55u);
    EXPECT_EQ(responder->requests()[1].owner, 9u);
}
