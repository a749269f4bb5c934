// ksrun --host's run in this process, built as ksrun builds it (runHosted):
// a script's wizard page has a button whose OnClick raises while the
// script waits for a wizard button. The test clicks the button with the
// mouse; the exception must reach the log and the error dialog (which here
// takes its default answer at once and reports itself as a line), and the
// script must go on waiting until the window gives it Cancel.

#include "app/hostrun.h"
#include "host/pressedbutton.h"
#include "host/wizardwindow.h"
#include "platform/vcl/customform.h"

#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

TEST(HostRun, AnExceptionInAPageButtonsOnClickReachesTheLogAndTheErrorDialog) {
    QTemporaryDir home;
    for (const char* v : {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"})
        qputenv(v, home.path().toLocal8Bit());
    int argc = 1;
    char name[] = "hostrun_test";
    char* argv[] = {name, nullptr};
    QApplication application(argc, argv);

    QStringList lines;
    int clicks = 0;
    app::HostRun run;
    run.fileName = QStringLiteral(KS_HOSTRUN_DATA "/FailingButton.kss");
    run.sink = [&](const QString& line) {
        lines << line;
        if (!line.endsWith(QStringLiteral("waiting"))) return;
        // The script is about to wait for a button: the click comes once
        // it does, as the first thing its message loop handles.
        QMetaObject::invokeMethod(
            &application,
            [&] {
                ASSERT_EQ(host::PressedButton(), -1);
                QWidget* page = host::MainWizard()->PageHost()->widget();
                for (QPushButton* b : page->findChildren<QPushButton*>())
                    if (b->text() == QStringLiteral("Boom")) {
                        QTest::mouseClick(b, Qt::LeftButton);
                        ++clicks;
                    }
            },
            Qt::QueuedConnection);
    };
    EXPECT_EQ(app::runHosted(run), 0) << lines.join(u'\n').toStdString();
    EXPECT_EQ(clicks, 1);
    const QString text = lines.join(u'\n') + u'\n';
    EXPECT_TRUE(text.contains(
        QStringLiteral("\nInfo     waiting\n"
                       "Error    Во время выполнения сценария произошла ошибка: [Runtime error] ")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral(
        "FailingButton.kss (9:3): Exception: boom in OnClick\n"
        "Error    Уупсс...: Класс ошибки: Exception Описание ошибки: boom in OnClick\n"
        "Info     Button 0\n"
        "Info     Сценарий \"FailingButton\" выполнен\n")))
        << text.toStdString();
}

} // namespace
