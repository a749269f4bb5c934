// The page control and the status bar: the user's page changes can be
// refused, code changes ask nothing, hidden tabs keep their pages, tabs
// whose picture the image list lacks paint without it, and owner-drawn
// tabs and panels paint through their handlers.

#include "vcltesting.h"

#include "platform/vcl/bitmap.h"
#include "platform/vcl/brush.h"
#include "platform/vcl/canvas.h"
#include "platform/vcl/edit.h"
#include "platform/vcl/form.h"
#include "platform/vcl/imagelist.h"
#include "platform/vcl/pagecontrol.h"
#include "platform/vcl/statusbar.h"

#include <QTest>
#include <functional>

using namespace vcl;
using vcltest::pump;

namespace {

// Fixture: a form holding a page control with four sheets captioned One to Four. The loop's order
// fixes the page indexes, so page i is sheets[i]. An edit sits on the first sheet, so the tests
// can see whether focus stays on a page. TearDown frees the form, which owns every control made
// here.
class PageControlTest : public vcltest::VclTest {
protected:
    void SetUp() override {
        VclTest::SetUp();
        form = new TForm(nullptr);
        form->SetBounds(100, 100, 400, 300);
        pc = new TPageControl(form);
        pc->SetBounds(0, 0, 380, 250);
        pc->SetParent(form);
        for (const char* name : {"One", "Two", "Three", "Four"}) {
            auto* s = new TTabSheet(form);
            s->SetCaption(QString::fromLatin1(name));
            s->SetPageControl(pc);
            sheets.push_back(s);
        }
        edit = new TEdit(form);
        edit->SetParent(sheets[0]);
    }
    void TearDown() override {
        rtl::FreeAndNil(form);
        VclTest::TearDown();
    }
    // Clicks the middle of the tab's rectangle as TabRect reports it. It then pumps events so the
    // page change and its handlers have run before the caller checks anything.
    void clickTab(int tab) {
        const TRect r = pc->TabRect(tab);
        vcltest::click(pc, (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
        pump();
    }
    TForm* form = nullptr;
    TPageControl* pc = nullptr;
    TEdit* edit = nullptr;
    std::vector<TTabSheet*> sheets;
};

// Each case runs its action twice from page 0: first with the handler refusing, then with it
// allowing.
TEST_F(PageControlTest, OnChangingRefusesTheUsersChangeAndTheFocusStays) {
    form->Show();
    pump();
    bool allow = false;
    int asked = 0, changed = 0;
    // The sender must be the page control. asked counts how often the handler is consulted, and a
    // is the flag that lets the change go ahead.
    pc->SetOnChanging(TTabChangingEvent([&](rtl::TObject* s, bool& a) {
        EXPECT_EQ(s, pc);
        ++asked;
        a = allow;
    }));
    pc->SetOnChange(TNotifyEvent([&](rtl::TObject*) { ++changed; }));
    struct Case {
        const char* name;
        std::function<void()> act;
        bool focusOnEdit; // where the focus is before and, refused, after
    } cases[] = {
        {"a click on the second tab", [&] { clickTab(1); }, true},
        {"the Right key", [&] { vcltest::key(pc, Qt::Key_Right); }, false},
        {"Ctrl+Tab", [&] { vcltest::key(pc, Qt::Key_Tab, Qt::ControlModifier); }, false},
        {"Ctrl+Shift+Tab",
         [&] { vcltest::key(pc, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier); },
         false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // Each case starts on page 0 with both counters cleared and the handler refusing. Setting
        // the page from code asks no handler (see ChangesByCodeAskNothing), so this reset adds no
        // counts. The click case puts the focus on the edit; the key cases put it on the page
        // control, which is where the keys are sent.
        pc->SetActivePageIndex(0);
        asked = changed = 0;
        allow = false;
        (k.focusOnEdit ? static_cast<TWinControl*>(edit) : pc)->SetFocus();
        pump();
        k.act();
        pump();
        // Refused: the handler was asked once, OnChange did not run, the first sheet is still
        // active and shown, and the focus has not moved.
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(changed, 0);
        EXPECT_EQ(pc->ActivePage(), sheets[0]);
        EXPECT_TRUE(sheets[0]->Visible());
        EXPECT_TRUE(k.focusOnEdit ? edit->Focused() : pc->Focused());
        // With allow true the same action now changes the page. OnChange runs once, the old sheet
        // is hidden and the new one is shown. Only leaving page 0 is checked, because the page
        // reached depends on the action.
        allow = true;
        k.act();
        pump();
        EXPECT_EQ(changed, 1);
        EXPECT_NE(pc->ActivePage(), sheets[0]);
        EXPECT_FALSE(sheets[0]->Visible());
        EXPECT_TRUE(pc->ActivePage()->Visible());
    }
}

// The OnChanging handler refuses, and both handlers bump one counter. Any call from code that
// consulted them would show as a count, or as a page left unchanged.
TEST_F(PageControlTest, ChangesByCodeAskNothing) {
    int events = 0;
    pc->SetOnChanging(TTabChangingEvent([&](rtl::TObject*, bool& a) {
        ++events;
        a = false;
    }));
    pc->SetOnChange(TNotifyEvent([&](rtl::TObject*) { ++events; }));
    pc->SetActivePage(sheets[2]);
    EXPECT_EQ(pc->ActivePageIndex(), 2);
    pc->SetActivePageIndex(3);
    EXPECT_EQ(pc->ActivePage(), sheets[3]);
    pc->SetTabIndex(1);
    EXPECT_EQ(pc->ActivePage(), sheets[1]);
    // All three ways of setting the page from code (by sheet, by page index, by tab index) moved
    // it without raising any event.
    EXPECT_EQ(events, 0);
    // SelectNextPage is the user's Ctrl+Tab: it asks.
    pc->SelectNextPage(true);
    // SelectNextPage asked once and was refused, so the page stays on sheets[1] and OnChange did
    // not run.
    EXPECT_EQ(events, 1);
    EXPECT_EQ(pc->ActivePage(), sheets[1]);
}

// Each case makes every tab visible, hides the listed ones, then checks two index spaces.
// PageIndex stays the sheet's position among all pages. TabIndex counts only visible tabs and is
// -1 for a sheet whose tab is hidden.
TEST_F(PageControlTest, HiddenTabsKeepTheirPages) {
    struct Case {
        const char* name;
        std::vector<int> hidden;
        int active;
        std::vector<int> tabIndexes; // of the four sheets
        int pcTabIndex;
        int next; // FindNextPage(active, forward, only visible tabs)
    } cases[] = {
        {"none hidden", {}, 1, {0, 1, 2, 3}, 1, 2},
        {"the second hidden", {1}, 0, {0, -1, 1, 2}, 0, 2},
        {"the shown page's tab hidden", {1}, 1, {0, -1, 1, 2}, -1, 2},
        {"the last two hidden", {2, 3}, 1, {0, 1, -1, -1}, 1, 0},
        {"every tab hidden", {0, 1, 2, 3}, 2, {-1, -1, -1, -1}, -1, -1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        for (TTabSheet* s : sheets)
            s->SetTabVisible(true);
        for (int h : k.hidden)
            sheets[h]->SetTabVisible(false);
        pc->SetActivePageIndex(k.active);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(sheets[i]->TabIndex(), k.tabIndexes[i]) << i;
            EXPECT_EQ(sheets[i]->PageIndex(), i);
        }
        // Take "the shown page's tab hidden": sheet 1 has no tab, so the control's TabIndex is -1
        // even though sheets[1] is active and visible. In "the last two hidden", going forward
        // from sheet 1 over visible tabs wraps to sheets[0]. With every tab hidden, no next page
        // is found.
        EXPECT_EQ(pc->TabIndex(), k.pcTabIndex);
        EXPECT_EQ(pc->ActivePage(), sheets[k.active]);
        EXPECT_TRUE(sheets[k.active]->Visible());
        TTabSheet* next = pc->FindNextPage(pc->ActivePage(), true, true);
        EXPECT_EQ(next, k.next < 0 ? nullptr : sheets[k.next]);
        // Backward and not limited to visible tabs, FindNextPage steps to the previous page by
        // position and wraps: (active + 3) % 4, for example 0 goes to 3.
        EXPECT_EQ(pc->FindNextPage(pc->ActivePage(), false, false), sheets[(k.active + 3) % 4]);
    }
}

// HidePageTabs hides every tab but keeps the active page. With no tab bar, hit tests find no tab,
// there are no rows, and the display rectangle moves up.
TEST_F(PageControlTest, HidePageTabsLeavesOnlyCodeToSwitch) {
    pc->SetActivePageIndex(2);
    form->Show();
    pump();
    // Taken while the tabs still show, to compare against the display rectangle's top once they
    // are gone.
    const TRect before = pc->displayRect();
    HidePageTabs(pc);
    for (TTabSheet* s : sheets)
        EXPECT_FALSE(s->TabVisible());
    EXPECT_EQ(pc->ActivePage(), sheets[2]);
    EXPECT_EQ(pc->IndexOfTabAt(10, 5), -1);
    EXPECT_EQ(pc->RowCount(), 0);
    // No bar: the sheets take its room.
    EXPECT_LT(pc->displayRect().Top, before.Top);
    // Pumped so the sheet is laid out into the new display rectangle before its top is compared.
    pump();
    EXPECT_EQ(sheets[2]->BoundsRect().Top, pc->displayRect().Top);
    // With no tabs left, pages change only through code, which still hides the old sheet and shows
    // the new one.
    pc->SetActivePage(sheets[0]);
    EXPECT_TRUE(sheets[0]->Visible());
    EXPECT_FALSE(sheets[2]->Visible());
}

// Whether the part of img inside r holds dark pixels: the black of a caption,
// not the grey of a tab's frame.
bool hasInk(const QImage& img, const TRect& r) {
    // Scans only the part of r that lies inside the image, so a rectangle reaching past its edges
    // reads nothing out of range. A rectangle that is empty or wholly outside the image returns
    // false.
    for (int y = std::max(0, r.Top); y < std::min(img.height(), r.Bottom); ++y)
        for (int x = std::max(0, r.Left); x < std::min(img.width(), r.Right); ++x)
            if (qGray(img.pixel(x, y)) < 80) return true;
    return false;
}

// A picture the list does not hold (an empty list, an index past its last
// image) leaves the tab without a picture; it raises nothing and the
// caption is drawn. An image the list holds is drawn as before.
TEST_F(PageControlTest, TabsWhosePictureTheListLacksPaintTheirCaption) {
    struct Case {
        const char* name;
        int images; // in the list
    };
    // Runs once with an empty list and once with one red 16x16 image. Index 0 is held only in the
    // second run; indexes 1, 7 and -1 are never held.
    for (const Case c : {Case{"EmptyList", 0}, Case{"OneImage", 1}}) {
        SCOPED_TRACE(c.name);
        TImageList list(16, 16);
        if (c.images > 0) {
            TBitmap red;
            red.SetSize(16, 16);
            red.Canvas()->Brush()->SetColor(clRed);
            red.Canvas()->FillRect(Rect(0, 0, 16, 16));
            list.Add(&red, nullptr);
        }
        pc->SetImages(&list);
        const int indexes[] = {0, 1, 7, -1};
        for (int i = 0; i < 4; ++i)
            sheets[i]->SetImageIndex(indexes[i]);
        // Collects any exception raised while the form shows and paints; the test expects none.
        vcltest::CaughtExceptions caught;
        form->Show();
        pump();
        const QImage shown = vcltest::grab(pc);
        EXPECT_TRUE(caught.messages.empty()) << caught.messages.front().toStdString();
        for (int i = 0; i < 4; ++i) {
            const TRect r = pc->TabRect(i);
            EXPECT_TRUE(hasInk(shown, r)) << "tab " << i << " shows its caption";
        }
        const TRect first = pc->TabRect(0);
        // The pixel 8 right of the first tab's left edge, at its middle height, is red only when
        // the image at index 0 was drawn there.
        const bool red =
            vcltest::pixelAt(pc, first.Left + 8, (first.Top + first.Bottom) / 2) == clRed;
        EXPECT_EQ(red, c.images > 0) << "the held picture is drawn";
        // The list is detached before it goes out of scope at the end of this iteration. The form
        // is hidden so the next case shows and paints it again.
        pc->SetImages(nullptr);
        form->Hide();
    }
}

TEST_F(PageControlTest, OnDrawTabGetsThePageControl) {
    // With owner draw on, each tab's painting goes through OnDrawTab. Here the handler records the
    // sender, each tab index and the active one, and fills the tab red.
    pc->SetOwnerDraw(true);
    std::vector<int> drawn;
    TPageControl* control = nullptr;
    int activeTab = -1;
    pc->SetOnDrawTab(TDrawTabEvent([&](TPageControl* c, int tab, const TRect& r, bool active) {
        control = c;
        drawn.push_back(tab);
        if (active) activeTab = tab;
        pc->Canvas()->Brush()->SetColor(clRed);
        pc->Canvas()->FillRect(r);
    }));
    sheets[1]->SetTabVisible(false);
    pc->SetActivePageIndex(2);
    form->Show();
    pump();
    EXPECT_EQ(control, pc);
    // Sheet 1's tab is hidden, so tab indexes count visible tabs only. The first three tabs drawn
    // are 0, 1 and 2, and active page 2 (sheets[2]) is tab 1. Only the first three entries are
    // compared, since painting may run more than once.
    EXPECT_EQ(std::vector<int>(drawn.begin(), drawn.begin() + 3), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(activeTab, 1);
    const TRect r = pc->TabRect(0);
    EXPECT_EQ(vcltest::pixelAt(pc, r.Left + 4, r.Top + 4), clRed);
}

// The second panel is owner-drawn and gets the handler's blue fill. The first panel draws its text
// within its 100-pixel width.
TEST_F(PageControlTest, OwnerDrawnStatusPanels) {
    auto* bar = new TStatusBar(form);
    bar->SetParent(form);
    TStatusPanel* a = bar->Panels()->Add();
    a->SetText(QString::fromUtf8("Готово"));
    a->SetWidth(100);
    TStatusPanel* b = bar->Panels()->Add();
    b->SetStyle(TStatusPanelStyle::psOwnerDraw);
    TRect seen;
    TStatusPanel* seenPanel = nullptr;
    bar->SetOnDrawPanel(TDrawPanelEvent([&](TStatusBar* s, TStatusPanel* p, const TRect& r) {
        seenPanel = p;
        seen = r;
        s->Canvas()->Brush()->SetColor(clBlue);
        s->Canvas()->FillRect(r);
    }));
    form->Show();
    pump();
    EXPECT_EQ(bar->Align(), TAlign::alBottom);
    // The bar is aligned to the bottom, so its lower edge meets the form's client height.
    EXPECT_EQ(bar->Top() + bar->Height(), form->ClientHeight());
    EXPECT_EQ(seenPanel, b);
    // The owner-drawn panel starts right after the first panel's 100 pixels and, as the last
    // panel, reaches the bar's right edge.
    EXPECT_EQ(seen.Left, 100);
    EXPECT_EQ(seen.Right, bar->Width());
    // x 150 lies in the owner-drawn panel; x 50 lies in the first, text-only panel.
    EXPECT_EQ(vcltest::pixelAt(bar, 150, bar->Height() / 2), clBlue);
    EXPECT_NE(vcltest::pixelAt(bar, 50, bar->Height() / 2), clBlue);
    // Panels as a collection: AddItem and Insert place them.
    TStatusPanel* c = bar->Panels()->Insert(0);
    EXPECT_EQ(c->Index(), 0);
    EXPECT_EQ(bar->Panels()->AddItem(nullptr, 1)->Index(), 1);
    EXPECT_EQ(bar->Panels()->Count(), 4);
    EXPECT_EQ(bar->Panels()->Items(2), a);
    // In simple mode the bar shows its simple text, and the panel handler is not called even after
    // a repaint.
    bar->SetSimplePanel(true);
    bar->SetSimpleText("simple");
    seenPanel = nullptr;
    pump();
    bar->Repaint();
    pump();
    EXPECT_EQ(seenPanel, nullptr);
}

} // namespace
