// Nested loops: HandleMessage, ProcessMessages and ShowModal hold the
// installed loop token while handlers run inside them.

#include "vcltesting.h"

#include "platform/vcl/application.h"
#include "platform/vcl/form.h"
#include "platform/vcl/nestedloop.h"

#include <QTimer>

using namespace vcl;

namespace {

class LoopsTest : public vcltest::VclTest {
protected:
    void SetUp() override {
        VclTest::SetUp();
        previous_ = setNestedLoopHook([this] {
            ++depth;
            return std::shared_ptr<void>(nullptr, [this](void*) { --depth; });
        });
    }
    void TearDown() override {
        setNestedLoopHook(std::move(previous_));
        VclTest::TearDown();
    }
    // The depth a queued handler sees.
    int depthInHandler(const std::function<void()>& loop) {
        int seen = -1;
        QTimer::singleShot(0, [&] { seen = depth; });
        loop();
        return seen;
    }
    int depth = 0;

private:
    NestedLoopHook previous_;
};

TEST_F(LoopsTest, HandlersInsideNestedLoopsRunUnderTheToken) {
    EXPECT_EQ(depthInHandler([] {
                  for (int i = 0; i < 50; ++i)
                      Application->ProcessMessages();
              }),
              1);
    EXPECT_EQ(depth, 0);
    int seen = -1;
    bool fired = false;
    QTimer::singleShot(0, [&] {
        seen = depth;
        fired = true;
    });
    while (!fired)
        Application->HandleMessage();
    EXPECT_EQ(seen, 1);

    auto* form = new TForm(nullptr);
    QTimer::singleShot(0, [&] {
        seen = depth; // the modal loop and the HandleMessage inside it
        form->SetModalResult(mrOk);
    });
    EXPECT_EQ(form->ShowModal(), mrOk);
    EXPECT_EQ(seen, 2);
    EXPECT_EQ(depth, 0);
    delete form;
}

} // namespace
