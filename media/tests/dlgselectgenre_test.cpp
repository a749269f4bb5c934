// The genre dialog: the selection, the refusal of an empty one, where the
// genre file is read from and written to, and the merge on OK (exact bytes)
// against Cancel (the file untouched).
#include "codelib/product.h"
#include "codelib/settingsstore.h"
#include "media/dlgselectgenre.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/widestringlist.h"
#include "platform/vcl/button.h"
#include "platform/vcl/checkbox.h"
#include "platform/vcl/checklistbox.h"
#include "platform/vcl/memo.h"
#include "platform/vcl/panel.h"
#include "platform/win/messagebox.h"
#include "platform/win/messageboxresponder.h"
#include "vcltesting.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

using media::TDlgSelectGenre;

// Builds the exact bytes of a genre file: the FF FE byte-order mark, then each line followed by
// CRLF as raw UTF-16 code units, two bytes each, in the host's byte order.
QByteArray utf16File(const QStringList& lines) {
    QByteArray bytes("\xFF\xFE", 2);
    for (const QString& line : lines) {
        const QString l = line + QStringLiteral("\r\n");
        bytes.append(reinterpret_cast<const char*>(l.utf16()), l.size() * 2);
    }
    return bytes;
}

// Each test gets its own temporary directory as the data home, and a responder that records every
// message box instead of showing it; TearDown puts the previous message-box service back.
class DlgSelectGenre : public vcltest::VclTest {
protected:
    void SetUp() override {
        VclTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        qputenv("XDG_DATA_HOME", dir.filePath(QStringLiteral("data")).toUtf8());
        auto r = std::make_unique<win::MessageBoxResponder>();
        boxes = r.get();
        previousBox = win::setMessageBoxService(std::move(r));
    }
    void TearDown() override {
        win::setMessageBoxService(std::move(previousBox));
        VclTest::TearDown();
    }
    // Creates the missing parent folders, writes the bytes and returns the full path.
    QString write(const QString& relative, const QByteArray& bytes) {
        const QString file = dir.filePath(relative);
        QDir().mkpath(QFileInfo(file).absolutePath());
        QFile f(file);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return file;
    }
    // Gives an empty array when the file cannot be opened, so a missing file compares unequal to
    // any expected content.
    static QByteArray read(const QString& file) {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Runs Execute, pressing the button when the loop runs.
    static bool execute(TDlgSelectGenre& dialog, vcl::TButton* button) {
        // A zero-delay timer fires only once the event loop runs, which happens inside Execute's
        // modal loop, so the click arrives while the dialog is showing.
        QTimer::singleShot(0, [&dialog, button] {
            (void)dialog;
            vcltest::click(button, 5, 5);
        });
        // Execute's result: true after OK and false after Cancel in the tests below.
        return dialog.Execute();
    }
    QTemporaryDir dir;
    win::MessageBoxResponder* boxes = nullptr;
    std::unique_ptr<win::MessageBoxService> previousBox;
};

TEST_F(DlgSelectGenre, HasItsPartsAndCaptions) {
    TDlgSelectGenre dialog(false);
    EXPECT_EQ(dialog.Caption(), QStringLiteral("Выберите и/или введите необходимые жанры"));
    EXPECT_EQ(dialog.BorderStyle(), vcl::TBorderStyle::bsDialog);
    EXPECT_EQ(dialog.ClientWidth(), 300);
    EXPECT_EQ(dialog.ClientHeight(), 400);
    EXPECT_EQ(dialog.UseStdGenres()->Caption(), QStringLiteral("Выбрать из списка"));
    EXPECT_EQ(dialog.UseCustomGenres()->Caption(),
              QStringLiteral("Ввести самостоятельно (по одному на строку)"));
    EXPECT_EQ(dialog.AppendStdGenres()->Caption(),
              QStringLiteral("Запомнить введённые жанры как стандартные"));
    EXPECT_FALSE(dialog.UseStdGenres()->TabStop());
    EXPECT_EQ(dialog.StdGenres()->ItemHeight(), 18);
    EXPECT_EQ(dialog.PanelCustomGenres()->Height(), 80);
    EXPECT_EQ(dialog.StdGenres()->Style(), vcl::TListBoxStyle::lbOwnerDrawFixed);
}

TEST_F(DlgSelectGenre, SelectsTickedThenTypedGenres) {
    TDlgSelectGenre dialog(false);
    // Passing a path with folders loads that file directly.
    dialog.LoadStdGenres(
        write(QStringLiteral("g/genres.txt"), utf16File({"Rock", "Pop", "Blues"})));
    // A tick by the user also switches list mode on; the tick set by code on the next line does
    // not need to.
    dialog.StdGenres()->ToggleByUser(1); // Pop, by the user: checks UseStdGenres
    EXPECT_TRUE(dialog.UseStdGenres()->Checked());
    dialog.StdGenres()->SetChecked(0, true);
    // Setting the memo's text switches the typed mode on.
    dialog.CustomGenres()->Lines()->SetText(QStringLiteral("  Jazz \r\n\r\n\tSoul\r\n"));
    EXPECT_TRUE(dialog.UseCustomGenres()->Checked());
    // Ticked genres come in list order, so Rock precedes Pop although Pop was ticked first; typed
    // lines follow with spaces and tabs trimmed and empty lines dropped, which turns "  Jazz "
    // into "Jazz".
    const struct {
        const char* name;
        bool useStd, useCustom;
        QStringList expected;
    } cases[] = {
        {"both", true, true, {"Rock", "Pop", "Jazz", "Soul"}},
        {"standard ones ignored", false, true, {"Jazz", "Soul"}},
        {"typed ones ignored", true, false, {"Rock", "Pop"}},
        {"neither", false, false, {}},
    };
    for (const auto& c : cases) {
        dialog.UseStdGenres()->SetChecked(c.useStd);
        dialog.UseCustomGenres()->SetChecked(c.useCustom);
        // The caller owns the returned list.
        std::unique_ptr<rtl::TWideStringList> genres(dialog.GetSelectedGenres());
        QStringList got;
        for (int i = 0; i < genres->Count(); ++i)
            got << genres->Get(i);
        EXPECT_EQ(got, c.expected) << c.name;
    }
}

TEST_F(DlgSelectGenre, OkRefusesAnEmptySelection) {
    TDlgSelectGenre dialog(false);
    // With nothing ticked or typed, OK shows one box and leaves the modal result at mrNone, so the
    // dialog stays open.
    dialog.OKClick(nullptr);
    ASSERT_EQ(boxes->requests().size(), 1u);
    EXPECT_EQ(boxes->requests()[0].text, QStringLiteral("Выберите/введите хотя бы один жанр"));
    EXPECT_TRUE(boxes->requests()[0].caption.endsWith(QStringLiteral("Ошибка")));
    // The mask 0xF0 keeps only the icon bits of the flags.
    EXPECT_EQ(boxes->requests()[0].flags & 0xF0u, static_cast<unsigned>(win::MB_ICONINFORMATION));
    EXPECT_EQ(dialog.ModalResult(), vcl::mrNone);
    dialog.CustomGenres()->Lines()->Add(QStringLiteral("Jazz"));
    // With one typed line OK shows no further box and closes with mrOk.
    dialog.OKClick(nullptr);
    EXPECT_EQ(boxes->requests().size(), 1u);
    EXPECT_EQ(dialog.ModalResult(), vcl::mrOk);
}

TEST_F(DlgSelectGenre, OkMergesTheTypedGenresIntoTheFile) {
    const QString file =
        write(QStringLiteral("g/genres.txt"), utf16File({"Rock", "Jazz", "Ambient"}));
    TDlgSelectGenre dialog(false);
    dialog.LoadStdGenres(file);
    // The typed genres are merged into the file only while this box is checked.
    dialog.AppendStdGenres()->SetChecked(true);
    // Lines join as typed: "jazz" and "ambient" are there already, " Blues "
    // keeps its blanks, the blank line goes.
    dialog.CustomGenres()->Lines()->SetText(QStringLiteral("jazz\r\n   \r\n Blues \r\nambient"));
    EXPECT_TRUE(execute(dialog, dialog.OkButton()));
    // Existing names keep the file's spelling, so "jazz" and "ambient" are matched ignoring case
    // and add nothing. The merged list is written sorted, and " Blues " comes first because a
    // space sorts before letters.
    EXPECT_EQ(read(file), utf16File({" Blues ", "Ambient", "Jazz", "Rock"}));
}

TEST_F(DlgSelectGenre, CancelLeavesTheFileAsItWas) {
    const QByteArray before = utf16File({"Rock", "Jazz"});
    const QString file = write(QStringLiteral("g/genres.txt"), before);
    TDlgSelectGenre dialog(false);
    dialog.LoadStdGenres(file);
    dialog.AppendStdGenres()->SetChecked(true);
    dialog.CustomGenres()->Lines()->Add(QStringLiteral("Blues"));
    // Cancel returns false and the file keeps its exact bytes.
    EXPECT_FALSE(execute(dialog, dialog.CancelButton()));
    EXPECT_EQ(read(file), before);
}

TEST_F(DlgSelectGenre, BareNamesReadTheUsersCopyFirstAndWriteOnlyIt) {
    // The program folder is the test program's (build output): a file of
    // this test's own name is made there and removed again.
    const QString name =
        QStringLiteral("genres-test-%1.txt").arg(QCoreApplication::applicationPid());
    const QString program = codelib::TemplatesPath() + name;
    const QString user = TDlgSelectGenre::UserTemplatesPath() + name;
    // The user's copy lies under the data home set in SetUp, so it is removed with the temporary
    // directory.
    ASSERT_TRUE(user.startsWith(dir.path()));
    TDlgSelectGenre dialog(false);
    EXPECT_THROW(dialog.LoadStdGenres(name), rtl::EFOpenError); // neither copy yet

    // Whether the folder existed is noted first, so the cleanup removes only a folder this test
    // made.
    const bool hadFolder = QDir(codelib::TemplatesPath()).exists();
    ASSERT_TRUE(QDir().mkpath(codelib::TemplatesPath()));
    const QByteArray programBytes = utf16File({"Rock", "Pop"});
    {
        QFile f(program);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(programBytes);
    }
    // The guard removes the program's copy on every way out of the test, a failed ASSERT included.
    const auto removeProgramCopy = qScopeGuard([&] {
        QFile::remove(program);
        if (!hadFolder) QDir().rmdir(codelib::TemplatesPath());
    });
    dialog.LoadStdGenres(name);
    // A bare name with no user copy is read from the program folder, while writes are aimed at the
    // user's copy.
    EXPECT_EQ(dialog.GenreFile(), program);
    EXPECT_EQ(dialog.WriteFile(), user);
    EXPECT_EQ(dialog.StdGenres()->Items()->Count(), 2);
    // The merge writes the user's copy; the program's stays as it was.
    dialog.AppendStdGenres()->SetChecked(true);
    dialog.CustomGenres()->Lines()->Add(QStringLiteral("Jazz"));
    // The merge is called directly, without OK; the user's copy is created and holds the merged
    // list sorted.
    dialog.MergeCustomGenres();
    EXPECT_EQ(read(program), programBytes);
    EXPECT_EQ(read(user), utf16File({"Jazz", "Pop", "Rock"}));
    // From now on the user's copy is read.
    TDlgSelectGenre again(false);
    again.LoadStdGenres(name);
    EXPECT_EQ(again.GenreFile(), user);
    EXPECT_EQ(again.StdGenres()->Items()->Count(), 3);

    // Names with a folder part, "..", or a backslash are refused as open errors, so only bare
    // names are looked up in the two folders.
    for (const char* bad : {"../genres-test.txt", "sub/genres-test.txt", "..", "a\\b.txt"})
        EXPECT_THROW(dialog.LoadStdGenres(QString::fromUtf8(bad)), rtl::EFOpenError) << bad;
}

TEST_F(DlgSelectGenre, AFailedWriteRaisesAndKeepsTheOldFile) {
    const QByteArray before = utf16File({"Rock"});
    const QString file = write(QStringLiteral("ro/genres.txt"), before);
    TDlgSelectGenre dialog(false);
    dialog.LoadStdGenres(file);
    dialog.AppendStdGenres()->SetChecked(true);
    dialog.CustomGenres()->Lines()->Add(QStringLiteral("Blues"));
    // A read-only file is not replaced.
    ASSERT_EQ(chmod(QFile::encodeName(file).constData(), 0444), 0);
    EXPECT_THROW(dialog.MergeCustomGenres(), rtl::EFCreateError);
    chmod(QFile::encodeName(file).constData(), 0644);
    EXPECT_EQ(read(file), before);
}

TEST_F(DlgSelectGenre, MissingFilesRaiseTheListsError) {
    TDlgSelectGenre dialog(false);
    // A path inside a missing folder raises the same open error as a missing bare name.
    EXPECT_THROW(dialog.LoadStdGenres(dir.filePath(QStringLiteral("none/genres.txt"))),
                 rtl::EFOpenError);
}

} // namespace
