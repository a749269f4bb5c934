// Drops from other programs on the drop-enabled edit, memo, combo box and
// list box, and on the plain controls, which take none. Drag events are sent
// to the real widgets as the window system would send them.

#include "vcltesting.h"

#include "platform/rtl/exceptions.h"
#include "platform/vcl/comboboxex.h"
#include "platform/vcl/editex.h"
#include "platform/vcl/form.h"
#include "platform/vcl/listboxex.h"
#include "platform/vcl/memoex.h"
#include "platform/vcl/widgetbackend.h"

#include <QDropEvent>
#include <QFile>
#include <QKeyEvent>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>
#include <functional>

using namespace vcl;
using vcltest::pump;

namespace {

// What another program's drag hands over: the bytes as sent.
using Types = std::vector<std::pair<QString, QByteArray>>;

// Serves each format's bytes exactly as given, so the widget reads what another program's drag
// would carry rather than what QMimeData's own setters would encode. Formats keep the order they
// were given in.
class RawMimeData : public QMimeData {
public:
    explicit RawMimeData(Types types) : types_(std::move(types)) {}
    // Lists the format names in the order of the pairs, duplicates included; nothing is added or
    // sorted.
    QStringList formats() const override {
        QStringList out;
        for (const auto& t : types_)
            out << t.first;
        return out;
    }

protected:
    // Returns the bytes of the first pair whose name matches the asked type exactly, so
    // "text/plain;charset=utf-8" is a different format from "text/plain". The requested QMetaType
    // is ignored and a QByteArray always comes back; an unknown type gives an invalid QVariant.
    QVariant retrieveData(const QString& type, QMetaType) const override {
        for (const auto& t : types_)
            if (t.first == type) return t.second;
        return {};
    }

private:
    std::vector<std::pair<QString, QByteArray>> types_;
};

// When entered is false the drag stopped at the enter, so action stays IgnoreAction and dropped
// stays false.
struct DragResult {
    bool entered = false;
    bool dropped = false;
    Qt::DropAction action = Qt::IgnoreAction;
};

// Enters, moves over and drops on the widget, as the window system does.
DragResult dragAndDrop(TWinControl* c, const QMimeData& data) {
    QWidget* w = c->widget();
    // A point well inside the control, which add places at 200 × 80.
    const QPoint at(5, 5);
    // All three actions are offered so the test can see which one the widget picks during the
    // move; a file list is expected to give LinkAction.
    const Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
    DragResult r;
    QDragEnterEvent enter(at, offered, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &enter);
    r.entered = enter.isAccepted();
    // A refused enter ends the drag here: no move or drop follows, as with the window system.
    if (!r.entered) return r;
    QDragMoveEvent move(at, offered, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &move);
    // The action the widget chose while the drag moved over it, read before the drop is sent.
    r.action = move.dropAction();
    QDropEvent drop(QPointF(at), offered, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &drop);
    // The drop counts as taken only if the widget accepted the drop event itself, whatever the
    // enter and move did.
    r.dropped = drop.isAccepted();
    return r;
}

// Each test gets a fresh shown 400 × 300 form; controls made by add are owned by it and placed on
// it.
class DropTest : public vcltest::VclTest {
protected:
    void SetUp() override {
        VclTest::SetUp();
        // The form has no owner and is freed in TearDown, after which the base fixture's own
        // tear-down runs.
        form = new TForm(nullptr);
        form->SetBounds(100, 100, 400, 300);
        form->Show();
    }
    void TearDown() override {
        rtl::FreeAndNil(form);
        VclTest::TearDown();
    }
    // Every control made here gets the same bounds, 10, 10, 200 × 80, and pending events are
    // pumped so the widget is in place before a test sends events to it.
    template <class T> T* add() {
        auto* c = new T(form);
        c->SetBounds(10, 10, 200, 80);
        c->SetParent(form);
        pump();
        return c;
    }
    // Each drop-enabled class, made on the form.
    struct Kind {
        const char* name;
        // Makes a new control of the class on the test's form.
        std::function<TWinControl*(DropTest&)> make;
        // Turns AcceptOLEDrop on or off on a control that make produced.
        std::function<void(TWinControl*, bool)> setAccept;
        std::function<void(TWinControl*, TDropFilesEvent)> setFiles;
        std::function<void(TWinControl*, TDropTextEvent)> setText;
    };
    // Each lambda casts the TWinControl back to T, so a Kind may only be handed a control its own
    // make produced.
    template <class T> static Kind kind(const char* name) {
        return Kind{name, [](DropTest& t) -> TWinControl* { return t.add<T>(); },
                    [](TWinControl* c, bool v) { static_cast<T*>(c)->SetAcceptOLEDrop(v); },
                    [](TWinControl* c, TDropFilesEvent e) {
                        static_cast<T*>(c)->SetOnDropFiles(std::move(e));
                    },
                    [](TWinControl* c, TDropTextEvent e) {
                        static_cast<T*>(c)->SetOnDropText(std::move(e));
                    }};
    }
    // Builds the four kinds anew on each call; the tests loop over them so every drop-enabled
    // class meets the same case.
    std::vector<Kind> kinds() {
        return {kind<TEditEx>("TEditEx"), kind<TMemoEx>("TMemoEx"),
                kind<TComboBoxEx>("TComboBoxEx"), kind<TListBoxEx>("TListBoxEx")};
    }
    TForm* form = nullptr;
};

} // namespace

TEST_F(DropTest, TheRunTimeClassesAreTheDropEnabledOnes) {
    // Temporaries with no owner, made only to read their class names.
    EXPECT_EQ(TEditEx(nullptr).ClassName(), QStringLiteral("TEditEx"));
    EXPECT_EQ(TMemoEx(nullptr).ClassName(), QStringLiteral("TMemoEx"));
    EXPECT_EQ(TComboBoxEx(nullptr).ClassName(), QStringLiteral("TComboBoxEx"));
    EXPECT_EQ(TListBoxEx(nullptr).ClassName(), QStringLiteral("TListBoxEx"));
    TEditEx edit(nullptr);
    EXPECT_TRUE(edit.InheritsFrom(TEdit::staticClassInfo()));
    // AcceptOLEDrop starts off, so a new control takes no drops until it is turned on.
    EXPECT_FALSE(edit.AcceptOLEDrop());
}

TEST_F(DropTest, ThreeCyrillicFilesGiveOneFileDropAndNoText) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QStringList paths;
    QByteArray list;
    // Non-ASCII names and a space make the path go through percent-encoding in the URI list and
    // back.
    for (const QString& name : {QStringLiteral("Постер.png"), QStringLiteral("Сэмпл 1.mkv"),
                                QStringLiteral("Описание.txt")}) {
        paths << dir.filePath(name);
        QFile f(paths.back());
        // Opening for writing creates the file empty; QFile closes it at the end of the loop body.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // toEncoded percent-encodes the path; each URI ends in CR LF as the uri-list format lays
        // out.
        list += QUrl::fromLocalFile(paths.back()).toEncoded() + "\r\n";
    }
    // Both a URI list and the same paths as plain text are offered; the expectations below want
    // one files call with all three paths in order, and no text call at all.
    const RawMimeData data(
        Types{{"text/uri-list", list}, {"text/plain", paths.join('\n').toUtf8()}});
    for (const Kind& k : kinds()) {
        TWinControl* c = k.make(*this);
        k.setAccept(c, true);
        std::vector<QStringList> drops;
        int texts = 0;
        // The handler copies the list into drops and checks that the sender is the control itself.
        k.setFiles(c, TDropFilesEvent([&](rtl::TObject* sender, rtl::TWideStringList* files) {
                       EXPECT_EQ(sender, c);
                       QStringList got;
                       for (int i = 0; i < files->Count(); ++i)
                           got << files->Get(i);
                       drops.push_back(got);
                   }));
        k.setText(c, TDropTextEvent([&](rtl::TObject*, const QString&) { ++texts; }));
        const DragResult r = dragAndDrop(c, data);
        EXPECT_TRUE(r.entered) << k.name;
        EXPECT_EQ(r.action, Qt::LinkAction) << k.name;
        EXPECT_TRUE(r.dropped) << k.name;
        // ASSERT, not EXPECT: drops[0] below must exist.
        ASSERT_EQ(drops.size(), 1u) << k.name;
        EXPECT_EQ(drops[0], paths) << k.name;
        EXPECT_EQ(texts, 0) << k.name;
        // Each kind's control is freed before the next kind is made.
        rtl::FreeAndNil(c);
    }
}

TEST_F(DropTest, TextAndAddressesArriveAsText) {
    struct Case {
        const char* name;
        std::vector<std::pair<QString, QByteArray>> types;
        QString text;
    };
    // The charset named in the type string must be honoured, and a non-file address in a URI list
    // arrives as text with its CR LF removed.
    const std::vector<Case> cases{
        {"browser selection",
         {{"text/plain;charset=utf-8", "Раздача: «Фильм»"}},
         "Раздача: «Фильм»"},
        {"an address",
         {{"text/uri-list", "https://example.org/t?id=1\r\n"}},
         "https://example.org/t?id=1"},
        {"8-bit text", {{"text/plain;charset=windows-1251", "\xc4\xe0"}}, "Да"},
    };
    for (const Case& cs : cases) {
        for (const Kind& k : kinds()) {
            TWinControl* c = k.make(*this);
            k.setAccept(c, true);
            QStringList texts;
            int files = 0;
            k.setFiles(c, TDropFilesEvent([&](rtl::TObject*, rtl::TWideStringList*) { ++files; }));
            k.setText(c, TDropTextEvent([&](rtl::TObject*, const QString& t) { texts << t; }));
            // The data is built afresh for each kind from the case's byte pairs.
            const RawMimeData data(cs.types);
            EXPECT_TRUE(dragAndDrop(c, data).dropped) << cs.name << " " << k.name;
            // Exactly one text call per drop, carrying the decoded text.
            EXPECT_EQ(texts, QStringList{cs.text}) << cs.name << " " << k.name;
            EXPECT_EQ(files, 0) << cs.name << " " << k.name;
            rtl::FreeAndNil(c);
        }
    }
}

// A drag is taken only when the offered format matches an event that is assigned; otherwise the
// enter is refused, no drop follows and no handler runs.
TEST_F(DropTest, ADragEntersOnlyWhenAnAssignedEventHasItsFormat) {
    const RawMimeData files(Types{{"text/uri-list", "file:///tmp/x\r\n"}});
    const RawMimeData text(Types{{"text/plain", "words"}});
    struct Case {
        const char* name;
        bool filesEvent, textEvent;
        const QMimeData* data;
        bool entered;
    };
    const std::vector<Case> cases{
        {"no events", false, false, &text, false},
        {"files offered, only the text event", false, true, &files, false},
        {"text offered, only the files event", true, false, &text, false},
        {"files offered, the files event", true, false, &files, true},
        {"text offered, the text event", false, true, &text, true},
    };
    for (const Case& cs : cases) {
        // A fresh memo per case, so events assigned in one case do not carry into the next.
        auto* c = add<TMemoEx>();
        c->SetAcceptOLEDrop(true);
        int calls = 0;
        if (cs.filesEvent)
            c->SetOnDropFiles(
                TDropFilesEvent([&](rtl::TObject*, rtl::TWideStringList*) { ++calls; }));
        if (cs.textEvent)
            c->SetOnDropText(TDropTextEvent([&](rtl::TObject*, const QString&) { ++calls; }));
        const DragResult r = dragAndDrop(c, *cs.data);
        EXPECT_EQ(r.entered, cs.entered) << cs.name;
        // One handler call when the drag entered, none when it was refused.
        EXPECT_EQ(calls, cs.entered ? 1 : 0) << cs.name;
        // Even a taken drop leaves the memo empty: the widget inserts nothing of its own.
        EXPECT_EQ(c->Text(), QString()) << cs.name;
        rtl::FreeAndNil(c);
    }
}

TEST_F(DropTest, WithoutAcceptOLEDropNoWidgetTakesADrop) {
    const RawMimeData text(Types{{"text/plain", "dropped"}});
    // The plain controls and a drop-enabled one that is off: no drop, and the
    // widget's own text drop does not happen either.
    std::vector<TWinControl*> controls{add<TEdit>(), add<TMemo>(), add<TComboBox>(),
                                       add<TEditEx>()};
    int calls = 0;
    // Only the last control, the TEditEx, gets a text handler; the cast relies on its place at the
    // end of the list.
    static_cast<TEditEx*>(controls.back())
        ->SetOnDropText(TDropTextEvent([&](rtl::TObject*, const QString&) { ++calls; }));
    for (TWinControl* c : controls) {
        // Every widget the backend lists as taking input for the control must have drops off.
        for (QWidget* w : c->backend().inputWidgets(*c->widget()))
            EXPECT_FALSE(w->acceptDrops()) << c->ClassName().toStdString();
        EXPECT_FALSE(dragAndDrop(c, text).entered) << c->ClassName().toStdString();
        // A drop sent without any enter first, checking that the widget refuses it even then.
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(c->widget(), &drop);
        EXPECT_FALSE(drop.isAccepted()) << c->ClassName().toStdString();
        // The widget's own text drop did not change the text.
        EXPECT_EQ(c->Text(), QString()) << c->ClassName().toStdString();
    }
    EXPECT_EQ(calls, 0);
    // Turning it on makes the window again, now a drop target.
    auto* edit = static_cast<TEditEx*>(controls.back());
    // The handle before the change, to show that turning drops on makes a new window.
    const rtl::Handle before = edit->Handle();
    edit->SetAcceptOLEDrop(true);
    pump();
    EXPECT_NE(edit->Handle(), before);
    EXPECT_TRUE(edit->widget()->acceptDrops());
    // Now the drop is taken and the text handler runs once.
    EXPECT_TRUE(dragAndDrop(edit, text).dropped);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(edit->Text(), QString()); // the handler decides what the text becomes
    edit->SetAcceptOLEDrop(false);
    pump();
    // Turned off again, the enter is refused and the handler count stays at 1.
    EXPECT_FALSE(dragAndDrop(edit, text).entered);
    EXPECT_EQ(calls, 1);
}

TEST_F(DropTest, TheFileListLivesOnlyDuringTheCall) {
    // A list box, one of the drop-enabled classes, receives a one-file URI list.
    auto* c = add<TListBoxEx>();
    c->SetAcceptOLEDrop(true);
    rtl::TWeak<rtl::TObject> kept;
    c->SetOnDropFiles(TDropFilesEvent([&](rtl::TObject*, rtl::TWideStringList* files) {
        // A weak reference to the list the handler was given; it is not null inside the call.
        kept = rtl::TWeak<rtl::TObject>(files);
        EXPECT_NE(kept.get(), nullptr);
    }));
    const RawMimeData files(Types{{"text/uri-list", "file:///tmp/a\r\n"}});
    EXPECT_TRUE(dragAndDrop(c, files).dropped);
    // After the drop returns, the weak reference reads null: the list does not outlive the handler
    // call.
    EXPECT_EQ(kept.get(), nullptr);
}

TEST_F(DropTest, AHandlersErrorGoesToTheExceptionBoundary) {
    // Collects the messages of exceptions that reach the exception boundary while it lives.
    vcltest::CaughtExceptions caught;
    auto* c = add<TEditEx>();
    c->SetAcceptOLEDrop(true);
    c->SetOnDropText(TDropTextEvent([](rtl::TObject*, const QString&) {
        throw rtl::Exception(QStringLiteral("handler failed"));
    }));
    const RawMimeData text(Types{{"text/plain", "x"}});
    // The handler's exception must not leave sendEvent; the result is ignored because only the
    // caught message matters.
    dragAndDrop(c, text);
    // Exactly one message, the handler's own.
    EXPECT_EQ(caught.messages, std::vector<QString>{QStringLiteral("handler failed")});
}

TEST_F(DropTest, CtrlASelectsAllAndIsSwallowed) {
    auto* edit = add<TEditEx>();
    edit->SetText(QStringLiteral("Всё сразу"));
    auto* memo = add<TMemoEx>();
    memo->SetText(QStringLiteral("one\r\ntwo"));
    auto* combo = add<TComboBoxEx>();
    combo->SetText(QStringLiteral("combo"));
    auto* single = add<TListBoxEx>();
    auto* multi = add<TListBoxEx>();
    // Of the two list boxes only this one allows several selected items.
    multi->SetMultiSelect(true);
    for (TListBoxEx* l : {single, multi}) {
        l->Items()->Add(QStringLiteral("a"));
        l->Items()->Add(QStringLiteral("b"));
    }
    std::vector<QChar> seen;
    // Gives the control a key press handler that records any character, focuses it, and sends
    // Ctrl+A to whichever widget has focus, or to the control's widget if none has.
    const auto ctrlA = [&](TWinControl* c) {
        c->SetOnKeyPress(TKeyPressEvent([&](rtl::TObject*, QChar& k) { seen.push_back(k); }));
        c->SetFocus();
        pump();
        // The window system's character for Ctrl+A is #1.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier, QStringLiteral("\x01"));
        QWidget* focus = QApplication::focusWidget();
        // The focus widget may be an inner widget of the control, so the key goes there as the
        // window system would send it.
        QCoreApplication::sendEvent(focus ? focus : c->widget(), &press);
    };
    ctrlA(edit);
    EXPECT_EQ(edit->SelStart(), 0);
    // All 9 characters of "Всё сразу" are selected, from position 0, and the text is left
    // unchanged.
    EXPECT_EQ(edit->SelLength(), 9);
    EXPECT_EQ(edit->Text(), QStringLiteral("Всё сразу"));
    ctrlA(memo);
    EXPECT_EQ(memo->SelLength(), 8); // CR LF counts two
    ctrlA(combo);
    // The whole of "combo", 5 characters.
    EXPECT_EQ(combo->SelLength(), 5);
    ctrlA(single);
    // A single-select list box cannot hold both items selected after Ctrl+A.
    EXPECT_FALSE(single->Selected(0) && single->Selected(1));
    ctrlA(multi);
    // The multi-select list box selects both of its items.
    EXPECT_TRUE(multi->Selected(0));
    EXPECT_TRUE(multi->Selected(1));
    // The base, and so OnKeyPress, never sees the character.
    EXPECT_TRUE(seen.empty());
}
