// The program in this process, from start-up to shutdown, on the bundled
// catalogue beside the test: the command line preselects the bundled
// wizard and starts it; the test then works the wizard as a user would,
// typing into its pages, pressing Enter in the title and clicking Next
// (each queued while the script waits for a button in its own loop) and
// finally Finish; the post's text must be on the clipboard (a double) and
// in the file the wizard saves. Closing the window then ends the program's message loop.

#include "app/programlife.h"
#include "codelib/product.h"
#include "host/mainform.h"
#include "host/pressedbutton.h"
#include "host/wizardwindow.h"
#include "platform/rtl/textfile.h"
#include "platform/vcl/action.h"
#include "platform/vcl/button.h"
#include "platform/win/clipboardservice.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

host::TMain* mainWindow() {
    return dynamic_cast<host::TMain*>(host::MainWizard());
}

// The visible editors of the window's current page.
template <class W> W* visibleOf(host::TMain& main) {
    for (W* w : main.widget()->findChildren<W*>())
        if (w->isVisible()) return w;
    return nullptr;
}

// Clicks the wizard button (a real mouse click on its widget).
void click(host::TMain& main, int code) {
    QTest::mouseClick(main.WizardButton(code)->widget(), Qt::LeftButton);
}

// Types text as key presses (any letters, which QTest's key names lack).
void typeText(QWidget* widget, const QString& text) {
    for (QChar ch : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(widget, &release);
    }
}

QString clipboardText(win::ClipboardDouble& clipboard) {
    auto it = clipboard.store.find(win::CF_UNICODETEXT);
    if (it == clipboard.store.end()) return {};
    QByteArray bytes = it->second;
    QString text =
        QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()), bytes.size() / 2);
    while (text.endsWith(QChar(u'\0')))
        text.chop(1);
    return text;
}

TEST(Wizard, TheBundledWizardFromNextToFinish) {
    QTemporaryDir home;
    for (const char* v : {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"})
        qputenv(v, home.path().toLocal8Bit());
    int argc = 1;
    char name[] = "wizard_test";
    char* argv[] = {name, nullptr};
    QApplication application(argc, argv);
    auto clipboard = std::make_unique<win::ClipboardDouble>();
    win::ClipboardDouble& board = *clipboard;
    win::ClipboardService::install(std::move(clipboard));

    // Each step runs once the script waits for a button on the page it
    // expects; the step then queues the click that leaves the page.
    QStringList seen;
    int popups = 0;
    const std::vector<std::function<void(host::TMain&)>> steps = {
        [&](host::TMain& m) { // the title and the section
            QLineEdit* title = visibleOf<QLineEdit>(m);
            ASSERT_NE(title, nullptr);
            seen << title->text();
            title->selectAll();
            typeText(title, QStringLiteral("Отпуск 2026"));
            // Enter in the field is Next, the default button; a menu that
            // pops up instead is closed and counted.
            QTimer::singleShot(200, [&] {
                if (QWidget* popup = QApplication::activePopupWidget()) {
                    ++popups;
                    popup->close();
                }
            });
            QTest::keyClick(title, Qt::Key_Return);
        },
        [&](host::TMain& m) { // the description
            QPlainTextEdit* memo = visibleOf<QPlainTextEdit>(m);
            ASSERT_NE(memo, nullptr);
            memo->selectAll();
            typeText(memo->viewport(), QStringLiteral("Фотографии с моря."));
            click(m, 2);
        },
        [&](host::TMain& m) { click(m, 1); }, // the files: Back once
        [&](host::TMain& m) { click(m, 2); }, // the description again
        [&](host::TMain& m) {                 // the files, from the command line
            QPlainTextEdit* memo = visibleOf<QPlainTextEdit>(m);
            ASSERT_NE(memo, nullptr);
            seen << memo->toPlainText();
            click(m, 2);
        },
        [&](host::TMain& m) { // the post's text, shown before Finish
            QPlainTextEdit* memo = visibleOf<QPlainTextEdit>(m);
            ASSERT_NE(memo, nullptr);
            seen << memo->toPlainText();
            EXPECT_FALSE(m.WizardButton(2)->Enabled());
            EXPECT_TRUE(m.WizardButton(3)->Enabled());
            click(m, 3);
        },
    };
    size_t step = 0;
    bool finished = false;
    int code = -1;
    QTimer driver;
    QObject::connect(&driver, &QTimer::timeout, [&] {
        host::TMain* m = mainWindow();
        if (!m) return;
        // The script waits for a button: take the next step, once.
        if (step < steps.size() && host::PressedButton() == -1) {
            m->widget()->activateWindow();
            steps[step++](*m);
            return;
        }
        if (step == steps.size() && !m->Running() && !finished) {
            finished = true;
            m->Close();
        }
    });
    driver.start(20);
    QTimer::singleShot(60000, [&] { // a stuck run ends the test instead of hanging it
        if (host::TMain* m = mainWindow()) {
            host::PressButton(0);
            m->Close();
        }
    });
    {
        app::ProgramLife life;
        code = app::runWizard({QStringLiteral("Script=Wizard/PostWizard.kss"),
                               QStringLiteral("Execute=1"),
                               QStringLiteral("Files=/media/a.jpg|/media/b.jpg")});
        driver.stop();
        EXPECT_EQ(code, 0);
        EXPECT_EQ(popups, 0);
        EXPECT_EQ(step, steps.size());
        EXPECT_TRUE(finished);

        const QString post = QStringLiteral("[b]Отпуск 2026[/b]\r\nРаздел: Фильмы\r\n"
                                            "Фотографии с моря.\r\n[list]\r\n[*]a.jpg\r\n"
                                            "[*]b.jpg\r\n[/list]");
        ASSERT_EQ(seen.size(), 3);
        EXPECT_EQ(seen[0].toStdString(), "Моя раздача");
        EXPECT_EQ(seen[1].toStdString(), "a.jpg\nb.jpg");
        EXPECT_EQ(seen[2], QString(post).replace(QStringLiteral("\r\n"), QStringLiteral("\n")))
            << seen[2].toStdString();
        EXPECT_EQ(clipboardText(board).toStdString(), post.toStdString());
        const rtl::TextFileContent saved =
            rtl::readTextFile(codelib::GetStorePath() + QStringLiteral("PostWizard.txt"));
        ASSERT_TRUE(saved.ok);
        EXPECT_EQ(saved.text.trimmed().toStdString(), post.toStdString());
    }
    win::ClipboardService::install(nullptr);
}

} // namespace
