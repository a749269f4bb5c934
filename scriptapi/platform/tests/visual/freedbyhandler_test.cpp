// Objects whose event handler frees them in the middle of a change: the
// change stops with the script error "the object has been freed" (or ends
// as it would have) instead of going on with the freed object.
#include "scriptrunner.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// One handler-frees-its-object scenario. The script is pieced together from these parts by the
// test below.
struct Case {
    const char* name;
    const char* setup;   // makes V, the object the handler frees
    const char* event;   // the event assigned, with its handler: Gone, GoneNode, GoneMenu, Refuse
    const char* trigger; // the change that raises it
    bool last = false;   // the event is the change's last step: the change ends
};

// Handlers of each event shape; every one frees V.
const char* const kPrelude =
    "var V: TObject; B: TBitmap; F: TFont; P: TPicture; IL, IL2: TImageList; M: TMainMenu;\n"
    "MI: TMenuItem; TB: TTrackBar; T: TTreeView; N, C: TTreeNode; Form: TForm;\n"
    "procedure Gone(Sender: TObject); begin V.Free; end;\n"
    "procedure GoneNode(Sender: TObject; Node: TTreeNode); begin V.Free; end;\n"
    "procedure GoneMenu(Sender: TObject; Source: TMenuItem; Rebuild: Boolean); begin V.Free; "
    "end;\n"
    "procedure Refuse(Sender: TObject; Node: TTreeNode; var Allow: Boolean); begin V.Free; end;\n";

// In the control cases, V is the owning form, so the handler frees the control only through its
// owner. The menu and both selection cases are marked last, which means the script expects their
// change to finish and print "went on".
const Case kCases[] = {
    {"FontOnChange", "F := TFont.Create; V := F;", "F.OnChange := @Gone", "F.Size := 10"},
    {"BitmapOnChange", "B := TBitmap.Create; V := B;", "B.OnChange := @Gone", "B.Width := 8"},
    {"PictureOnChange", "P := TPicture.Create; V := P;", "P.OnChange := @Gone",
     "P.Bitmap.Width := 8"},
    {"CanvasOnChanging", "B := TBitmap.Create; B.Width := 8; B.Height := 8; V := B;",
     "B.Canvas.OnChanging := @Gone", "B.Canvas.FillRect(Rect(0, 0, 4, 4))"},
    {"CanvasOnChange", "B := TBitmap.Create; B.Width := 8; B.Height := 8; V := B;",
     "B.Canvas.OnChange := @Gone", "B.Canvas.FillRect(Rect(0, 0, 4, 4))"},
    {"ImageListOnChange",
     "IL := TImageList.Create(nil); V := IL; B := TBitmap.Create; B.Width := 16; "
     "B.Height := 16;",
     "IL.OnChange := @Gone", "IL.Add(B, nil)"},
    {"ImageListOnChangeOfAddImage",
     "IL := TImageList.Create(nil); V := IL; B := TBitmap.Create; B.Width := 16; "
     "B.Height := 16; IL2 := TImageList.Create(nil); IL2.Add(B, nil);",
     "IL.OnChange := @Gone", "IL.AddImage(IL2, 0)"},
    {"MainMenuOnChange",
     "M := TMainMenu.Create(nil); MI := TMenuItem.Create(M); M.Items.Add(MI); V := M;",
     "M.OnChange := @GoneMenu", "MI.Caption := 'x'", true},
    {"TrackBarOnChange",
     "Form := TForm.Create(nil); TB := TTrackBar.Create(Form); TB.Parent := Form; "
     "TB.Max := 10; TB.Position := 5; V := Form;",
     "TB.OnChange := @Gone", "TB.Max := 3"},
    {"TreeViewOnChanging",
     "Form := TForm.Create(nil); T := TTreeView.Create(Form); T.Parent := Form; "
     "N := T.Items.Add(nil, 'a'); V := Form;",
     "T.OnChanging := @Refuse", "T.Selected := N", true},
    {"TreeViewOnChange",
     "Form := TForm.Create(nil); T := TTreeView.Create(Form); T.Parent := Form; "
     "N := T.Items.Add(nil, 'a'); V := Form;",
     "T.OnChange := @GoneNode", "T.Selected := N", true},
    {"TreeViewOnExpanding",
     "Form := TForm.Create(nil); T := TTreeView.Create(Form); T.Parent := Form; "
     "N := T.Items.Add(nil, 'a'); C := T.Items.AddChild(N, 'b'); V := Form;",
     "T.OnExpanding := @Refuse", "N.Expand(False)"},
    {"TreeViewOnCollapsing",
     "Form := TForm.Create(nil); T := TTreeView.Create(Form); T.Parent := Form; "
     "N := T.Items.Add(nil, 'a'); C := T.Items.AddChild(N, 'b'); N.Expand(False); V := Form;",
     "T.OnCollapsing := @Refuse", "N.Collapse(False)"},
    {"TreeViewOnDeletion",
     "Form := TForm.Create(nil); T := TTreeView.Create(Form); T.Parent := Form; "
     "N := T.Items.Add(nil, 'a'); C := T.Items.AddChild(N, 'b'); V := Form;",
     "T.OnDeletion := @GoneNode", "N.Delete"},
    {"TreeViewOnAddition",
     "Form := TForm.Create(nil); T := TTreeView.Create(Form); T.Parent := Form; V := Form;",
     "T.OnAddition := @GoneNode", "N := T.Items.Add(nil, 'a')"},
};

class FreedByHandler : public ::testing::TestWithParam<Case> {};

// The trigger runs inside try, so the first line records either how the change stopped or that it
// ended. The second V.Free must then fail as a freed object, which proves the handler's Free
// really happened once.
TEST_P(FreedByHandler, TheChangeStopsCleanly) {
    const Case& c = GetParam();
    const std::string src =
        std::string(kPrelude) + "begin " + c.setup + "\n" + c.event + ";\ntry " + c.trigger +
        "; Writeln('went on'); except\n"
        "Writeln(ExceptionClassName + ': ' + ExceptionMessage); end;\n"
        "try V.Free; Writeln('freed twice'); except Writeln(ExceptionMessage); end; "
        "end.\n";
    const scripttest::RunResult r = scripttest::runScript(src);
    // src is printed so that a failing case shows the exact script that was assembled.
    ASSERT_TRUE(r.ran) << r.error << "\n" << src;
    const std::string freed = "Access violation: the object has been freed";
    // If last is false the expected string is "EAccessViolation: " followed by the freed message
    // and then "|" and the message again; if true it is "went on|" followed by the message.
    EXPECT_EQ(r.output.join(u'|').toStdString(),
              (c.last ? "went on" : "EAccessViolation: " + freed) + "|" + freed)
        << src;
}

// The case names are already letters only, so they serve as gtest names without change.
INSTANTIATE_TEST_SUITE_P(Cases, FreedByHandler, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
