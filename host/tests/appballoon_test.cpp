// The program's shared balloon: one hint owned by the main window, with
// the program's defaults and a click that cancels it.
#include "host/appservices.h"

#include "codelib/balloonhint.h"
#include "platform/vcl/application.h"
#include "platform/vcl/form.h"
#include "platform/win/recordingsoundplayer.h"

#include <gtest/gtest.h>

namespace {

// The application and the visual layer are set up by appservices_test.cpp
// (one program).
struct BalloonWorld : testing::Test {
    void SetUp() override {
        main = new vcl::TForm(nullptr);
        vcl::Application->SetMainForm(main);
        main->Show();
    }
    void TearDown() override {
        vcl::Application->SetMainForm(nullptr);
        delete main; // frees the balloon it owns
        EXPECT_EQ(host::SharedBalloon(), nullptr);
    }
    vcl::TForm* main = nullptr;
};

TEST_F(BalloonWorld, TheBalloonIsOneHintOwnedByTheMainWindow) {
    codelib::TBalloonHint& b = host::Balloon();
    EXPECT_EQ(&host::Balloon(), &b);
    EXPECT_EQ(host::SharedBalloon(), &b);
    EXPECT_EQ(b.Owner(), main);
    EXPECT_EQ(b.DefaultHeader(), QStringLiteral("Kestrune"));
    EXPECT_EQ(b.CustomAnimationStyle(), codelib::TBalloonAnimationStyle::basBlend);
    EXPECT_EQ(b.Options(), (codelib::TBalloonOptions{codelib::TBalloonOption::boShowCloseBtn,
                                                     codelib::TBalloonOption::boCustomAnimation,
                                                     codelib::TBalloonOption::boPlaySound}));
    EXPECT_TRUE(b.OnBalloonClick == host::BalloonClickHandler());

    b.ActivateHintRect(vcl::TRect{100, 100, 200, 150}, QString(), QStringLiteral("Готово"), 0,
                       codelib::TBalloonIconKind::bikInformation, -1);
    ASSERT_TRUE(b.Active());
    EXPECT_TRUE(b.HintData().Header.isEmpty()) << "boUseDefaultHeader is off: the given header";
    b.OnBalloonClick(&b); // what a click on the balloon runs
    EXPECT_FALSE(b.Active());
}

TEST_F(BalloonWorld, TheBalloonSoundsItsKind) {
    auto recorder = std::make_unique<win::RecordingSoundPlayer>();
    win::RecordingSoundPlayer* sounds = recorder.get();
    auto previous = win::setSoundPlayer(std::move(recorder));
    host::Balloon().ActivateHintRect(vcl::TRect{100, 100, 200, 150}, QString(),
                                     QStringLiteral("Ошибка"), 0,
                                     codelib::TBalloonIconKind::bikError, -1);
    ASSERT_EQ(sounds->played.size(), 1u);
    EXPECT_EQ(sounds->played[0].eventId, QStringLiteral("dialog-error"));
    host::Balloon().CancelHint();
    win::setSoundPlayer(std::move(previous));
}

TEST_F(BalloonWorld, TheBalloonIsMadeAgainAfterItsOwnerFreedIt) {
    codelib::TBalloonHint* first = &host::Balloon();
    first->SetDefaultHeader(QStringLiteral("Другой"));
    delete first; // as the main window's end frees it
    EXPECT_EQ(host::SharedBalloon(), nullptr);
    EXPECT_EQ(host::Balloon().DefaultHeader(), QStringLiteral("Kestrune"));
    delete &host::Balloon();
}

} // namespace
