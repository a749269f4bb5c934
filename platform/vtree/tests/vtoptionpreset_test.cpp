// The option preset replaces a tree's options (it does not add to them) and
// leaves the header's visibility to the list.

#include "platform/vcl/tests/vcltesting.h"

#include "platform/vtree/vtoptionpreset.h"

using namespace vtree;

namespace {

class OptionPresetTest : public vcltest::VclTest {};

TEST_F(OptionPresetTest, ReplacesEveryGroupAndKeepsTheHeaderShownOrHidden) {
    for (const bool shown : {false, true}) {
        SCOPED_TRACE(shown ? "header shown" : "header hidden");
        TVirtualStringTree tree(nullptr);
        // Options the preset does not have, which must not survive it.
        tree.SetAutoOptions({TVTAutoOption::toAutoSpanColumns});
        tree.SetMiscOptions({TVTMiscOption::toCheckSupport});
        tree.SetPaintOptions({TVTPaintOption::toShowTreeLines});
        tree.SetSelectionOptions({TVTSelectionOption::toRightClickSelect});
        tree.SetStringOptions({});
        TVTHeaderOptions header{TVTHeaderOption::hoShowHint};
        if (shown) header.include(TVTHeaderOption::hoVisible);
        tree.Header()->SetOptions(header);

        const TVTOptionPreset& preset = ReportListPreset();
        ApplyOptionPreset(tree, preset);
        EXPECT_EQ(tree.AutoOptions(), preset.Auto);
        EXPECT_EQ(tree.MiscOptions(), preset.Misc);
        EXPECT_EQ(tree.PaintOptions(), preset.Paint);
        EXPECT_EQ(tree.SelectionOptions(), preset.Selection);
        EXPECT_EQ(tree.StringOptions(), preset.String);
        TVTHeaderOptions expected = preset.Header;
        if (shown) expected.include(TVTHeaderOption::hoVisible);
        EXPECT_EQ(tree.Header()->Options(), expected);
        EXPECT_EQ(tree.Header()->Options().has(TVTHeaderOption::hoVisible), shown);
    }
}

} // namespace
