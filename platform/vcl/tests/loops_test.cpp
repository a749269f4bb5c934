// Nested loops: HandleMessage, ProcessMessages and ShowModal hold the
// installed loop token while handlers run inside them.

#include "vcltesting.h"

#include "platform/vcl/application.h"
#include "platform/vcl/form.h"
#include "platform/vcl/nestedloop.h"
#include "platform/vcl/scrollbox.h"
#include "platform/win/messages.h"

#include <QTimer>
#include <thread>

using namespace vcl;

namespace {

// Each test installs a nested loop hook that counts how deep the loops are. Every loop that calls
// the hook raises depth by one, and the returned token lowers it again when the loop drops it.
class LoopsTest : public vcltest::VclTest {
protected:
    void SetUp() override {
        VclTest::SetUp();
        // The hook that was installed before is kept so that TearDown can put it back.
        previous_ = setNestedLoopHook([this] {
            ++depth;
            // A shared_ptr built from nullptr and a deleter still runs that deleter when the last
            // copy goes, so releasing the token decrements depth.
            return std::shared_ptr<void>(nullptr, [this](void*) { --depth; });
        });
    }
    void TearDown() override {
        // The hook is restored before the base TearDown runs, so later code sees the original
        // hook.
        setNestedLoopHook(std::move(previous_));
        VclTest::TearDown();
    }
    // The depth a queued handler sees.
    int depthInHandler(const std::function<void()>& loop) {
        int seen = -1;
        // The lambda captures seen by reference, so the loop has to deliver the timer before this
        // function returns.
        QTimer::singleShot(0, [&] { seen = depth; });
        loop();
        return seen;
    }
    int depth = 0;

private:
    NestedLoopHook previous_;
};

TEST_F(LoopsTest, HandlersInsideNestedLoopsRunUnderTheToken) {
    // Fifty ProcessMessages calls in a row each take the token on entry and release it on exit, so
    // the handler sees 1, not 50.
    EXPECT_EQ(depthInHandler([] {
                  for (int i = 0; i < 50; ++i)
                      Application->ProcessMessages();
              }),
              1);
    // Once the loop is done every token has been released.
    EXPECT_EQ(depth, 0);
    int seen = -1;
    bool fired = false;
    QTimer::singleShot(0, [&] {
        seen = depth;
        fired = true;
    });
    // The loop keeps calling HandleMessage until the timer has fired, because a single call might
    // deliver some other event first.
    while (!fired)
        Application->HandleMessage();
    EXPECT_EQ(seen, 1);

    auto* form = new TForm(nullptr);
    QTimer::singleShot(0, [&] {
        seen = depth; // the modal loop and the HandleMessage inside it
        form->SetModalResult(mrOk);
    });
    // SetModalResult inside the handler ends the modal loop, and ShowModal then returns mrOk.
    EXPECT_EQ(form->ShowModal(), mrOk);
    EXPECT_EQ(seen, 2);
    // Both the modal token and the token of the inner HandleMessage have been released.
    EXPECT_EQ(depth, 0);
    delete form;
}

// A control that notes the messages it is given.
class Listener : public TWinControl {
public:
    using TWinControl::TWinControl;
    // Every message is recorded before the default handling, including the ones the base class
    // ignores.
    std::int32_t Perform(std::uint32_t msg, std::int32_t wParam, std::int32_t lParam) override {
        got.push_back(static_cast<int>(msg));
        return TWinControl::Perform(msg, wParam, lParam);
    }
    std::vector<int> got;
};

TEST_F(LoopsTest, TwoQuickPostsReachTwoHandleMessageCalls) {
    auto* form = new TForm(nullptr);
    auto* listener = new Listener(form);
    listener->SetParent(form);
    form->Show();
    vcltest::pump();
    const rtl::Handle h = listener->Handle();
    // Both posts are queued before anything is delivered.
    ASSERT_TRUE(win::postMessage(h, win::WM_USER + 1, 0, 0));
    ASSERT_TRUE(win::postMessage(h, win::WM_USER + 2, 0, 0));
    // Each HandleMessage call delivers a single posted message, in the order they were posted.
    Application->HandleMessage();
    EXPECT_EQ(listener->got, (std::vector<int>{win::WM_USER + 1}));
    Application->HandleMessage();
    EXPECT_EQ(listener->got, (std::vector<int>{win::WM_USER + 1, win::WM_USER + 2}));
    // sendMessage calls Perform directly and returns its result, without waiting for
    // HandleMessage.
    EXPECT_EQ(win::sendMessage(h, win::WM_USER + 3, 0, 0), 0);
    EXPECT_EQ(listener->got.back(), win::WM_USER + 3);
    delete form;
}

TEST_F(LoopsTest, AWorkerPostsToAWindowFreedMeanwhile) {
    auto* form = new TForm(nullptr);
    auto* listener = new Listener(form);
    listener->SetParent(form);
    form->Show();
    vcltest::pump();
    const rtl::Handle h = listener->Handle();
    // A pointer to the vector is kept so it can be checked before the form frees the listener.
    std::vector<int>* seen = &listener->got;
    bool posted = false;
    {
        win::PostedMessagesHeld held; // so that the message waits until the window is gone
        // The post is made from another thread; join makes sure it has finished before the window
        // is freed.
        std::thread worker([&] { posted = win::postMessage(h, win::WM_USER, 0, 0); });
        worker.join();
        EXPECT_TRUE(seen->empty());
        // The form owns the listener, so deleting the form frees the listener and its handle.
        delete form;
    }
    // The post was accepted because the window still existed at that point.
    EXPECT_TRUE(posted);
    Application->HandleMessage(); // dropped: nothing touches the freed control
    // After the drop the queue is empty.
    EXPECT_EQ(win::postedMessageCount(), 0u);
    // Once the handle is gone, a new post is refused.
    EXPECT_FALSE(win::postMessage(h, win::WM_USER, 0, 0));
}

TEST_F(LoopsTest, PerformTakesOnlyTheListedMessages) {
    auto* form = new TForm(nullptr);
    form->SetBounds(0, 0, 200, 200);
    auto* box = new TScrollBox(form);
    box->SetParent(form);
    box->SetBounds(0, 0, 100, 100);
    auto* tall = new TWinControl(form);
    tall->SetParent(box);
    tall->SetBounds(0, 0, 50, 1000);
    form->Show();
    vcltest::pump();
    TControlScrollBar* bar = box->VertScrollBar();
    // With an increment of 10, line steps move by 10 and page steps move by the client height.
    bar->SetIncrement(10);
    struct {
        std::int32_t wParam;
        int position;
    } const steps[] = {
        {win::SB_LINEDOWN, 10},
        {win::SB_LINEDOWN, 20},
        {win::SB_LINEUP, 10},
        {win::SB_PAGEDOWN, 10 + box->ClientHeight()},
        {win::SB_TOP, 0},
        {win::SB_THUMBPOSITION | (300 << 16), 300},
        {win::SB_BOTTOM, 1000 - box->ClientHeight()},
        {win::SB_ENDSCROLL, 1000 - box->ClientHeight()},
    };
    for (const auto& s : steps) {
        // Every scroll code handled here returns 0.
        EXPECT_EQ(box->Perform(win::WM_VSCROLL, s.wParam, 0), 0);
        EXPECT_EQ(bar->Position(), s.position) << "code " << (s.wParam & 0xFFFF);
    }
    EXPECT_EQ(box->Perform(0x0C /* WM_SETTEXT: not taken */, 0, 12345), 0);
    // WM_SETREDRAW with wParam 0 turns updates off on the box's widget, and 1 turns them back on.
    box->Perform(win::WM_SETREDRAW, 0, 0);
    EXPECT_FALSE(box->widget()->updatesEnabled());
    box->Perform(win::WM_SETREDRAW, 1, 0);
    EXPECT_TRUE(box->widget()->updatesEnabled());
    EXPECT_TRUE(form->Visible());
    // WM_CLOSE sent through Perform hides the form.
    form->Perform(win::WM_CLOSE, 0, 0);
    EXPECT_FALSE(form->Visible());
    delete form;
}

} // namespace
