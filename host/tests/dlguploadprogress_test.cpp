// The upload progress window: the pane's text as the messages arrive (a
// fake clock), the bars, coalesced position reports from another thread,
// and the close box that waits for the thread's end.
#include "host/dlguploadprogress.h"
#include "hosttesting.h"
#include "platform/html/htmlviewer.h"
#include "platform/rtl/formatsettings.h"
#include "platform/vcl/button.h"
#include "platform/vcl/progressbar.h"
#include "platform/vcl/timer.h"
#include "platform/vcl/vclsetup.h"
#include "platform/win/messages.h"

#include <QCoreApplication>
#include <QTimer>
#include <gtest/gtest.h>

#include <thread>

namespace {

using host::TDlgUploadProgress;
using host::WM_UPLOAD_DONE;
using host::WM_UPLOAD_PROGRESS;

// Tests the upload progress dialog by feeding it WM_UPLOAD_PROGRESS messages, where WParam 2 gives
// the total size, 1 a file's start with its size and 0 a read position, all in KiB. The fixture
// hands each dialog a clock function that reads the fixture's clock field, so a test sets the
// elapsed milliseconds by assignment; the dialog's timer is switched off and its TimerTimer work
// is called by hand. One test calls progress and done from a second thread while posted messages
// are held, then delivers them. The tests check the info pane's HTML, the bars, the percentages,
// the tray hint and how the window closes.
class UploadProgress : public ::testing::Test {
protected:
    // The application and the control library must be set up before any dialog is built.
    void SetUp() override {
        hosttest::ensureApp();
        vcl::initialize();
    }
    std::unique_ptr<TDlgUploadProgress> make(int files) {
        // The lambda captures this, so every time reading returns whatever the test last stored in
        // clock.
        auto d = std::make_unique<TDlgUploadProgress>(false, [this] { return clock; });
        d->Timer()->SetEnabled(false); // the test runs the timer's work itself
        d->SetFileCount(files);
        return d;
    }
    // Pinned to invariant settings for the fixture's lifetime, so text such as "1,024 KB/s" and
    // "66.67%" does not depend on the machine's locale.
    rtl::ScopedFormatSettings pin{rtl::TFormatSettings::invariant()};
    // Milliseconds: a clock of 2000 shows as an elapsed time of 00:00:02.
    std::int64_t clock = 0;
};

TEST_F(UploadProgress, ThePaneFollowsTheMessages) {
    struct Step {
        std::int64_t at; // the clock when the message arrives
        int what;        // WParam of WM_UPLOAD_PROGRESS
        int kib;         // LParam
    };
    // In the third case, two 1024 KiB files are done at 2000 ms, which gives 2048 of 3072 KiB
    // (66.67%), an average of 2048 KiB / 2 s = 1024 KB/s and 1 s left. A zero total shows as 1.00
    // KB and a zero-size file gives the bar a maximum of 1.
    const struct Case {
        const char* name;
        int files;
        std::vector<Step> steps;
        const char* html;
        int currentMax;
        bool tick = false; // the timer's work after the last message
    } cases[] = {
        {"before the first read",
         3,
         {{0, 2, 3072}, {0, 1, 1024}},
         "<b>Закачано: </b> ?? из 3.00 MB (00.00%)<br><b>Готово файлов: </b>0 из 3<br>"
         "<b>Скорость: </b>текущая - ??; средняя - ?\?<br>"
         "<b>Времени: </b>прошло - ??:??:??; осталось - ??:??:??",
         1024},
        {"the third of three files",
         3,
         {{0, 2, 3072},
          {0, 1, 1024},
          {1000, 0, 1024},
          {1000, 1, 1024},
          {2000, 0, 1024},
          {2000, 1, 1024}},
         "<b>Закачано: </b> 2.00 MB из 3.00 MB (66.67%)<br><b>Готово файлов: </b>2 из 3<br>"
         "<b>Скорость: </b>текущая - 1,024 KB/s; средняя - 1,024 KB/s<br>"
         "<b>Времени: </b>прошло - 00:00:02; осталось - 00:00:01",
         1024},
        {"a file of 0 bytes",
         1,
         {{0, 2, 0}, {0, 1, 0}},
         "<b>Закачано: </b> ?? из 1.00 KB (00.00%)<br><b>Готово файлов: </b>0 из 1<br>"
         "<b>Скорость: </b>текущая - ??; средняя - ?\?<br>"
         "<b>Времени: </b>прошло - ??:??:??; осталось - ??:??:??",
         1},
        {"the second file, half read, a timer tick later",
         2,
         {{0, 2, 200}, {0, 1, 100}, {500, 0, 100}, {500, 1, 100}, {2500, 0, 50}},
         "<b>Закачано: </b> 150.00 KB из 200.00 KB (75.00%)<br>"
         "<b>Готово файлов: </b>1 из 2<br>"
         "<b>Скорость: </b>текущая - 25 KB/s; средняя - 60 KB/s<br>"
         "<b>Времени: </b>прошло - 00:00:02; осталось - 00:00:01",
         100,
         true},
    };
    // Each case resets the clock and builds a fresh dialog, so no speed or count carries over from
    // the previous case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clock = 0;
        auto d = make(c.files);
        for (const Step& s : c.steps) {
            clock = s.at;
            d->Perform(WM_UPLOAD_PROGRESS, s.what, s.kib);
        }
        // Only the last case ticks: 50 KiB read in the 2000 ms since the second file's start gives
        // 25 KB/s, and 150 KiB over 2500 ms gives an average of 60 KB/s.
        if (c.tick) d->TimerTimer();
        EXPECT_EQ(d->Info()->DocumentSource(), QString::fromUtf8(c.html));
        EXPECT_EQ(d->ProgressCurrent()->Max(), c.currentMax);
    }
}

// Trace: total 400, the first file is 100 and reaches 100, the second is 300 and reaches 150.
// Common is 100 + 150 = 250 of 400, and the current file is 150 of 300, or 50%.
TEST_F(UploadProgress, TheBarsAndThePercentages) {
    auto d = make(2);
    d->Perform(WM_UPLOAD_PROGRESS, 2, 400);
    d->Perform(WM_UPLOAD_PROGRESS, 1, 100);
    d->Perform(WM_UPLOAD_PROGRESS, 0, 50);
    d->Perform(WM_UPLOAD_PROGRESS, 0, 100);
    d->Perform(WM_UPLOAD_PROGRESS, 1, 300);
    d->Perform(WM_UPLOAD_PROGRESS, 0, 150);
    d->Perform(WM_UPLOAD_PROGRESS, 7, 999); // unknown: ignored
    EXPECT_EQ(d->ProgressCurrent()->Position(), 150);
    EXPECT_EQ(d->ProgressCurrent()->Max(), 300);
    EXPECT_EQ(d->ProgressCommon()->Position(), 250);
    // The index counts from zero, while the tray hint shows the same file as "2 из 2".
    EXPECT_EQ(d->CurrentIndex(), 1);
    EXPECT_EQ(d->CurrentPercent(), 50);
    EXPECT_EQ(d->CommonPercent(), 62); // 62.5 rounds to even
    EXPECT_EQ(d->TrayHintText(), QStringLiteral("Kestrune v0.8.2\r\nЗагрузка файла 2 из 2: 50%\r\n"
                                                "Общий прогресс: 62%"));
}

TEST_F(UploadProgress, PositionsFromAnotherThreadAreCoalescedNotLost) {
    auto d = make(2);
    // Held for this object's lifetime, so the reader's posts pile up and can be counted before any
    // is handled.
    win::PostedMessagesHeld held; // nothing is delivered while the reader runs
    std::thread reader([&] {
        d->progress(2, 3000);
        d->progress(1, 1000);
        for (int k = 1; k <= 1000; ++k)
            d->progress(0, k);
        d->progress(1, 2000);
        for (int k = 1; k <= 500; ++k)
            d->progress(0, k);
    });
    reader.join();
    // The total, the first file's start, its first read and its last
    // position, the second file's start; the second file's reads wait for
    // the report already waiting.
    EXPECT_EQ(win::postedMessageCount(), 5u);
    while (win::deliverPostedMessage()) {
    }
    d->done(true); // the newest position goes out before the end
    while (win::deliverPostedMessage()) {
    }
    EXPECT_TRUE(d->Ended());
    EXPECT_EQ(d->ProgressCurrent()->Position(), 500) << "the newest position arrives";
    EXPECT_EQ(d->ProgressCurrent()->Max(), 2000);
    // The first file's 1000 plus the second file's newest position of 500.
    EXPECT_EQ(d->ProgressCommon()->Position(), 1500);
    EXPECT_EQ(d->CurrentIndex(), 1);
}

// Close is called before and after the Cancel click; neither call ends the modal loop until done
// arrives.
TEST_F(UploadProgress, TheCloseBoxWaitsForTheEnd) {
    auto d = make(1);
    int cancelsSeen = -1;
    bool stillOpen = false;
    QTimer::singleShot(0, qApp, [&] { d->Close(); });
    QTimer::singleShot(50, qApp, [&] { d->BtnCancel()->Click(); });
    QTimer::singleShot(100, qApp, [&] { d->Close(); });
    QTimer::singleShot(200, qApp, [&] {
        stillOpen = d->Visible() && d->ModalResult() == vcl::mrNone;
        // Expected to be 1 after the two Close calls and the one Cancel click.
        cancelsSeen = d->Cancelled();
        d->done(false); // the thread's end
    });
    // A time limit: if the dialog never ends, mrAbort stops Execute, so a failure cannot hang the
    // run.
    QTimer::singleShot(5000, qApp, [&] {
        if (d->ModalResult() == vcl::mrNone) d->SetModalResult(vcl::mrAbort);
    });
    EXPECT_FALSE(d->Execute());
    EXPECT_TRUE(stillOpen) << "the window stays until the thread reports its end";
    EXPECT_EQ(cancelsSeen, 1);
    EXPECT_TRUE(d->Ended());
    EXPECT_EQ(d->ModalResult(), vcl::mrCancel);
}

// An end reported before Execute makes Execute return true without ever showing the window.
TEST_F(UploadProgress, AnEndReportedEarlyAnswersAtOnce) {
    auto d = make(1);
    d->Perform(WM_UPLOAD_DONE, 1, 0);
    EXPECT_TRUE(d->Execute());
    EXPECT_FALSE(d->Visible());
}

} // namespace
