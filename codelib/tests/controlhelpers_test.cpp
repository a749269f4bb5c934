// ParseA's splitting, the system cursors loaded at start-up and a page
// control shown without tabs.

#include "codelib/controlhelpers.h"

#include "platform/vcl/cursors.h"
#include "platform/vcl/form.h"
#include "platform/vcl/pagecontrol.h"
#include "vcltesting.h"

#include <gtest/gtest.h>

using namespace codelib;

// ParseA returns the text before the first separator and leaves the rest after that separator in
// its argument. With no separator it returns everything and leaves the argument empty.
TEST(ControlHelpers, ParseA) {
    struct {
        const char* what;
        std::string s;
        char sep;
        std::string head;
        std::string rest;
    } const cases[] = {
        {"the first part", "a;b;c", ';', "a", "b;c"},
        {"no separator takes everything", "abc", ';', "abc", ""},
        {"a leading separator", ";b", ';', "", "b"},
        {"a trailing separator", "a;", ';', "a", ""},
        {"empty", "", ';', "", ""},
        {"8-bit text", "\xcf\xf0\xe8|\xe2\xe5\xf2", '|', "\xcf\xf0\xe8", "\xe2\xe5\xf2"},
    };
    for (const auto& c : cases) {
        std::string s = c.s;
        // ParseA is called in the first check, so the second check sees the string it shortened.
        EXPECT_EQ(ParseA(s, c.sep), c.head) << c.what;
        EXPECT_EQ(s, c.rest) << c.what;
    }
}

TEST(ControlHelpers, SystemCursors) {
    LoadSystemCursors();
    struct {
        int cursor;
        Qt::CursorShape shape;
    } const cases[] = {
        {vcl::crHandPoint, Qt::PointingHandCursor},
        {vcl::crHSplit, Qt::SizeHorCursor},
        {vcl::crVSplit, Qt::SizeVerCursor},
        {vcl::crNo, Qt::ForbiddenCursor},
        {63, Qt::SizeHorCursor},
        {vcl::crIBeam, Qt::IBeamCursor},
    };
    for (const auto& c : cases) {
        // The shape starts as BitmapCursor, so a conversion that returns true without writing a
        // shape is caught.
        Qt::CursorShape shape = Qt::BitmapCursor;
        EXPECT_TRUE(vcl::toQtCursorShape(static_cast<vcl::TCursor>(c.cursor), shape)) << c.cursor;
        EXPECT_EQ(shape, c.shape) << c.cursor;
    }
}

// The page asked for is shown afresh, whichever was active before: every
// page is deactivated while the tabs go.
TEST(ControlHelpers, HidePageTabs) {
    vcltest::app();
    struct Case {
        const char* what;
        int activeBefore, activeIndex, active; // -1: none
        int shows;                             // OnShow of the page made active
    } const cases[] = {
        {"another page", 2, 1, 1, 1},
        {"the page already active", 1, 1, 1, 1},
        {"no page has the index", 0, 7, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<int> shows(3, 0); // outlives the form, whose pages show as it goes
        vcl::TForm form(nullptr);
        form.SetBounds(0, 0, 300, 200);
        auto* pc = new vcl::TPageControl(&form);
        pc->SetParent(&form);
        pc->SetTabPosition(vcl::TTabPosition::tpBottom);
        std::vector<vcl::TTabSheet*> sheets;
        for (int i = 0; i < 3; ++i) {
            auto* s = new vcl::TTabSheet(&form);
            s->SetPageControl(pc);
            s->SetOnShow(rtl::TNotifyEvent([&shows, i](rtl::TObject*) { ++shows[i]; }));
            sheets.push_back(s);
        }
        pc->SetActivePageIndex(c.activeBefore);
        // The counts are reset after setup so that only OnShow calls caused by HidePageTabs are
        // counted; even the page that is already active is shown once.
        std::fill(shows.begin(), shows.end(), 0);
        HidePageTabs(pc, c.activeIndex);
        for (vcl::TTabSheet* s : sheets)
            EXPECT_FALSE(s->TabVisible());
        // The tabs are hidden and moved to the top with the button style, whatever position was
        // set before.
        EXPECT_EQ(pc->TabPosition(), vcl::TTabPosition::tpTop);
        EXPECT_EQ(pc->Style(), vcl::TTabStyle::tsButtons);
        // An index with no page leaves no page active.
        EXPECT_EQ(pc->ActivePage(), c.active < 0 ? nullptr : sheets[size_t(c.active)]);
        if (c.active >= 0) EXPECT_EQ(shows[size_t(c.active)], c.shows);
    }
    // A nil page control is accepted.
    HidePageTabs(nullptr, 0); // nothing to do
}
