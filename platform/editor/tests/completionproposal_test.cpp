/*
 * Drives the completion pop-up with real key events sent to a TSynEdit's engine. It checks which
 * item each key sequence inserts, how a qualified word and a typed period open the list, and how
 * formatItem splits a declaration into kind, name and rest.
 */
#include "platform/editor/completionproposal.h"
#include "platform/editor/qsci_p.h"
#include "platform/editor/synedit.h"

#include <QApplication>
#include <QKeyEvent>
#include <QThread>
#include <gtest/gtest.h>

namespace {

using namespace editor;

// --- the completion pop-up ---

void key(TSynEdit& e, int k, const QString& text = {}, Qt::KeyboardModifiers m = Qt::NoModifier) {
    // Both press and release are sent and events are processed afterwards. This way, whatever the
    // pop-up does in response has run before the next key or check.
    QKeyEvent press(QEvent::KeyPress, k, m, text);
    QApplication::sendEvent(e.engine(), &press);
    QKeyEvent release(QEvent::KeyRelease, k, m, text);
    QApplication::sendEvent(e.engine(), &release);
    QApplication::processEvents();
}

// Each test builds a fresh fixture. On every call, the OnExecute handler records the word it was
// asked about and fills both lists: three display lines and the three words they insert, in the
// same order.
struct CompletionFixture {
    TSynEdit edit;
    TSynCompletionProposal proposal;
    QString askedWord;
    int executed = 0;
    CompletionFixture() {
        proposal.AddEditor(&edit);
        proposal.SetOnExecute(
            TCompletionExecuteEvent([this](rtl::TObject*, TSynEdit*, const QString& word, bool&) {
                ++executed;
                askedWord = word;
                proposal.ItemList() = {QStringLiteral("function IntToStr(Value: Integer): string"),
                                       QStringLiteral("function Inc2(X: Integer): Integer"),
                                       QStringLiteral("var Items: TStrings")};
                proposal.InsertList() = {QStringLiteral("IntToStr"), QStringLiteral("Inc2"),
                                         QStringLiteral("Items")};
            }));
    }
};

TEST(CompletionProposal, KeysTable) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, QString>> keys; // after Ctrl+Space
        QString expectedLine;
        bool stillOpen;
    };
    // The expected lines show the list order: IntToStr first, Inc2 second, Items last. Typing "t"
    // after "I" leaves only Items, since IntToStr begins with "In", so Return inserts Items.
    const Case cases[] = {
        {"enter takes the first",
         {{Qt::Key_Return, QString()}},
         QStringLiteral("x := IntToStr"),
         false},
        {"down then tab",
         {{Qt::Key_Down, {}}, {Qt::Key_Tab, {}}},
         QStringLiteral("x := Inc2"),
         false},
        {"escape keeps the text", {{Qt::Key_Escape, {}}}, QStringLiteral("x := I"), false},
        {"end then enter",
         {{Qt::Key_End, {}}, {Qt::Key_Return, {}}},
         QStringLiteral("x := Items"),
         false},
        {"end of token accepts and is typed",
         {{Qt::Key_ParenLeft, QStringLiteral("(")}},
         QStringLiteral("x := IntToStr("),
         false},
        {"typing narrows the list",
         {{Qt::Key_T, QStringLiteral("t")}, {Qt::Key_Return, {}}},
         QStringLiteral("x := Items"),
         false},
        {"page down stops at the last",
         {{Qt::Key_PageDown, {}}, {Qt::Key_Return, {}}},
         QStringLiteral("x := Items"),
         false},
        {"up stays on the first", {{Qt::Key_Up, {}}}, QStringLiteral("x := I"), true},
    };
    // Every case starts from "x := I" with the caret after the I (column 7), opens the pop-up with
    // Ctrl+Space and then plays its own keys.
    for (const Case& c : cases) {
        CompletionFixture f;
        f.edit.SetText(QStringLiteral("x := I"));
        f.edit.SetCaretXY(7, 1);
        // The key carries a space as its text, yet no expected line contains one, so the shortcut
        // opens the pop-up without typing.
        key(f.edit, Qt::Key_Space, QStringLiteral(" "), Qt::ControlModifier);
        ASSERT_TRUE(f.proposal.Active()) << c.name;
        EXPECT_EQ(f.askedWord, QStringLiteral("I")) << c.name;
        EXPECT_EQ(f.proposal.VisibleItems().size(), 3) << c.name;
        for (const auto& [k, text] : c.keys)
            key(f.edit, k, text);
        EXPECT_EQ(f.edit.Line(0), c.expectedLine) << c.name;
        EXPECT_EQ(f.proposal.Active(), c.stillOpen) << c.name;
    }
}

TEST(CompletionProposal, QualifierAndTriggerCharacter) {
    CompletionFixture f;
    f.edit.SetText(QStringLiteral("List.Co"));
    f.edit.SetCaretXY(8, 1);
    f.proposal.Execute(&f.edit);
    // The word handed to OnExecute keeps its qualifier, while the filtering shown next looks only
    // at the part after the dot.
    EXPECT_EQ(f.askedWord, QStringLiteral("List.Co"));
    // Nothing matches "Co": the list is empty.
    EXPECT_TRUE(f.proposal.VisibleItems().isEmpty());
    f.proposal.Cancel();

    // A 1 ms interval lets the typed period open the pop-up through its timer. The loop pumps
    // events up to 50 times, sleeping 2 ms each round, before the assertion gives up.
    f.proposal.TimerInterval = 1;
    f.edit.SetText(QStringLiteral("List"));
    f.edit.SetCaretXY(5, 1);
    key(f.edit, Qt::Key_Period, QStringLiteral("."));
    for (int i = 0; i < 50 && !f.proposal.Active(); ++i) {
        QApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(2);
    }
    ASSERT_TRUE(f.proposal.Active());
    // The word now ends at the period, so nothing filters the list. All three items show, and
    // Return appends the first one after the dot.
    EXPECT_EQ(f.askedWord, QStringLiteral("List."));
    EXPECT_EQ(f.proposal.VisibleItems().size(), 3);
    key(f.edit, Qt::Key_Return);
    EXPECT_EQ(f.edit.Line(0), QStringLiteral("List.IntToStr"));
}

TEST(CompletionProposal, FormatsDeclarations) {
    const FormattedItem f = formatItem(QStringLiteral("function IntToStr(Value: Integer): string"));
    EXPECT_EQ(f.kind, QStringLiteral("function"));
    EXPECT_EQ(f.name, QStringLiteral("IntToStr"));
    EXPECT_EQ(f.rest, QStringLiteral("(Value: Integer): string"));
    // A line with no leading kind word, such as a constant, gets an empty kind and its first
    // identifier as its name.
    const FormattedItem plain = formatItem(QStringLiteral("MaxInt = 2147483647"));
    EXPECT_TRUE(plain.kind.isEmpty());
    EXPECT_EQ(plain.name, QStringLiteral("MaxInt"));
}

} // namespace
