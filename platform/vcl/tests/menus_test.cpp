// Shortcuts and hotkeys, menu items and their rules, the menu bar of a form,
// pop-up menus and the menu building routines.

#include "vcltesting.h"

#include "platform/vcl/action.h"
#include "platform/vcl/application.h"
#include "platform/vcl/canvas.h"
#include "platform/vcl/edit.h"
#include "platform/vcl/form.h"
#include "platform/vcl/keymap.h"
#include "platform/vcl/menubuilder.h"
#include "platform/vcl/menus.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTest>
#include <QWidgetAction>

using namespace vcl;
using vcltest::pump;

namespace {

TEST(Shortcuts, TextsBothWays) {
    struct {
        TShortCut sc;
        const char* text;
    } const cases[] = {
        {ShortCut('A', {TShiftStateE::ssCtrl}), "Ctrl+A"},
        {ShortCut('A', {TShiftStateE::ssCtrl, TShiftStateE::ssShift}), "Shift+Ctrl+A"},
        {ShortCut(VK_F1 + 4, {}), "F5"},
        {ShortCut(VK_DELETE, {TShiftStateE::ssAlt}), "Alt+Del"},
        {ShortCut(VK_ADD, {}), "Num +"},
        {ShortCut(VK_RETURN, {TShiftStateE::ssCtrl}), "Ctrl+Enter"},
        {ShortCut(VK_NUMPAD0 + 3, {}), "Num 3"},
        {ShortCut(VK_OEM_MINUS, {TShiftStateE::ssCtrl}), "Ctrl+-"},
    };
    // Every case has to convert both ways: shortcut to text and text back to the same shortcut.
    for (const auto& c : cases) {
        EXPECT_EQ(ShortCutToText(c.sc), QString::fromLatin1(c.text));
        EXPECT_EQ(TextToShortCut(QString::fromLatin1(c.text)), c.sc) << c.text;
    }
    // Parsing ignores case and the order of the modifiers.
    EXPECT_EQ(TextToShortCut(QStringLiteral("ctrl+shift+a")),
              ShortCut('A', {TShiftStateE::ssCtrl, TShiftStateE::ssShift}));
    // Text naming an unknown key parses to 0, and 0 turns into empty text.
    EXPECT_EQ(TextToShortCut(QStringLiteral("Ctrl+Nowhere")), 0);
    EXPECT_EQ(ShortCutToText(0), QString());
    std::uint16_t key = 0;
    TShiftState shift;
    // ShortCutToKey splits a shortcut back into its key and its shift state.
    ShortCutToKey(ShortCut('Z', {TShiftStateE::ssAlt}), key, shift);
    EXPECT_EQ(key, 'Z');
    EXPECT_EQ(shift, TShiftState{TShiftStateE::ssAlt});
    EXPECT_EQ(toKeySequence(ShortCut('S', {TShiftStateE::ssCtrl})),
              QKeySequence(Qt::CTRL | Qt::Key_S));
}

TEST(Shortcuts, Hotkeys) {
    struct {
        const char *caption, *stripped, *hotkey;
    } const cases[] = {
        {"&File", "File", "F"},
        {"Save &As...", "Save As...", "A"},
        {"Fish && &Chips", "Fish & Chips", "C"},
        {"None", "None", ""},
        {"Trailing&", "Trailing", ""},
        {"&Файл", "Файл", "Ф"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StripHotkey(QString::fromUtf8(c.caption)), QString::fromUtf8(c.stripped));
        EXPECT_EQ(GetHotkey(QString::fromUtf8(c.caption)), QString::fromUtf8(c.hotkey));
    }
    // 'f' matches the hotkey F of "&File", which shows the comparison ignores case.
    EXPECT_TRUE(IsAccel('f', QStringLiteral("&File")));
    EXPECT_FALSE(IsAccel('i', QStringLiteral("&File")));
}

class MenusTest : public vcltest::VclTest {
protected:
    void SetUp() override {
        VclTest::SetUp();
        form = new TForm(nullptr);
        form->SetBounds(50, 50, 400, 300);
    }
    void TearDown() override {
        rtl::FreeAndNil(form);
        VclTest::TearDown();
    }
    // Creates an item owned by the form, sets its caption and appends it to parent.
    TMenuItem* item(const QString& caption, TMenuItem* parent) {
        auto* i = new TMenuItem(form);
        i->SetCaption(caption);
        parent->Add(i);
        return i;
    }
    TForm* form = nullptr;
};

TEST_F(MenusTest, ItemsBelongToTheirParent) {
    auto* menu = new TPopupMenu(form);
    TMenuItem* file = item(QStringLiteral("&File"), menu->Items());
    TMenuItem* open = item(QStringLiteral("&Open"), file);
    item(QStringLiteral("-"), file);
    EXPECT_EQ(open->Parent(), file);
    // GetParentMenu walks up from the item to the menu that holds the tree.
    EXPECT_EQ(open->GetParentMenu(), menu);
    // "file" finds "&File", which shows the lookup ignores case and the hotkey marker.
    EXPECT_EQ(menu->Items()->Find(QStringLiteral("file")), file);
    EXPECT_TRUE(file->Items(1)->IsLine());
    try {
        // open already belongs to file, so adding it a second time throws.
        menu->Items()->Add(open);
        ADD_FAILURE() << "no exception";
    } catch (const EMenuError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Menu inserted twice"));
    }
    // file holds only 2 items, so index 5 throws.
    EXPECT_THROW(file->Items(5), EMenuError);
    EXPECT_EQ(menu->FindItem(open->Command(), TFindItemKind::fkCommand), open);
    int clicks = 0;
    open->SetOnClick(TNotifyEvent([&](rtl::TObject*) { ++clicks; }));
    // DispatchCommand finds the item by its command id and runs its OnClick.
    EXPECT_TRUE(menu->DispatchCommand(open->Command()));
    EXPECT_EQ(clicks, 1);
    const int owned = form->ComponentCount();
    file->Free(); // its submenu goes with it
    // Freeing file also frees open and the line, so the form owns 3 fewer components.
    EXPECT_EQ(form->ComponentCount(), owned - 3);
    EXPECT_EQ(menu->Items()->Count(), 0);
}

TEST_F(MenusTest, RadioItemsAutoCheckAndLines) {
    auto* menu = new TPopupMenu(form);
    TMenuItem* a = item("A", menu->Items());
    TMenuItem* b = item("B", menu->Items());
    for (TMenuItem* i : {a, b}) {
        i->SetRadioItem(true);
        i->SetGroupIndex(2);
    }
    a->SetChecked(true);
    // Within radio group 2, checking b unchecks a.
    b->SetChecked(true);
    EXPECT_FALSE(a->Checked());
    TMenuItem* c = item("C", menu->Items());
    c->SetAutoCheck(true);
    // AutoCheck toggles the check on each enabled click.
    c->Click();
    EXPECT_TRUE(c->Checked());
    c->SetEnabled(false);
    c->Click(); // a disabled item does nothing
    EXPECT_TRUE(c->Checked());
    // Lines at the ends and after lines are hidden.
    TMenuItem* root = menu->Items();
    // The items are now: top line, A, line, line, B, C, bottom line. RethinkLines hides the
    // leading line, the second of the two adjacent lines and the trailing line, and returns true
    // because it changed something. A second call changes nothing and returns false.
    root->NewTopLine();
    root->InsertNewLineAfter(a);
    root->InsertNewLineAfter(a);
    root->NewBottomLine();
    EXPECT_TRUE(root->RethinkLines());
    QStringList shown;
    for (int i = 0; i < root->Count(); ++i)
        if (root->Items(i)->Visible()) shown << root->Items(i)->Caption();
    EXPECT_EQ(shown, (QStringList{"A", "-", "B", "C"}));
    EXPECT_FALSE(root->RethinkLines());
}

TEST_F(MenusTest, TheMenuBarOfAForm) {
    auto* menu = new TMainMenu(form);
    TMenuItem* file = item(QStringLiteral("&Файл"), menu->Items());
    TMenuItem* save = item(QStringLiteral("&Сохранить"), file);
    save->SetShortCut(ShortCut('S', {TShiftStateE::ssCtrl}));
    int saves = 0;
    save->SetOnClick(TNotifyEvent([&](rtl::TObject*) { ++saves; }));
    form->Show();
    pump();
    const int before = form->ClientHeight();
    // Setting the menu adds a QMenuBar to the form's widget, and the bar takes space from the
    // client area.
    form->SetMenu(menu);
    pump();
    auto* bar = form->widget()->findChild<QMenuBar*>();
    ASSERT_NE(bar, nullptr);
    EXPECT_LT(form->ClientHeight(), before);
    ASSERT_EQ(bar->actions().size(), 1);
    QMenu* sub = bar->actions()[0]->menu();
    ASSERT_NE(sub, nullptr);
    // The title keeps the &, which Qt reads as the mnemonic.
    EXPECT_EQ(sub->title(), QStringLiteral("&Файл"));
    ASSERT_EQ(sub->actions().size(), 1);
    sub->actions()[0]->trigger();
    EXPECT_EQ(saves, 1);
    // The shortcut runs the item from anywhere on the form.
    auto* edit = new TEdit(form);
    edit->SetParent(form);
    edit->SetFocus();
    pump();
    // Ctrl+S reaches the item even while the edit has the focus.
    QTest::keyClick(edit->widget(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(saves, 2);
    // A changed menu shows at once.
    item(QStringLiteral("&Правка"), menu->Items());
    pump();
    // The bar is looked up again instead of reusing the earlier pointer.
    bar = form->widget()->findChild<QMenuBar*>();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->actions().size(), 2);
    save->SetEnabled(false);
    // A disabled item ignores its shortcut.
    QTest::keyClick(edit->widget(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(saves, 2);
    menu->Free();
    pump();
    // Freeing the menu detaches it from the form and gives the client area back its height.
    EXPECT_EQ(form->Menu(), nullptr);
    EXPECT_EQ(form->ClientHeight(), before);
}

TEST_F(MenusTest, PopupMenusShowAndRunTheirItems) {
    auto* menu = new TPopupMenu(form);
    TMenuItem* copy = item(QStringLiteral("Copy"), menu->Items());
    QStringList seen;
    menu->SetOnPopup(TNotifyEvent([&](rtl::TObject*) { seen << "popup"; }));
    copy->SetOnClick(TNotifyEvent([&](rtl::TObject*) { seen << "copy"; }));
    auto* edit = new TEdit(form);
    edit->SetParent(form);
    edit->SetPopupMenu(menu);
    form->Show();
    pump();
    // A context menu event on the edit shows its popup menu. OnPopup runs before an item is
    // chosen, and PopupComponent names the edit.
    QContextMenuEvent context(QContextMenuEvent::Mouse, QPoint(5, 5),
                              edit->widget()->mapToGlobal(QPoint(5, 5)));
    QCoreApplication::sendEvent(edit->widget(), &context);
    auto* shown = qobject_cast<QMenu*>(menu->shownMenu());
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->isVisible());
    EXPECT_EQ(menu->PopupComponent(), edit);
    shown->actions()[0]->trigger();
    EXPECT_EQ(seen, (QStringList{"popup", "copy"}));
    shown->close();
    pump();
}

TEST_F(MenusTest, APopupMenuOutlivesTheLoopItsItemRuns) {
    // An item that opens a modal window runs the program's loop while the
    // menu is still inside its mouse handler; the menu must not be freed
    // under it.
    auto* menu = new TPopupMenu(form);
    TMenuItem* settings = item(QStringLiteral("Settings..."), menu->Items());
    // The QPointer becomes null if the QMenu is destroyed, which lets the handler check the menu's
    // lifetime.
    QPointer<QMenu> shown;
    bool aliveInLoop = false;
    settings->SetOnClick(TNotifyEvent([&](rtl::TObject*) {
        for (int i = 0; i < 20; ++i)
            Application->ProcessMessages();
        aliveInLoop = !shown.isNull();
    }));
    form->Show();
    pump();
    menu->Popup(form->Left() + 10, form->Top() + 10);
    shown = menu->shownMenu();
    ASSERT_FALSE(shown.isNull());
    QTest::qWaitForWindowExposed(shown);
    const QPoint at = shown->actionGeometry(shown->actions()[0]).center();
    QTest::mouseClick(shown, Qt::LeftButton, {}, at);
    EXPECT_TRUE(aliveInLoop);
    // After the choice the menu is either gone or hidden.
    EXPECT_FALSE(shown.isNull() ? false : shown->isVisible());
    EXPECT_EQ(menu->shownMenu(), nullptr); // closed by the choice
    pump();
}

TEST_F(MenusTest, OwnerDrawnItemsAreSizedAndPaintedByTheirHandlers) {
    auto* menu = new TPopupMenu(form);
    TMenuItem* drawn = item(QStringLiteral("Drawn"), menu->Items());
    TMenuItem* advanced = item(QStringLiteral("Advanced"), menu->Items());
    item(QStringLiteral("Plain"), menu->Items());
    QStringList seen;
    // OnMeasureItem receives positive default sizes (which the test records as 1x1) and a canvas.
    // The 50 x 30 it sets becomes the entry widget's size hint.
    drawn->SetOnMeasureItem(TMenuMeasureItemEvent([&](rtl::TObject*, TCanvas* c, int& w, int& h) {
        seen << QStringLiteral("measure %1x%2").arg(w > 0).arg(h > 0);
        ASSERT_NE(c, nullptr);
        w = 50;
        h = 30;
    }));
    // The draw handler receives the item as sender, the measured 50 x 30 rectangle and an
    // unselected state, which the test records as "draw 1 50,30 0".
    drawn->SetOnDrawItem(TMenuDrawItemEvent([&](rtl::TObject* s, TCanvas* c, TRect r, bool sel) {
        seen << QStringLiteral("draw %1 %2,%3 %4")
                    .arg(s == drawn)
                    .arg(r.Width())
                    .arg(r.Height())
                    .arg(sel);
        c->Brush()->SetColor(clRed);
        c->FillRect(r);
    }));
    advanced->SetChecked(true);
    advanced->SetOnAdvancedDrawItem(
        TAdvancedMenuDrawItemEvent([&](rtl::TObject*, TCanvas* c, TRect r, TOwnerDrawState st) {
            seen << QStringLiteral("advanced checked %1").arg(st.has(TOwnerDrawStateE::odChecked));
            c->Brush()->SetColor(clBlue);
            c->FillRect(r);
        }));
    // Owner-drawn items become QWidgetActions; the plain item stays an ordinary action.
    std::unique_ptr<QMenu> qmenu(MenuBuilder::buildMenu(menu->Items(), nullptr));
    const QList<QAction*> actions = qmenu->actions();
    ASSERT_EQ(actions.size(), 3);
    auto* entry = qobject_cast<QWidgetAction*>(actions[0]);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->defaultWidget()->sizeHint(), QSize(50, 30));
    EXPECT_EQ(qobject_cast<QWidgetAction*>(actions[2]), nullptr); // not owner-drawn
    const QImage a = entry->defaultWidget()->grab().toImage();
    EXPECT_EQ(QColor(a.pixel(25, 15)), QColor(Qt::red));
    const QImage b = qobject_cast<QWidgetAction*>(actions[1])->defaultWidget()->grab().toImage();
    EXPECT_EQ(QColor(b.pixel(2, 2)), QColor(Qt::blue));
    EXPECT_EQ(seen, (QStringList{"measure 1x1", "draw 1 50,30 0", "advanced checked 1"}));

    // With the menu's OwnerDraw every entry is drawn by the program.
    menu->SetOwnerDraw(true);
    qmenu.reset(MenuBuilder::buildMenu(menu->Items(), nullptr));
    EXPECT_NE(qobject_cast<QWidgetAction*>(qmenu->actions()[2]), nullptr);
    int clicks = 0;
    menu->Items()->Items(2)->SetOnClick(TNotifyEvent([&](rtl::TObject*) { ++clicks; }));
    qmenu->actions()[2]->trigger();
    EXPECT_EQ(clicks, 1);
}

TEST_F(MenusTest, ItemsFollowTheirAction) {
    auto* action = new TAction(form);
    action->SetCaption(QStringLiteral("&Run"));
    action->SetShortCut(ShortCut(VK_F1 + 8, {}));
    int runs = 0;
    action->SetOnExecute(TNotifyEvent([&](rtl::TObject*) { ++runs; }));
    auto* menu = new TPopupMenu(form);
    TMenuItem* run = item(QString(), menu->Items());
    // The linked action supplies the caption and the F9 shortcut (VK_F1 + 8), and later its
    // enabled state too.
    run->SetAction(action);
    EXPECT_EQ(run->Caption(), QStringLiteral("&Run"));
    EXPECT_EQ(run->ShortCut(), ShortCut(VK_F1 + 8, {}));
    action->SetEnabled(false);
    EXPECT_FALSE(run->Enabled());
    action->SetEnabled(true);
    // Clicking the item runs the action's OnExecute.
    run->Click();
    EXPECT_EQ(runs, 1);
}

TEST_F(MenusTest, MergingReplacesItemsOfTheSameGroup) {
    auto* main = new TMainMenu(form);
    auto* child = new TMainMenu(form);
    auto group = [this](TMenu* m, const char* caption, std::uint8_t g) {
        TMenuItem* i = item(QString::fromLatin1(caption), m->Items());
        i->SetGroupIndex(g);
        return i;
    };
    TMenuItem* file = group(main, "File", 0);
    group(main, "Window", 9);
    group(child, "Edit", 1);
    group(child, "File2", 0);
    auto visible = [](TMenu* m) {
        QStringList out;
        for (int i = 0; i < m->Items()->Count(); ++i)
            if (m->Items()->Items(i)->Visible()) out << m->Items()->Items(i)->Caption();
        return out;
    };
    // Child items with a group index already in the main menu replace those items (File2 hides
    // File). The other items are placed by group index: 0, 1, 9. The items move out of the child,
    // which is left empty.
    main->Merge(child);
    EXPECT_EQ(visible(main), (QStringList{"File2", "Edit", "Window"}));
    EXPECT_FALSE(file->Visible());
    EXPECT_EQ(child->Items()->Count(), 0);
    // Unmerging shows File again and puts the child's items back in their old order.
    main->Unmerge(child);
    EXPECT_EQ(visible(main), (QStringList{"File", "Window"}));
    EXPECT_EQ(visible(child), (QStringList{"Edit", "File2"}));
    main->Merge(child);
    child->Free(); // a merged menu that goes takes its items back out
    EXPECT_EQ(visible(main), (QStringList{"File", "Window"}));
}

TEST_F(MenusTest, BuildingRoutines) {
    int clicks = 0;
    // The arguments are caption, shortcut, checked false, enabled true, the click handler, a help
    // context of 0 and the name.
    TMenuItem* open =
        NewItem(QStringLiteral("&Open"), ShortCut('O', {TShiftStateE::ssCtrl}), false, true,
                TNotifyEvent([&](rtl::TObject*) { ++clicks; }), 0, QStringLiteral("MenuOpen"));
    TMenuItem* sub =
        NewSubMenu(QStringLiteral("&File"), 7, QStringLiteral("MenuFile"), {open, NewLine()}, true);
    TMainMenu* menu = NewMenu(form, QStringLiteral("MainMenu"), {sub});
    EXPECT_EQ(menu->Owner(), form);
    EXPECT_EQ(menu->Items()->Count(), 1);
    EXPECT_EQ(sub->Count(), 2);
    EXPECT_TRUE(sub->Items(1)->IsLine());
    // open's own help context is 0, yet the lookup by command returns 7, the submenu's.
    EXPECT_EQ(menu->GetHelpContext(open->Command(), true), 7);
    // IsShortCut finds the item and runs it, so clicks becomes 1.
    EXPECT_TRUE(menu->IsShortCut(ShortCut('O', {TShiftStateE::ssCtrl})));
    EXPECT_EQ(clicks, 1);
    TPopupMenu* popup =
        NewPopupMenu(form, QStringLiteral("Popup"), TPopupAlignment::paRight, false, {NewLine()});
    EXPECT_FALSE(popup->AutoPopup());
    EXPECT_EQ(popup->Alignment(), TPopupAlignment::paRight);
}

} // namespace
