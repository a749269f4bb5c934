// The common controls as scripts use them: what compiles (the members no
// plug-in can type, the read-only TabOrder of the progress bar, the 8-bit
// hint of the hot-key control, the default properties) and what the
// bindings reach (selection overloads, var parameters written back, the
// page control in OnDrawTab's TTabControl, the tree's file form).
#include "scriptrunner.h"

#include <gtest/gtest.h>

namespace {

// One compile check: a script fragment and whether the compiler must accept it. The name also
// becomes the gtest case name.
struct CompileCase {
    const char* name;
    // The fragment is pasted into a block guarded by `if False then`, so it is compiled but never
    // run. It can use only the variables the wrapper declares: T, N, P, K, H, B2, Q, C, I, B and
    // S.
    const char* body; // statements; T: TTreeView, N: TTreeNode, P: TProgressBar ...
    // This is compared with RunResult.compiled. When it is true, the whole script must also run.
    bool compiles;
};

// Rejected rows check that a member is absent or cannot be written. Accepted rows check the same
// member's other direction. For example, `T.Items[0]` compiles as a read but fails as an
// assignment, and the progress bar's TabOrder reads but does not write, while the track bar's
// writes.
const CompileCase kCompileCases[] = {
    {"TTreeView.CustomSort is not there", "T.CustomSort(nil, 0, True);", false},
    {"TTreeNodes.CustomSort is not there", "T.Items.CustomSort(nil, 0, True);", false},
    {"TTreeNode.CustomSort is not there", "N.CustomSort(nil, 0, True);", false},
    {"TTreeNode.ItemId is not there", "I := N.ItemId;", false},
    {"TTreeNodes.GetNode is not there", "N := T.Items.GetNode(0);", false},
    {"AlphaSort is", "B := T.AlphaSort(True) and N.AlphaSort(False);", true},
    {"TProgressBar.TabOrder is read-only", "P.TabOrder := 1;", false},
    {"TProgressBar.TabOrder reads", "I := P.TabOrder;", true},
    {"TTrackBar.TabOrder writes", "K.TabOrder := 1;", true},
    {"THotKey.Hint is 8-bit", "S := H.Hint; H.Hint := S;", true},
    {"TTreeNode indexed directly", "N := N[0]; N[0] := N;", true},
    {"TTreeNodes indexed directly reads", "N := T.Items[0];", true},
    {"TTreeNodes indexed directly is read-only", "T.Items[0] := N;", false},
    {"TStatusPanels indexed directly", "Q := B2.Panels[0]; B2.Panels[0] := Q;", true},
    {"TTreeNode.TreeView is a TTreeView", "T := N.TreeView; T := N.Owner.Owner;", true},
    {"TTabControl has no members", "I := C.TabIndex;", false},
};

class ComCtrlsCompile : public ::testing::TestWithParam<CompileCase> {};

// Because the fragment sits under `if False`, running the script only executes the wrapper's
// Writeln. A fragment that compiles therefore never touches the unassigned object variables.
TEST_P(ComCtrlsCompile, Compiles) {
    const CompileCase& k = GetParam();
    const std::string script = std::string(R"(
var T: TTreeView; N: TTreeNode; P: TProgressBar; K: TTrackBar; H: THotKey;
  B2: TStatusBar; Q: TStatusPanel; C: TTabControl; I: Integer; B: Boolean; S: string;
begin
  if False then begin
    )") + k.body + R"(
  end;
  Writeln('ok');
end.
)";
    const scripttest::RunResult r = scripttest::runScript(script);
    // On a mismatch, the compiler's message is printed to show which member was or was not found.
    EXPECT_EQ(r.compiled, k.compiles) << r.error;
    // `ran` is checked only for accepted fragments, since a failed compile leaves nothing to run.
    if (k.compiles) {
        EXPECT_TRUE(r.ran) << r.error;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ComCtrlsCompile, ::testing::ValuesIn(kCompileCases),
                         [](const auto& info) {
                             std::string n = info.param.name;
                             // gtest parameter names may hold only letters, digits and '_', so
                             // every other character becomes '_'. For example, "AlphaSort is"
                             // becomes "AlphaSort_is". The cast to unsigned char is needed because
                             // isalnum is undefined for negative char values such as UTF-8 bytes.
                             for (char& ch : n)
                                 if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return n;
                         });

// The trace of the expected line runs as follows. AddChildFirst puts бета before locked, so A[0]
// is бета and A[1] is locked, and B is absolute index 2 at level 1. Changing refuses 'locked', so
// the selection stays on бета. EndEdit passes the text through Edited, which appends '!'. Compare
// returns the second text's length minus the first's, so locked (6 characters) sorts ahead of
// бета! (5).
TEST(ComCtrlsScripts, TreeEventsWriteTheirVarParametersBack) {
    const scripttest::RunResult r = scripttest::runScript(R"(
var F: TForm; T: TTreeView; A, B, C: TTreeNode; I: Integer; S: string;
procedure Changing(Sender: TObject; Node: TTreeNode; var AllowChange: Boolean);
begin
  AllowChange := Node.Text <> 'locked';
end;
procedure Edited(Sender: TObject; Node: TTreeNode; var S: WideString);
begin
  S := S + '!';
end;
procedure Compare(Sender: TObject; Node1, Node2: TTreeNode; Data: Integer; var Compare: Integer);
begin
  Compare := Length(Node2.Text) - Length(Node1.Text);
end;
begin
  F := TForm.Create(nil);
  T := TTreeView.Create(F);
  T.Parent := F;
  T.OnChanging := @Changing;
  T.OnEdited := @Edited;
  A := T.Items.Add(nil, 'alpha');
  B := T.Items.AddChild(A, 'locked');
  C := T.Items.AddChildFirst(A, 'бета');
  Writeln(IntToStr(T.Items.Count) + ' ' + A[0].Text + ' ' + A[1].Text + ' ' +
    IntToStr(B.AbsoluteIndex) + ' ' + IntToStr(B.Level));
  T.Selected := C;
  T.Selected := B;
  Writeln(T.Selected.Text);
  T.MultiSelect := True;
  T.Select(A, []);
  T.SelectNodes([A, C]);
  Writeln(IntToStr(T.SelectionCount) + ' ' + T.Selections[1].Text);
  if C.EditText then begin
    C.EndEdit(False);
    Writeln(C.Text);
  end;
  T.OnCompare := @Compare;
  T.AlphaSort(True);
  Writeln(A[0].Text + ' ' + A[1].Text);
  if T.Items[1].TreeView = T then Writeln('same view');
  C.Delete;
  try
    Writeln(C.Text);
  except
    Writeln(ExceptionClassName + ': ' + ExceptionMessage);
  end;
  try
    B.MoveTo(B, naAddChild);
    A.MoveTo(B, naAddChild);
  except
    Writeln(ExceptionClassName + ': ' + ExceptionMessage);
  end;
  F.Free;
end.
)");
    // The output is compared only when the script ran, so a failed run reports r.error instead of
    // a meaningless string mismatch.
    ASSERT_TRUE(r.ran) << r.error;
    // Each Writeln is one line; joining with '|' lets the whole run be compared as one string.
    EXPECT_EQ(r.output.join(u'|').toStdString(),
              "3 бета locked 2 1|бета|2 бета|бета!|locked бета!|same view|"
              "EAccessViolation: Access violation: the object has been freed|"
              "ETreeViewError: Cannot move a node into its own branch");
}

// The first expected line shows that hiding S2's tab keeps it as page 1 of 3. The active page then
// has no tab (TabIndex -1), and S3 becomes tab 1. DrawTab's parameter is declared TTabControl but
// must receive the page control itself.
TEST(ComCtrlsScripts, PagesTabsPanelsAndPickers) {
    const scripttest::RunResult r = scripttest::runScript(R"(
var F: TForm; PC: TPageControl; S1, S2, S3: TTabSheet; Seen: TObject; SB: TStatusBar;
  M: TMonthCalendar; D: TDateTimePicker; U: TUpDown; E: TTabSheet; HK: THotKey; K: TTrackBar;
  P: TProgressBar; Info: LongWord;
procedure DrawTab(Control: TTabControl; TabIndex: Integer; const Rect: TRect; Active: Boolean);
begin
  Seen := Control;
end;
procedure MonthInfo(Sender: TObject; Month: Longword; var MonthBoldInfo: LongWord);
begin
  TMonthCalendar(Sender).BoldDays([1, 3], MonthBoldInfo);
end;
begin
  F := TForm.Create(nil);
  PC := TPageControl.Create(F);
  PC.Parent := F;
  S1 := TTabSheet.Create(F); S1.Caption := 'Общие'; S1.PageControl := PC;
  S2 := TTabSheet.Create(F); S2.Caption := 'Сеть'; S2.PageControl := PC;
  S3 := TTabSheet.Create(F); S3.Caption := 'Вид'; S3.PageControl := PC;
  S2.TabVisible := False;
  PC.ActivePage := S2;
  Writeln(IntToStr(PC.PageCount) + ' ' + IntToStr(PC.ActivePageIndex) + ' ' +
    IntToStr(PC.TabIndex) + ' ' + IntToStr(S3.TabIndex) + ' ' + PC.Pages[2].Caption);
  PC.OwnerDraw := True;
  PC.OnDrawTab := @DrawTab;
  F.Show;
  PC.Repaint;
  Application.ProcessMessages;
  if Seen = PC then Writeln('drawn by the page control');
  SB := TStatusBar.Create(F);
  SB.Parent := F;
  SB.Panels.Add.Text := 'один';
  SB.Panels.Insert(0).Text := 'ноль';
  Writeln(SB.Panels[0].Text + ' ' + SB.Panels[1].Text + ' ' + IntToStr(SB.Panels.Count));
  M := TMonthCalendar.Create(F);
  M.Parent := F;
  M.BoldDays([2, 31, 40], Info);
  Writeln(IntToStr(Info));
  M.OnGetMonthInfo := @MonthInfo;
  M.Date := EncodeDate(2026, 5, 17);
  Writeln(FormatDateTime('yyyy-mm-dd', M.Date));
  D := TDateTimePicker.Create(F);
  D.Parent := F;
  D.Format := 'dd.MM.yyyy';
  D.ShowCheckbox := True;
  D.DateTime := EncodeDate(2026, 1, 2) + EncodeTime(3, 4, 0, 0);
  Writeln(D.Format + ' ' + FormatDateTime('hh:nn', D.Time) + ' ' + BoolToStr(D.Checked, True));
  E := TTabSheet.Create(F);
  E.Parent := F;
  U := TUpDown.Create(F);
  U.Parent := F;
  U.Max := 5000;
  U.Associate := E;
  U.Position := 2500;
  Writeln(E.Caption + ' ' + IntToStr(U.Position));
  HK := THotKey.Create(F);
  HK.Hint := 'Клавиша ' + WideChar(26085);
  Writeln(HK.Hint);
  K := TTrackBar.Create(F);
  K.Max := 20; K.Position := 50;
  P := TProgressBar.Create(F);
  P.Position := 95; P.StepIt;
  Writeln(IntToStr(K.Position) + ' ' + IntToStr(P.Position) + ' ' + IntToStr(P.TabOrder));
  F.Free;
end.
)");
    // Repaint and ProcessMessages after F.Show are what let OnDrawTab run before Seen is tested.
    ASSERT_TRUE(r.ran) << r.error;
    // BoldDays sets bit d-1 for day d. Day 2 gives 2 and day 31 gives 2^30 = 1073741824, totalling
    // 1073741826. Day 40 has no bit and adds nothing. The track bar's 50 is clamped to its Max of
    // 20. The hot key's hint loses WideChar(26085) to '?' in the 8-bit form. The progress bar's 95
    // plus StepIt yields 5, not its maximum.
    EXPECT_EQ(r.output.join(u'|').toStdString(),
              "3 1 -1 1 Вид|drawn by the page control|ноль один 2|1073741826|2026-05-17|"
              "dd.MM.yyyy 03:04 True|2,500 2500|Клавиша ?|20 5 -1");
}

} // namespace
