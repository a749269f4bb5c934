// A list view's "changing" handlers that free the view or the part being
// changed: the change stops with "the object has been freed" instead of
// going on with the freed part.
#include "scriptrunner.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Case {
    const char* name;
    const char* free;    // what the handler frees: L (the view) or the item (groups and
                         // columns are the view's)
    const char* event;   // the event, with its handler: OnItem, OnGroup, OnColumn, OnSize
    const char* trigger; // the change that asks it
};

const Case kCases[] = {
    {"ItemCheckFreesTheView", "L", "L.OnItemCheckChanging := @OnItem", "I.Checked := True"},
    {"ItemCheckFreesTheItem", "I", "L.OnItemCheckChanging := @OnItem", "I.Checked := True"},
    {"ItemSelection", "L", "L.OnItemSelectionChanging := @OnItem", "I.Selected := True"},
    {"ItemFocus", "L", "L.OnItemFocusChanging := @OnItem", "I.Focused := True"},
    {"ItemEnable", "L", "L.OnItemEnableChanging := @OnItem", "I.Enabled := False"},
    {"ItemVisibility", "I", "L.OnItemVisibilityChanging := @OnItem", "I.Visible := False"},
    {"GroupCollapsing", "L", "L.OnGroupCollapsing := @OnGroup", "G.Expanded := False"},
    {"GroupVisibility", "L", "L.OnGroupVisibilityChanging := @OnGroup", "G.Visible := False"},
    {"ColumnCheck", "L", "L.OnColumnCheckChanging := @OnColumn", "C.Checked := True"},
    {"ColumnVisibility", "L", "L.OnColumnVisibilityChanging := @OnColumn", "C.Visible := False"},
    {"ColumnSize", "L", "L.OnColumnSizeChanging := @OnSize", "C.Width := 77"},
};

class ListViewFreedByHandler : public ::testing::TestWithParam<Case> {};

TEST_P(ListViewFreedByHandler, TheChangeStops) {
    const Case& c = GetParam();
    const std::string src =
        std::string("var V: TObject; L: TListView; I: TLVItem; G: TLVGroup; C: TLVColumn;\n"
                    "procedure OnItem(Sender: TListView; Item: TLVItem; var Allow: Boolean);\n"
                    "begin V.Free; end;\n"
                    "procedure OnGroup(Sender: TListView; Group: TLVGroup; var Allow: Boolean);\n"
                    "begin V.Free; end;\n"
                    "procedure OnColumn(Sender: TListView; Column: TLVColumn; var Allow: "
                    "Boolean);\nbegin V.Free; end;\n"
                    "procedure OnSize(Sender: TListView; Column: TLVColumn; Width, NewWidth: "
                    "Integer; var Allow: Boolean);\nbegin V.Free; end;\n"
                    "begin L := TListView.Create(nil); G := L.Groups.Add(0); "
                    "I := L.Items.Add(0); C := L.Header.Columns.Add(0);\nV := ") +
        c.free + "; " + c.event + ";\ntry " + c.trigger +
        "; Writeln('went on'); except\n"
        "Writeln(ExceptionClassName + ': ' + ExceptionMessage); end;\n"
        "try V.Free; Writeln('freed twice'); except Writeln(ExceptionMessage); end;\n"
        "if V <> L then L.Free; end.\n";
    const scripttest::RunResult r = scripttest::runScript(src);
    ASSERT_TRUE(r.ran) << r.error << "\n" << src;
    const std::string freed = "Access violation: the object has been freed";
    EXPECT_EQ(r.output.join(u'|').toStdString(), "EAccessViolation: " + freed + "|" + freed) << src;
}

INSTANTIATE_TEST_SUITE_P(Cases, ListViewFreedByHandler, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
