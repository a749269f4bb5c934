// The sound seam's libcanberra player on this machine, which has no sound
// server and no sound card: a request returns on the calling thread while
// libcanberra is called on the player's own, the player goes quiet without
// a word, and it ends cleanly with requests still queued.

#include "platform/win/canberrasoundplayer.h"

#include <gtest/gtest.h>

namespace {

TEST(CanberraSoundPlayer, PlaysOffTheCallingThreadAndStaysSilentWithoutAudio) {
    testing::internal::CaptureStderr();
    {
        win::CanberraSoundPlayer player;
        for (const char* id : {"dialog-information", "dialog-warning", "dialog-error"})
            player.play(QString::fromLatin1(id), QString());
        player.play(QString(), QStringLiteral("/nonexistent/sound.oga"));
        ASSERT_TRUE(player.waitIdle(30000)) << "libcanberra never came back";
        EXPECT_NE(player.workerThread(), std::thread::id());
        EXPECT_NE(player.workerThread(), std::this_thread::get_id());
        // A player ended with requests waiting drops them.
        for (int i = 0; i < 10; ++i)
            player.play(QStringLiteral("dialog-information"), QString());
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "silence reports nothing";
}

TEST(CanberraSoundPlayer, NothingToPlayStartsNothing) {
    win::CanberraSoundPlayer player;
    player.play(QString(), QString());
    EXPECT_TRUE(player.waitIdle(0));
    EXPECT_EQ(player.workerThread(), std::thread::id());
}

} // namespace
