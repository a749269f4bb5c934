// The find and replace dialog: the "#9"/"##" decoding of its texts, its
// 50-entry histories, the OK button following the search box, the caption
// and replace row per action, and replacing through the editor window with
// a question per hit answered by the message-box double.
#include "host/dlgsearchreplace.h"

#include "codelib/tests/testhome.h"
#include "host/data.h"
#include "host/dlgcodeeditor.h"
#include "host/dlgsearchinfiles.h"
#include "host/tests/hosttesting.h"
#include "platform/editor/synedit.h"
#include "platform/rtl/tests/qstring_printer.h"
#include "platform/vcl/action.h"
#include "platform/vcl/button.h"
#include "platform/vcl/combobox.h"
#include "platform/vcl/screen.h"
#include "platform/vcl/vclsetup.h"
#include "platform/win/messagebox.h"
#include "platform/win/messageboxresponder.h"

#include <QApplication>
#include <QFile>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

using host::TDlgSearchReplace;

// Each test gets a fresh dialog, so the histories and the box texts start empty.
class SearchReplaceDialog : public ::testing::Test {
protected:
    void SetUp() override {
        hosttest::ensureApp();
        vcl::initialize();
        dialog = std::make_unique<TDlgSearchReplace>();
    }
    // What the user typing into a box does (the change event runs).
    static void type(vcl::TComboBox* box, const QString& text) { box->widgetTextEdited(text); }

    std::unique_ptr<TDlgSearchReplace> dialog;
};

TEST_F(SearchReplaceDialog, TabAndHashEscapesAreDecoded) {
    const struct {
        const char* name;
        QString box, text;
    } cases[] = {
        {"plain", QStringLiteral("abc"), QStringLiteral("abc")},
        {"tab and hash", QStringLiteral("a#9b##c"), QStringLiteral("a\tb#c")},
        {"tab first, then hashes", QStringLiteral("##9"), QStringLiteral("#\t")},
        {"four hashes", QStringLiteral("####"), QStringLiteral("##")},
        {"lone hash stays", QStringLiteral("#x#"), QStringLiteral("#x#")},
        {"Cyrillic beside a tab", QStringLiteral("Привет#9мир"), QStringLiteral("Привет\tмир")},
        {"empty", QString(), QString()},
    };
    // Each case goes through both the search and the replace setter, so the two decoders are
    // checked to agree.
    for (const auto& c : cases) {
        // Decoding replaces "#9" with a tab before it turns "##" into "#". So "##9" gives a hash
        // and a tab, and "a#9b##c" gives a, tab, b, #, c.
        dialog->SetSearchStr(c.box);
        dialog->SetReplaceStr(c.box);
        EXPECT_EQ(dialog->SearchStr(), c.text) << c.name;
        EXPECT_EQ(dialog->ReplaceStr(), c.text) << c.name;
        // The box shows the undecoded text; only the getters decode it.
        EXPECT_EQ(dialog->SearchBox()->Text(), c.box) << c.name << ": the box keeps its text";
    }
}

TEST_F(SearchReplaceDialog, OkFollowsTheDecodedSearchText) {
    EXPECT_FALSE(dialog->OkButton()->Enabled());
    type(dialog->SearchBox(), QStringLiteral("a"));
    EXPECT_TRUE(dialog->OkButton()->Enabled());
    // Emptying the box disables OK again; the check is repeated on every edit, not made once.
    type(dialog->SearchBox(), QString());
    EXPECT_FALSE(dialog->OkButton()->Enabled());
    // The button follows the decoded text, and "#9" decodes to one tab, which is not empty.
    type(dialog->SearchBox(), QStringLiteral("#9"));
    EXPECT_TRUE(dialog->OkButton()->Enabled()) << "a tab is something to search for";
}

TEST_F(SearchReplaceDialog, HistoryKeepsFiftyNewestFirstAndMovesRepeatsUp) {
    QString history;
    // Each pass feeds the previous history back in before setting a new text. So the history is
    // built up the way the dialog would carry it between openings.
    for (int i = 1; i <= 51; ++i) {
        dialog->SetSearchHistory(history);
        dialog->SetSearchStr(QStringLiteral("text %1").arg(i));
        history = dialog->SearchHistory();
    }
    // The history is one string with the entries joined by CR LF, newest first.
    QStringList lines = history.split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 50);
    EXPECT_EQ(lines.first(), QStringLiteral("text 51"));
    // Fifty entries are kept: after 51 texts, "text 1" is gone and "text 2" is the oldest.
    EXPECT_EQ(lines.last(), QStringLiteral("text 2")) << "the 51st text drops the oldest";

    // A text used again moves to the top instead of being added twice.
    dialog->SetSearchHistory(history);
    dialog->SetSearchStr(QStringLiteral("text 30"));
    lines = dialog->SearchHistory().split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 50);
    // The reused entry comes out of its old place and goes on top; the rest keep their order, so
    // the count stays at 50.
    EXPECT_EQ(lines.mid(0, 3), (QStringList{"text 30", "text 51", "text 50"}));
    EXPECT_EQ(lines.count(QStringLiteral("text 30")), 1);
    EXPECT_EQ(dialog->SearchBox()->Text(), QStringLiteral("text 30"));
    // The box's drop-down list is the same fifty entries.
    EXPECT_EQ(dialog->SearchBox()->Items()->Count(), 50) << "the box's list is the history";

    // The replace box keeps its own history by the same rule.
    dialog->SetReplaceHistory(QStringLiteral("b\r\na"));
    dialog->SetReplaceStr(QStringLiteral("a"));
    // "a" was already in the replace history, so it moves above "b" instead of being added twice.
    EXPECT_EQ(dialog->ReplaceHistory(), QStringLiteral("a\r\nb"));
}

TEST_F(SearchReplaceDialog, ActionSetsCaptionAndReplaceRow) {
    // A new dialog starts in search mode, with the search caption.
    EXPECT_EQ(dialog->Caption(), QStringLiteral("Поиск текста"));
    dialog->SetAction(host::TSearchReplaceAction::srReplace);
    EXPECT_EQ(dialog->Caption(), QStringLiteral("Замена текста"));
    // The replace box's parent row is what is shown or hidden per action.
    EXPECT_TRUE(dialog->ReplaceBox()->Parent()->Visible());
    dialog->SetAction(host::TSearchReplaceAction::srSearch);
    EXPECT_FALSE(dialog->ReplaceBox()->Parent()->Visible());
    // Changing the action leaves the start point at its preset, the caret position.
    EXPECT_EQ(dialog->StartFrom(), host::TStartFrom::sfCaretPos) << "preset";
}

// The editor window with the dialogs installed and the message-box double.
class SearchReplaceInEditor : public ::testing::Test {
protected:
    // The message-box responder records every request and answers from a queue. The service it
    // replaces is kept and put back in TearDown.
    void SetUp() override {
        hosttest::ensureApp();
        vcl::initialize();
        auto responder = std::make_unique<win::MessageBoxResponder>();
        boxes = responder.get();
        previousBoxes = win::setMessageBoxService(std::move(responder));
        // The tab pictures: without them painting a changed tab fails.
        ASSERT_TRUE(QFile::copy(QStringLiteral(KS_RESOURCES_DLL), folder.path() + "Resources.dll"));
        // The data object works from the test's program folder, which now holds the resource file.
        data = std::make_unique<host::TData>(QStringList(), folder.path());
        host::InstallCodeEditor(*data);
        host::InstallSearchDialogs();
        // Opening an empty file in the editor creates the editor window that CodeEditor points to.
        data->OpenInEditor(QString(), QString(), 0, 0);
        ed = host::CodeEditor;
        ASSERT_NE(ed, nullptr);
    }
    void TearDown() override {
        // The data is freed before the hooks are cleared and the old message-box service returns,
        // so the editor's teardown still sees the test's doubles.
        data.reset();
        host::TDlgCodeEditor::SearchDialogHook() = {};
        host::TDlgCodeEditor::SearchInFilesHook() = {};
        win::setMessageBoxService(std::move(previousBoxes));
    }
    // Runs the action while the dialog is answered by fill, then OK.
    void runDialog(const char* action, const std::function<void(TDlgSearchReplace&)>& fill) {
        bool seen = false;
        // The zero-delay timer fires once Execute below has opened the dialog and its event loop
        // runs. It finds the dialog among the screen's forms, fills it and clicks OK, which ends
        // the modal loop.
        QTimer::singleShot(0, qApp, [&] {
            for (int i = 0; i < vcl::Screen->CustomFormCount(); ++i)
                if (auto* d = dynamic_cast<TDlgSearchReplace*>(vcl::Screen->CustomForms(i))) {
                    seen = true;
                    fill(*d);
                    ASSERT_TRUE(d->OkButton()->Enabled());
                    d->OkButton()->Click();
                }
        });
        // Actions get their enabled state in UpdateActions, so the check below would see a stale
        // state without it.
        ed->UpdateActions();
        ASSERT_TRUE(ed->Action(QString::fromLatin1(action))->Enabled());
        ed->Action(QString::fromLatin1(action))->Execute();
        // If no search dialog was among the forms, the timer did nothing and this catches it.
        EXPECT_TRUE(seen) << action << " opened the dialog";
    }

    hosttest::ProgramFolder folder;
    std::unique_ptr<host::TData> data;
    host::TDlgCodeEditor* ed = nullptr;
    win::MessageBoxResponder* boxes = nullptr;
    std::unique_ptr<win::MessageBoxService> previousBoxes;
};

TEST_F(SearchReplaceInEditor, ReplaceAsksForEachHit) {
    ed->OpenFile(QString());
    editor::TSynEdit* e = ed->TabEditor(0);
    // SetSelText is used like typing, so the tab shows the text as changed; the existing comment
    // notes why that matters.
    e->SetSelText(QStringLiteral("кот\tи кот, КОТ")); // typed: the tab shows it changed
    const size_t before = boxes->requests().size();
    // The answers are taken in order for the three hits: yes, no, yes. Only the first and third
    // "кот" are replaced; with case ignored, "КОТ" counts as the third hit.
    boxes->queueAnswer(win::IDYES);
    boxes->queueAnswer(win::IDNO);
    boxes->queueAnswer(win::IDYES);
    runDialog("ActSearchReplace", [](TDlgSearchReplace& d) {
        EXPECT_EQ(d.Caption(), QStringLiteral("Замена текста"));
        d.SearchBox()->widgetTextEdited(QStringLiteral("кот"));
        // "пёс##" decodes to "пёс#", which is what lands in the text and in the questions.
        d.ReplaceBox()->widgetTextEdited(QStringLiteral("пёс##"));
        // Starting from the beginning of the text makes the three hits come in order from the
        // first.
        d.SetStartFrom(host::TStartFrom::sfTextBegin);
    });
    EXPECT_EQ(e->Text(), QStringLiteral("пёс#\tи кот, пёс#"));
    // After the three questions the editor reports the end in a fourth box.
    ASSERT_EQ(boxes->requests().size(), before + 4) << "three questions and the end";
    const auto* asked = &boxes->requests()[before];
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(asked[i].flags & win::MB_YESNOCANCEL) << i;
        EXPECT_TRUE(asked[i].text.startsWith(QStringLiteral("Заменить \"кот\" на \"пёс#\"")))
            << asked[i].text.toStdString();
    }
    EXPECT_EQ(asked[3].text, QStringLiteral("Замена в тексте завершена"));
    // The record keeps the decoded replace text but the history as typed, with its escapes.
    EXPECT_EQ(ed->ReplaceRec().ReplaceStr, QStringLiteral("пёс#"));
    EXPECT_EQ(ed->ReplaceRec().ReplaceHistory, QStringLiteral("пёс##"));
    EXPECT_EQ(ed->ReplaceRec().SearchHistory, QStringLiteral("кот"));
    // The replace dialog wrote only the replace record; the find record stays empty.
    EXPECT_TRUE(ed->SearchRec().SearchHistory.isEmpty()) << "Find keeps a record of its own";
}

TEST_F(SearchReplaceInEditor, FindTakesTheOptionsBack) {
    ed->OpenFile(QString());
    editor::TSynEdit* e = ed->TabEditor(0);
    e->SetText(QStringLiteral("Word word WORD"));
    // With the caret on the first word, the dialog opens with that word already in the search box.
    e->SetCaretXY(1, 1);
    runDialog("ActSearchFirst", [](TDlgSearchReplace& d) {
        EXPECT_EQ(d.Caption(), QStringLiteral("Поиск текста"));
        EXPECT_EQ(d.SearchBox()->Text(), QStringLiteral("Word")) << "the word at the caret";
        d.SetCaseSensitive(true);
        d.SearchBox()->widgetTextEdited(QStringLiteral("WORD"));
    });
    // "Word word " is ten characters, so the case-sensitive match for "WORD" starts at offset 10.
    EXPECT_EQ(e->SelStart(), 10) << "case-sensitive, so the third word";
    EXPECT_TRUE(ed->SearchRec().CaseSensitive);
    EXPECT_EQ(ed->SearchRec().SearchStr, QStringLiteral("WORD"));
    // Closing with OK copies the options, the search text and the history back into the search
    // record.
    EXPECT_EQ(ed->SearchRec().SearchHistory, QStringLiteral("WORD"));
}

} // namespace
