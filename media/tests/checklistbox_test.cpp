// The check list box: states follow the items, the user's toggles (a click
// on the box, Space) raise OnClickCheck, SetChecked does not.
#include "platform/rtl/exceptions.h"
#include "platform/vcl/application.h"
#include "platform/vcl/checklistbox.h"
#include "platform/vcl/form.h"
#include "vcltesting.h"

#include <gtest/gtest.h>

namespace {

using vcl::TCheckBoxState;

class CheckListBox : public vcltest::VclTest {};

// A check state travels with its item. Inserting at 0 moves b's check from index 1 to 2, deleting
// index 0 brings it back to 1, and after Clear a new item starts unchecked.
TEST_F(CheckListBox, StatesFollowTheItems) {
    vcl::TCheckListBox box;
    box.Items()->Add(QStringLiteral("a"));
    box.Items()->Add(QStringLiteral("b"));
    box.Items()->Add(QStringLiteral("c"));
    box.SetChecked(1, true);
    box.Items()->Insert(0, QStringLiteral("first"));
    EXPECT_TRUE(box.Checked(2));
    EXPECT_FALSE(box.Checked(0));
    box.Items()->Delete(0);
    EXPECT_TRUE(box.Checked(1));
    box.Items()->Clear();
    box.Items()->Add(QStringLiteral("x"));
    EXPECT_FALSE(box.Checked(0));
    // An index past the items throws EListError rather than returning false.
    EXPECT_THROW(box.Checked(5), rtl::EListError);
}

TEST_F(CheckListBox, UserTogglesRaiseOnClickCheck) {
    vcl::TForm form(vcl::Application);
    auto* box = new vcl::TCheckListBox(&form);
    box->SetParent(&form);
    box->SetBounds(0, 0, 200, 100);
    box->Items()->Add(QStringLiteral("Rock"));
    box->Items()->Add(QStringLiteral("Pop"));
    int clicks = 0;
    // Counts OnClickCheck. The SetChecked call below must leave the count at 0.
    box->SetOnClickCheck(rtl::TNotifyEvent([&](rtl::TObject*) { ++clicks; }));
    form.Show();
    vcltest::waitIdle();
    box->SetChecked(0, true);
    EXPECT_EQ(clicks, 0);
    const vcl::TRect second = box->ItemRect(1);
    // Five pixels in from the item's left edge lands on the check box, which toggles item 1 and
    // raises the event once.
    vcltest::click(box, second.Left + 5, second.Top + 5); // on the box
    EXPECT_TRUE(box->Checked(1));
    EXPECT_EQ(clicks, 1);
    // Eighty pixels in lands on the caption, so only the selection changes; the state and the
    // count stay.
    vcltest::click(box, second.Left + 80, second.Top + 5); // on the text: selects only
    EXPECT_TRUE(box->Checked(1));
    EXPECT_EQ(clicks, 1);
    box->SetItemIndex(0);
    // Space toggles the item at ItemIndex: item 0, checked above, becomes unchecked, and the count
    // reaches 2.
    vcltest::key(box, Qt::Key_Space);
    EXPECT_FALSE(box->Checked(0));
    EXPECT_EQ(clicks, 2);
    // With AllowGrayed, a user toggle of checked item 1 goes to cbGrayed. Once the item is
    // disabled, ToggleByUser leaves it as it is.
    box->SetAllowGrayed(true);
    box->ToggleByUser(1);
    EXPECT_EQ(box->State(1), TCheckBoxState::cbGrayed);
    box->SetItemEnabled(1, false);
    box->ToggleByUser(1);
    EXPECT_EQ(box->State(1), TCheckBoxState::cbGrayed);
    // Painted: the checked box shows a dark mark.
    box->SetChecked(0, true);
    const QImage shot = vcltest::grab(box);
    const vcl::TRect first = box->ItemRect(0);
    int dark = 0;
    // Counts pixels darker than gray level 80 within the check-box strip of item 0; more than 20
    // is taken as a drawn mark.
    for (int x = first.Left; x < first.Left + vcl::TCheckListBox::CheckWidth; ++x)
        for (int y = first.Top; y < first.Bottom; ++y)
            if (qGray(shot.pixel(x, y)) < 80) ++dark;
    EXPECT_GT(dark, 20);
}

} // namespace
