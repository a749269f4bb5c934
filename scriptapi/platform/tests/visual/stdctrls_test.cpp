// The standard and extended controls as scripts use them: the classes that
// serve the script names, the members that carry logic, the 8-bit search
// text of OnDataFind, the members no script can name, and object arguments
// that must be live.
#include "scriptrunner.h"

#include "scriptapi/platform/nativeargs.h"

#include "platform/pascal/compiler.h"
#include "platform/pascal/executor.h"
#include "platform/rtl/streamproperties.h"
#include "platform/vcl/wincontrol.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// PressKey hands a character to a control as the keyboard would; RunTimeClass
// names the class an object is of; ForgedObject answers a handle no object
// has.
class KeyRoutine final : public pascal::TPSPlugin {
public:
    const char* name() const override { return "KeyRoutine"; }
    void CompileImport(pascal::Compiler& c) override {
        c.declareRoutine("function PressKey(Control: TWinControl; Code: Integer): Integer");
        c.declareRoutine("function RunTimeClass(O: TObject): string");
        c.declareRoutine("function ForgedObject: TObject");
    }
    void ExecImport(pascal::Executor& e) override {
        // PressKey answers the character's code when dispatchKeyPress reports the key as passed,
        // and 0 when it did not or the control argument is nil, so a script can tell a swallowed
        // key from a delivered one.
        e.registerRoutine("PressKey", [](pascal::NativeCall& c) {
            auto* w = scriptapi::objectArg<vcl::TWinControl>(c, 0);
            // The integer argument is narrowed to a single UTF-16 code unit; the virtual list box
            // case passes $044F, which fits in one.
            QChar key(static_cast<char16_t>(c.intArg(1)));
            // The && short-circuits, so a nil control is never dereferenced and simply counts as
            // not passed.
            const bool passed = w && w->dispatchKeyPress(key);
            c.returnInt(passed ? key.unicode() : 0);
        });
        e.registerRoutine("RunTimeClass", [](pascal::NativeCall& c) {
            rtl::TObject* o = scriptapi::objectArg<rtl::TObject>(c, 0);
            // A nil object answers the text nil instead of a class name; the name goes back as
            // 8-bit text, which carries the ASCII class names the cases compare against.
            scriptapi::returnAnsi(c, o ? o->ClassName().toStdString() : std::string("nil"));
        });
        // The handle is answered directly, with no object behind it, so a script can hold a
        // reference that argument checks must refuse; the AFreedOrForgedObjectArgumentRaises case
        // expects an invalid object reference from it.
        e.registerRoutine("ForgedObject", [](pascal::NativeCall& c) { c.returnObj(0x00FF1234u); });
    }
};

// Hands runScript one KeyRoutine as an extra plug-in, so every case script can call PressKey,
// RunTimeClass and ForgedObject.
scripttest::RunResult run(const std::string& source) {
    std::vector<std::unique_ptr<pascal::TPSPlugin>> extra;
    extra.push_back(std::make_unique<KeyRoutine>());
    return scripttest::runScript(source, std::move(extra));
}

// The name also becomes the gtest test name through the lambda given to INSTANTIATE_TEST_SUITE_P,
// so it must be a valid identifier and unique among kCases.
struct Case {
    const char* name;
    const char* script;
    const char* expected; // the output lines joined by '|'
};

// Each script writes its results with Writeln and the test joins those lines with '|', so three
// Writeln calls give three fields, as in 'False 2|False True|50 200' for the check box, radio
// button and scroll bar case.
const Case kCases[] = {
    {"TheRunTimeClassesAreTheUnicodeAndDropEnabledOnes", R"(
var F: TForm;
begin
  F := TForm.Create(nil);
  Writeln(RunTimeClass(TEdit.Create(F)) + ' ' + RunTimeClass(TMemo.Create(F)) + ' ' +
          RunTimeClass(TComboBox.Create(F)) + ' ' + RunTimeClass(TListBox.Create(F)));
  Writeln(RunTimeClass(TStaticText.Create(F)) + ' ' + RunTimeClass(TScrollBar.Create(F)) + ' ' +
          RunTimeClass(TRadioButton.Create(F)) + ' ' + RunTimeClass(TCheckBox.Create(F)) + ' ' +
          RunTimeClass(TButton.Create(F)) + ' ' + RunTimeClass(TGroupBox.Create(F)) + ' ' +
          RunTimeClass(TLabel.Create(F)));
  Writeln(BoolToStr(TEdit.Create(F).AcceptOLEDrop, True));
  F.Free;
end.)",
     "TEditEx TMemoEx TComboBoxEx TListBoxEx|"
     "TTntStaticText TTntScrollBar TTntRadioButton TTntCheckBox TTntButton TTntGroupBox "
     "TTntLabel|False"},
    {"ListBoxItemsSelectionAndCount", R"(
var F: TForm; L: TListBox; C: TComboBox;
begin
  F := TForm.Create(nil);
  L := TListBox.Create(F);
  L.Name := 'Files';
  L.Parent := F;
  L.Items.Add('один');
  L.AddItem('два', F);
  L.MultiSelect := True;
  L.Selected[1] := True;
  Writeln(IntToStr(L.Count) + ' ' + BoolToStr(L.Selected[1], True) + ' ' +
          BoolToStr(L.Selected[0], True) + ' ' + IntToStr(L.SelCount));
  Writeln(BoolToStr(L.Items.Objects[1] = F, True));
  try L.Selected[5] := True; except Writeln(ExceptionMessage); end;
  try L.Count := 10; except Writeln(ExceptionMessage); end;
  C := TComboBox.Create(F);
  C.Parent := F;
  C.AddItem('красный', nil);
  C.Items.Add('зелёный');
  C.ItemIndex := 1;
  Writeln(C.Text + ' ' + IntToStr(C.Items.Count));
  C.Clear;
  Writeln(IntToStr(C.Items.Count));
  F.Free;
end.)",
     "2 True False 1|True|List index out of bounds (5)|"
     "Listbox (Files) style must be virtual in order to set Count|зелёный 2|0"},
    {"VirtualListBoxesAskOnDataAndSearchWithEightBitText", R"(
var F: TForm; L: TListBox;
procedure Data(Control: TWinControl; Index: Integer; var Data: WideString);
begin
  Data := 'строка ' + IntToStr(Index);
end;
function Find(Control: TWinControl; FindString: string): Integer;
begin
  Writeln('find ' + IntToStr(Length(FindString)) + ' ' + IntToStr(Ord(FindString[1])));
  Result := 3;
end;
begin
  F := TForm.Create(nil);
  L := TListBox.Create(F);
  L.Parent := F;
  L.Style := lbVirtual;
  L.OnData := @Data;
  L.OnDataFind := @Find;
  L.Count := 100;
  Writeln(IntToStr(L.Count) + ' ' + BoolToStr(L.OnDataFind = @Find, True));
  PressKey(L, $044F); // я: 255 in cp1251
  Writeln(IntToStr(L.ItemIndex));
  F.Free;
end.)",
     "100 True|find 1 255|3"},
    {"EditsAndMemos", R"(
var F: TForm; E: TEdit; M: TMemo;
begin
  F := TForm.Create(nil);
  E := TEdit.Create(F);
  E.Parent := F;
  E.Text := 'Привет, мир';
  E.SelStart := 8;
  E.SelLength := 3;
  Writeln(E.SelText);
  E.PasswordChar := '*';
  Writeln(IntToStr(Ord(E.PasswordChar)));
  E.Clear;
  Writeln('[' + E.Text + ']');
  M := TMemo.Create(F);
  M.Parent := F;
  M.Lines.Add('первая');
  M.Lines.Add('вторая');
  M.CaretPos := Point(2, 1);
  Writeln(IntToStr(M.SelStart) + ' ' + IntToStr(M.Lines.Count));
  M.ImeName := 'ime';
  Writeln(M.ImeName);
  M.Clear;
  Writeln(IntToStr(M.Lines.Count));
  F.Free;
end.)",
     "мир|42|[]|10 2|ime|0"},
    {"CheckBoxesRadioButtonsAndScrollBars", R"(
var F: TForm; C: TCheckBox; R1, R2: TRadioButton; S: TScrollBar; G: TGroupBox;
procedure Scrolled(Sender: TObject; ScrollCode: TScrollCode; var ScrollPos: Integer);
begin
end;
begin
  F := TForm.Create(nil);
  C := TCheckBox.Create(F);
  C.AllowGrayed := True;
  C.State := cbGrayed;
  Writeln(BoolToStr(C.Checked, True) + ' ' + IntToStr(Ord(C.State)));
  G := TGroupBox.Create(F);
  G.Parent := F;
  R1 := TRadioButton.Create(F);
  R1.Parent := G;
  R2 := TRadioButton.Create(F);
  R2.Parent := G;
  R1.Checked := True;
  R2.Checked := True;
  Writeln(BoolToStr(R1.Checked, True) + ' ' + BoolToStr(R2.Checked, True));
  S := TScrollBar.Create(F);
  S.SetParams(50, 0, 200);
  S.OnScroll := @Scrolled;
  Writeln(IntToStr(S.Position) + ' ' + IntToStr(S.Max));
  F.Free;
end.)",
     "False 2|False True|50 200"},
    {"AFreedOrForgedObjectArgumentRaises", R"(
var F, G: TForm; L: TListBox;
begin
  F := TForm.Create(nil);
  G := TForm.Create(nil);
  L := TListBox.Create(F);
  G.Free;
  try L.AddItem('x', G); except Writeln(ExceptionMessage); end;
  try L.AddItem('y', ForgedObject); except Writeln(ExceptionMessage); end;
  L.AddItem('z', nil);
  Writeln(IntToStr(L.Items.Count));
  F.Free;
end.)",
     "Access violation: the object has been freed|Access violation: invalid object reference|1"},
    {"TheExtendedClassesRunAsTheUnicodeOnes", R"(
var F: TForm;
begin
  F := TForm.Create(nil);
  Writeln(RunTimeClass(TShape.Create(F)) + ' ' + RunTimeClass(TPaintBox.Create(F)) + ' ' +
          RunTimeClass(TImage.Create(F)) + ' ' + RunTimeClass(TBevel.Create(F)) + ' ' +
          RunTimeClass(TPanel.Create(F)) + ' ' + RunTimeClass(TRadioGroup.Create(F)) + ' ' +
          RunTimeClass(TSplitter.Create(F)) + ' ' + RunTimeClass(TTimer.Create(F)));
  F.Free;
end.)",
     "TTntShape TTntPaintBox TTntImage TTntBevel TTntPanel TTntRadioGroup TTntSplitter TTimer"},
    {"ExtendedControlsMembers", R"(
var F: TForm; G: TRadioGroup; I: TImage; S: TShape; B: TBevel; P: TSplitter; N: TPanel;
begin
  F := TForm.Create(nil);
  G := TRadioGroup.Create(F);
  G.Parent := F;
  G.Items.Add('один');
  G.Items.Add('два');
  G.Items.Add('три');
  G.ItemIndex := 7;
  G.Columns := 2;
  Writeln(IntToStr(G.ItemIndex) + ' ' + IntToStr(G.Columns));
  G.ItemIndex := -3;
  Writeln(IntToStr(G.ItemIndex));
  I := TImage.Create(F);
  I.Width := 30;
  I.Height := 20;
  I.Canvas.Brush.Color := clRed;
  I.Canvas.FillRect(Rect(0, 0, 5, 5));
  Writeln(IntToStr(I.Picture.Width) + 'x' + IntToStr(I.Picture.Height));
  I.Stretch := True;
  I.Proportional := True;
  S := TShape.Create(F);
  S.Shape := stCircle;
  S.Brush.Color := clLime;
  S.Pen.Width := 3;
  S.StyleChanged(nil);
  Writeln(IntToStr(Ord(S.Shape)) + ' ' + IntToStr(S.Pen.Width));
  B := TBevel.Create(F);
  B.Shape := bsTopLine;
  B.Style := bsRaised;
  P := TSplitter.Create(F);
  P.Align := alTop;
  P.MinSize := 50;
  P.ResizeStyle := rsUpdate;
  Writeln(IntToStr(P.MinSize) + ' ' + IntToStr(Ord(P.ResizeStyle)));
  N := TPanel.Create(F);
  N.VerticalAlignment := taAlignTop;
  N.Caption := 'Панель';
  Writeln(N.Caption);
  F.Free;
end.)",
     "2 2|-1|30x20|5 3|50 2|Панель"},
    {"ATimerFiresWhileTheScriptWaits", R"(
var F: TForm; T: TTimer; N: Integer;
procedure Tick(Sender: TObject);
begin
  N := N + 1;
  if N = 3 then T.Enabled := False;
end;
begin
  F := TForm.Create(nil);
  T := TTimer.Create(F);
  T.Interval := 5;
  T.OnTimer := @Tick;
  while N < 3 do Application.HandleMessage;
  Writeln(IntToStr(N) + ' ' + BoolToStr(T.Enabled, True));
  F.Free;
end.)",
     "3 False"},
};

class StdCtrlsScripts : public ::testing::TestWithParam<Case> {};

// One run per entry of kCases; the script alone decides what is printed, and nothing is shared
// between cases.
TEST_P(StdCtrlsScripts, Run) {
    const Case& c = GetParam();
    const scripttest::RunResult r = run(c.script);
    // A failure to compile, load or run stops here and prints the runner's error, so the output
    // comparison only ever sees a finished script.
    ASSERT_TRUE(r.ran) << r.error;
    // An output line that itself held '|' would read as two lines after the join; no script in
    // kCases writes one.
    EXPECT_EQ(r.output.join(u'|').toStdString(), c.expected);
}

// The lambda turns each Case's name into its test name, e.g. StdCtrlsScripts.Run/EditsAndMemos.
INSTANTIATE_TEST_SUITE_P(Cases, StdCtrlsScripts, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Members whose declarations name types no plug-in declares: a script that
// names one does not compile.
TEST(StdCtrlsUndeclared, MembersOfUndeclaredTypesDoNotCompile) {
    // Each entry is a single statement on a nil typecast; since the script is expected to fail at
    // compilation, nothing is ever executed on nil.
    const char* uses[] = {
        "TRadioButton(nil).Alignment := taLeftJustify;",
        "TGroupBox(nil).OnAlignInsertBefore := nil;",
        "TGroupBox(nil).OnAlignPosition := nil;",
        "TPanel(nil).OnAlignInsertBefore := nil;",
        "TPanel(nil).OnAlignPosition := nil;",
        "if TRadioGroup(nil).Buttons[0] = nil then;",
    };
    for (const char* use : uses) {
        // Tags any failure with the statement being tried, because all six share one loop and one
        // test.
        SCOPED_TRACE(use);
        // The statement is wrapped in a minimal begin..end. program, so the member reference is
        // the only thing that can fail to compile.
        const scripttest::RunResult r = run(std::string("begin\n  ") + use + "\nend.");
        EXPECT_FALSE(r.compiled);
        // Matching 'nknown identifier' accepts the message with either a capital or a lower-case
        // first letter.
        EXPECT_NE(r.error.find("nknown identifier"), std::string::npos) << r.error;
    }
}

// The extended controls' plug-in registers the plain shape class for
// streams at every compilation; doing it twice changes nothing.
TEST(ExtCtrlsStreaming, TheShapeClassIsRegisteredAtEachCompilation) {
    // Each round compiles and runs a trivial script and only then looks the class up, so both a
    // first and a repeated compilation are checked.
    for (int i = 0; i < 2; ++i) {
        const scripttest::RunResult r = run("begin Writeln('ok'); end.");
        ASSERT_TRUE(r.ran) << r.error;
        // The lookup happens after the run has returned, so the registration has to outlive that
        // script's compilation.
        const rtl::ClassInfo* shape = rtl::GetClass(QStringLiteral("TShape"));
        ASSERT_NE(shape, nullptr);
        // The stored name is compared, not just the presence of an entry, so a different class
        // filed under TShape would fail.
        EXPECT_STREQ(shape->name, "TShape");
    }
}

} // namespace
