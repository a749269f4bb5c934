// The bundled catalogue as the program ships it: every script is listed
// (none refused), every example compiles, and the examples do what their
// descriptions say.

#include "scriptlisttesting.h"

#include "host/psscriptex.h"
#include "platform/win/clipboardservice.h"

#include "platform/vcl/customform.h"
#include "platform/vcl/editex.h"
#include "platform/vcl/screen.h"

#include <QDirIterator>
#include <QTimer>

using host::TScriptList;
using scriptlisttest::ScriptListTest;
using vtree::PVirtualNode;

namespace {

// The folder the wizard's side keeps; its scripts are tested there.
const QString kWizardGroup = QStringLiteral("Wizard");
// Scripts that use the program's plug-ins, which lie above this layer:
// scriptapi/program's tests compile and run them.
const QStringList kProgramPluginScripts = {QStringLiteral("/Examples/MusicPost.kss"),
                                           QStringLiteral("/Examples/WaveInfo.kss"),
                                           QStringLiteral("/Examples/PictureLists.kss")};

// Fixture that copies the shipped catalogue folder into the fixture's program folder before each
// test, so that load() and the tests below see the bundled scripts rather than files written by
// hand.
class BundledCatalogue : public ScriptListTest {
protected:
    void SetUp() override {
        ScriptListTest::SetUp();
        // KS_BUNDLED_CATALOGUE is a build-time macro that names the source folder; every file
        // below it, in any subfolder, is copied.
        const QString from = QStringLiteral(KS_BUNDLED_CATALOGUE);
        QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString f = it.next();
            // The layout below the source folder is kept: mid(from.size() + 1) drops the folder
            // and its separator, so with from "/x/cat" and f "/x/cat/Examples/Hello.kss" the
            // catalogue gets "Examples/Hello.kss".
            const QString to = folder.catalog() + f.mid(from.size() + 1);
            // The target's subfolders must exist first, because QFile::copy does not create them.
            QDir().mkpath(QFileInfo(to).path());
            // QFile::copy fails if the target already exists, so a leftover file with the same
            // name stops the test here and names it.
            ASSERT_TRUE(QFile::copy(f, to)) << f.toStdString();
        }
    }
    // The runs' clipboard text (CF_UNICODETEXT), without its terminator.
    static QString clipboardText(win::ClipboardDouble& clip) {
        const QByteArray bytes = clip.store[13];
        // The stored bytes are read as UTF-16, two bytes a character; an odd trailing byte is
        // dropped by the division.
        QString text = QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()),
                                          bytes.size() / 2);
        // Trailing zero characters are cut one by one, so the result equals the plain text however
        // many terminators were stored.
        while (text.endsWith(QChar(0)))
            text.chop(1);
        return text;
    }
};

TEST_F(BundledCatalogue, EveryScriptIsListedShownAndCompiles) {
    TScriptList& l = load();
    // Skipped counts the scripts the list refused; on failure the main log is printed to show why.
    EXPECT_EQ(l.Skipped(), 0) << log.Lines().join(u'\n').toStdString();
    EXPECT_EQ(l.Hidden(), 0);
    int scripts = 0;
    // Walks every node in tree order, groups and scripts alike, and checks that each is visible.
    for (PVirtualNode n = l.GetFirst(); n; n = l.GetNext(n)) {
        const host::TItem* item = l.Item(n);
        EXPECT_TRUE(l.IsVisible(n)) << item->FileName.toStdString();
        if (item->IsGroup) {
            // Every group describes itself.
            EXPECT_TRUE(QFileInfo::exists(item->FileName + QStringLiteral("/descript.ion")))
                << item->FileName.toStdString();
            // Groups are neither counted nor compiled.
            continue;
        }
        ++scripts;
        EXPECT_TRUE(l.IsSupportedVersion(n)) << item->FileName.toStdString();
        EXPECT_FALSE(item->Description.isEmpty()) << item->FileName.toStdString();
        // relativePathOf gives a path from the catalogue root that begins with '/', which is the
        // form the "/Wizard/" prefix and the plug-in list are compared in.
        if (l.relativePathOf(item->FileName).startsWith(u'/' + kWizardGroup + u'/')) continue;
        if (kProgramPluginScripts.contains(l.relativePathOf(item->FileName))) continue;
        // Each script is compiled with its own script host on the fixture's data module.
        host::TPSScriptEx host(*data);
        host::TextScriptLog compileLog;
        EXPECT_TRUE(data->CompileScript(host, item->FileName, &compileLog))
            << item->FileName.toStdString() << "\n"
            << compileLog.Lines().join(u'\n').toStdString();
    }
    // Guards against a copy that found nothing; with no scripts the loop above would pass without
    // checking anything.
    EXPECT_GE(scripts, 2);
}

TEST_F(BundledCatalogue, HelloGreetsInTheLog) {
    TScriptList& l = load();
    // The example is looked up by the ID in its header, not by its path.
    const QString hello = l.GetFileByID(QStringLiteral("kestrune.example.hello"));
    ASSERT_FALSE(hello.isEmpty());
    host::TextScriptLog runLog;
    // runLog only collects the run's messages for the failure output; the greeting itself is
    // checked in the fixture's main log.
    ASSERT_TRUE(data->RunScript(hello, runLog, false)) << runLog.Lines().join(u'\n').toStdString();
    // AddLogMessage writes to the main window's log.
    EXPECT_TRUE(log.Lines().join(u'\n').contains(QStringLiteral("Привет! Это Kestrune")))
        << log.Lines().join(u'\n').toStdString();
}

TEST_F(BundledCatalogue, PostTextPutsThePostOnTheClipboard) {
    // The double is installed before the run, and a reference is kept because ownership moves to
    // the service.
    auto owned = std::make_unique<win::ClipboardDouble>();
    win::ClipboardDouble& clip = *owned;
    win::ClipboardService::install(std::move(owned));
    // Unlike load(), this builds the data module with a Files= parameter holding two '|'-separated
    // paths, one with '/' and one with '\\'. MainLog is not set here.
    data = std::make_unique<host::TData>(
        QStringList{QStringLiteral("Files=/media/Фильм (2024).mkv|C:\\Music\\track 01.flac")},
        folder.path());
    list = std::make_unique<TScriptList>(nullptr, *data);
    const QString post = list->GetFileByID(QStringLiteral("kestrune.example.posttext"));
    ASSERT_FALSE(post.isEmpty());
    host::TextScriptLog runLog;
    ASSERT_TRUE(data->RunScript(post, runLog, false)) << runLog.Lines().join(u'\n').toStdString();
    // Lines are joined by CR LF. Each file becomes a "[*]" row holding only its name, with the
    // folder dropped for both kinds of separator.
    EXPECT_EQ(clipboardText(clip), QStringLiteral("[b]Моя раздача[/b]\r\n[list]\r\n"
                                                  "[*]Фильм (2024).mkv\r\n[*]track 01.flac\r\n"
                                                  "[/list]"));
}

TEST_F(BundledCatalogue, PostDialogAsksAndPutsThePostOnTheClipboard) {
    auto owned = std::make_unique<win::ClipboardDouble>();
    win::ClipboardDouble& clip = *owned;
    win::ClipboardService::install(std::move(owned));
    TScriptList& l = load();
    const QString dialog = l.GetFileByID(QStringLiteral("kestrune.example.postdialog"));
    ASSERT_FALSE(dialog.isEmpty());
    // The user's side: once the dialog shows, its title is edited and OK is
    // pressed (the dialog's ModalResult, as the button sets it).
    QString seenCaption;
    // The modal dialog blocks inside RunScript, so the answer comes from a timer that fires every
    // 20 ms inside the dialog's own event loop.
    QTimer press;
    QObject::connect(&press, &QTimer::timeout, [&] {
        for (int i = 0; vcl::Screen && i < vcl::Screen->CustomFormCount(); ++i) {
            vcl::TCustomForm* f = vcl::Screen->CustomForms(i);
            // Only a modal form is answered; any other form on the screen is skipped.
            if (!f->FormState().has(vcl::TFormStateE::fsModal)) continue;
            seenCaption = f->Caption();
            // Every TEditEx among the form's direct controls gets the new title.
            for (int k = 0; k < f->ControlCount(); ++k)
                if (auto* edit = dynamic_cast<vcl::TEditEx*>(f->Controls(k)))
                    edit->SetText(QStringLiteral("Альбом"));
            f->SetModalResult(vcl::mrOk);
            // Stopping the timer keeps later ticks from answering any form after this one.
            press.stop();
        }
    });
    press.start(20);
    host::TextScriptLog runLog;
    ASSERT_TRUE(data->RunScript(dialog, runLog, false)) << runLog.Lines().join(u'\n').toStdString();
    // The caption is recorded in the timer, which proves the dialog did show.
    EXPECT_EQ(seenCaption, QStringLiteral("Текст поста"));
    EXPECT_EQ(clipboardText(clip), QStringLiteral("[b]Альбом[/b]"));
}

} // namespace
