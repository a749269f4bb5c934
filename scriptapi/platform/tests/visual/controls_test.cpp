// Controls and forms as scripts use them: the host variables, objects freed
// with their parent, the 8-bit key character, messages, handles, the
// application's texts and the list-control operations.
#include "scriptrunner.h"

#include "scriptapi/platform/bindingtables.h"
#include "scriptapi/platform/nativeargs.h"
#include "scriptapi/platform/visualbindings.h"

#include "platform/pascal/compiler.h"
#include "platform/pascal/executor.h"
#include "platform/rtl/codepage.h"
#include "platform/vcl/applicationw.h"
#include "platform/vcl/custompanel.h"
#include "platform/vcl/listbox.h"
#include "platform/vcl/wincontrol.h"
#include "platform/win/messageboxresponder.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Routines of the test's own: PressKey hands a character to a control as
// the keyboard would (the answer is what the control gets, 0 when eaten);
// NewListBox makes a list box of the platform (plug-in 13 binds its class).
class TestRoutines final : public pascal::TPSPlugin {
public:
    // Plug-in name reported by the script engine.
    const char* name() const override { return "TestRoutines"; }
    // These declarations make calls to the three routines type-check. ExecImport must register an
    // implementation under each of the same names, or the compiled calls have nothing to reach.
    void CompileImport(pascal::Compiler& c) override {
        c.declareRoutine("function PressKey(Control: TWinControl; Code: Integer): Integer");
        c.declareRoutine("function NewListBox(Owner: TComponent): TCustomMultiSelectListControl");
        c.declareRoutine("function PanelFrame(Panel: TWinControl): string");
    }
    void ExecImport(pascal::Executor& e) override {
        // A nil or non-TWinControl argument leaves w null, which answers 0 just as an eaten key
        // does. The Code value is cut to 16 bits, so $0101 arrives as U+0101.
        e.registerRoutine("PressKey", [](pascal::NativeCall& c) {
            auto* w = scriptapi::objectArg<vcl::TWinControl>(c, 0);
            QChar key(static_cast<char16_t>(c.intArg(1)));
            const bool passed = w && w->dispatchKeyPress(key);
            // key is read after dispatch, so a replacement made by the script's handler is what
            // comes back. For example, 'x' (120) returns 121 when the handler writes 'y'.
            c.returnInt(passed ? key.unicode() : 0);
        });
        // The panel's own bevel and border, then the ones every windowed
        // control has, which the panel's hide.
        e.registerRoutine("PanelFrame", [](pascal::NativeCall& c) {
            // The static_cast to the TWinControl base makes the second pair of calls bind to the
            // base class's BevelOuter and BorderWidth. On p, the same names reach TCustomPanel's
            // own versions, which hide them. In the members test this gives "3 7 / 1 0".
            auto* p = scriptapi::objectArg<vcl::TCustomPanel>(c, 0);
            const auto* w = static_cast<const vcl::TWinControl*>(p);
            scriptapi::returnAnsi(c, QStringLiteral("%1 %2 / %3 %4")
                                         .arg(int(p->BevelOuter()))
                                         .arg(p->BorderWidth())
                                         .arg(int(w->BevelOuter()))
                                         .arg(w->BorderWidth())
                                         .toStdString());
        });
        // The owner may be nil, as the list test passes. The object comes back typed as the
        // declared TCustomMultiSelectListControl, and the script frees it itself with L.Free.
        e.registerRoutine("NewListBox", [](pascal::NativeCall& c) {
            scriptapi::returnNewObject(
                c, new vcl::TListBox(scriptapi::objectArg<rtl::TComponent>(c, 0)));
        });
    }
};

// Every script in this file goes through here, so PressKey, NewListBox and PanelFrame are
// registered on top of what runScript loads by default.
scripttest::RunResult run(const std::string& source) {
    std::vector<std::unique_ptr<pascal::TPSPlugin>> extra;
    extra.push_back(std::make_unique<TestRoutines>());
    return scripttest::runScript(source, std::move(extra));
}

struct Case {
    const char* name;
    const char* script;
    const char* expected; // the output lines joined by '|'
};

// Worked values from the table: ClientToParent adds the control's offset (10,20) to (1,2), giving
// 11,22, and ParentToClient takes it back off. Perform answers 0 for WM_SETTEXT, so the caption
// stays, while WM_CLOSE hides the shown form. Application.Title carries the UTF-16 title's 8-bit
// form, so U+0101 shows as '?'. Assigning that form back keeps code 257 in W.Title.
const Case kCases[] = {
    {"ApplicationAndScreenBelongToTheProgram", R"(
begin
  Writeln(BoolToStr(Application is TApplication, True) + ' ' + BoolToStr(Screen is TScreen, True));
  try Application.Free; except Writeln(ExceptionMessage); end;
  try Screen.Free; except Writeln(ExceptionMessage); end;
  Writeln(BoolToStr(Screen.PixelsPerInch > 0, True));
end.)",
     "True True|Cannot free an object the program owns|"
     "Cannot free an object the program owns|True"},
    {"AChildFreedWithItsParentIsGone", R"(
var F: TForm; C: TFrame;
begin
  F := TForm.Create(nil);
  C := TFrame.Create(F);
  C.Parent := F;
  Writeln(IntToStr(F.ControlCount) + ' ' + BoolToStr(C.Parent = F, True));
  F.Free;
  try C.Left := 1; except Writeln(ExceptionMessage); end;
end.)",
     "1 True|Access violation: the object has been freed"},
    {"ParentIsDeclaredOnTControlAndTheBaseClassesToo", R"(
var F: TForm; G: TGraphicControl; P: TPoint;
begin
  F := TForm.Create(nil);
  G := TGraphicControl.Create(F);
  G.Parent := F;
  G.SetBounds(10, 20, 30, 40);
  P := G.ClientToParent(Point(1, 2), F);
  Writeln(BoolToStr(G.Parent is TForm, True) + ' ' + IntToStr(P.X) + ',' + IntToStr(P.Y));
  P := G.ParentToClient(Point(11, 22), F);
  Writeln(IntToStr(P.X) + ',' + IntToStr(P.Y) + ' ' + BoolToStr(crSize = crSizeAll, True));
  F.Free;
end.)",
     "True 11,22|1,2 True"},
    {"PerformTakesOnlyTheListedMessages", R"(
var F: TForm;
begin
  F := TForm.Create(nil);
  F.Caption := 'kept';
  // WM_SETTEXT with a pointer parameter is not one of them: 0, nothing changes.
  Writeln(IntToStr(F.Perform($000C, 0, 123456)) + ' ' + F.Caption);
  Writeln(IntToStr(SendAppMessage($0010, 0, 0)));
  F.Show;
  F.Perform($0010, 0, 0); // WM_CLOSE closes as the close box does
  Writeln(BoolToStr(F.Visible, True));
  F.Free;
end.)",
     "0 kept|0|False"},
    {"WindowHandlesMustBeLiveWindows", R"(
var F: TForm; W: TWinControl; M: TMouse;
begin
  M := TMouse.Create;
  F := TForm.Create(nil);
  Writeln(BoolToStr(IsVCLControl(F.Handle), True) + ' ' +
    BoolToStr(FindControl(F.Handle) = F, True) + ' ' +
    BoolToStr(FindControl(12345) = nil, True) + ' ' + BoolToStr(IsVCLControl(12345), True));
  try W := TWinControl.CreateParented(12345); except Writeln(ExceptionMessage); end;
  W := TWinControl.CreateParented(F.Handle);
  Writeln(BoolToStr(W.ParentWindow = F.Handle, True));
  try W.ParentWindow := 777; except Writeln(ExceptionMessage); end;
  try M.Capture := 777; except Writeln(ExceptionMessage); end;
  M.Free;
  try F.PaintToLow(777, 0, 0); except Writeln(ExceptionMessage); end;
  try Screen.Cursors[63] := 777; except Writeln(ExceptionMessage); end;
  Screen.Cursors[63] := 0;
  Writeln(IntToStr(Screen.Cursors[63]));
  W.Free;
  F.Free;
end.)",
     "True True True False|Invalid window handle 12345|True|Invalid window handle 777|"
     "Invalid window handle 777|Invalid device context handle 777|Invalid cursor handle 777|0"},
    {"ApplicationTextsAreTheEightBitFormOfTheWideOnes", R"(
var W: TApplicationW;
begin
  W := TApplicationW.Create(nil);
  W.Title := 'Заг' + WideChar($0101);
  Writeln(Application.Title);
  Application.Title := Application.Title; // its own 8-bit form: the UTF-16 text stays
  Writeln(IntToStr(Ord(W.Title[4])));
  Application.Title := 'Новый';
  Writeln(W.Title);
  W.Hint := 'Подсказка' + WideChar($0101);
  Writeln(Application.Hint + ' ' + BoolToStr(Length(W.ExeName) >= Length(Application.ExeName), True));
  W.Free;
end.)",
     "Заг?|257|Новый|Подсказка? True"},
    {"TheListOperationsReachTheListsOwnCode", R"(
var L: TCustomMultiSelectListControl;
begin
  L := NewListBox(nil);
  L.AddItem('one', nil);
  L.AddItem('two', nil);
  L.MultiSelect := True;
  L.SelectAll;
  Writeln(IntToStr(L.SelCount));
  L.ClearSelection;
  Writeln(IntToStr(L.SelCount));
  L.ItemIndex := 1;
  L.DeleteSelected;
  L.Clear;
  L.ItemIndex := -1;
  Writeln(IntToStr(L.ItemIndex));
  L.Free;
end.)",
     "2|0|-1"},
    {"ConstraintsAndMarginsAScriptMadeOutliveTheirControl", R"(
var F: TForm; C: TSizeConstraints; M: TMargins;
begin
  F := TForm.Create(nil);
  C := TSizeConstraints.Create(F);
  M := TMargins.Create(F);
  C.MaxWidth := 200;
  M.Left := 5;
  F.Free;
  C.MaxWidth := 100; // the control is gone: nobody is told
  M.Left := 7;
  M.SetControlBounds(1, 2, 3, 4, False);
  Writeln(IntToStr(C.MaxWidth) + ' ' + IntToStr(M.Left) + ' ' + IntToStr(M.ControlWidth));
  C.Free;
  M.Free;
end.)",
     "100 7 0"},
    {"FormsAreMadeByCreateNew", R"(
var F: TForm; C: TCustomForm;
begin
  F := TForm.CreateNew(nil, 0);
  C := TCustomForm.CreateNew(nil, 0);
  Writeln(BoolToStr(C is TCustomForm, True) + ' ' + BoolToStr(F is TForm, True) + ' ' + IntToStr(F.Width) + 'x' +
    IntToStr(F.Height) + ' ' + BoolToStr(F.Monitor <> nil, True));
  F.MakeFullyVisible(nil);
  try F.Font.Free; except Writeln(ExceptionMessage); end;
  try ValidParentForm(nil, True); except Writeln(ExceptionClassName); end;
  C.Free;
  F.Free;
end.)",
     "True True 320x240 True|Cannot free an object the program owns|EInvalidOperation"},
};

class ControlsScripts : public ::testing::TestWithParam<Case> {};

TEST_P(ControlsScripts, Run) {
    const Case& c = GetParam();
    const scripttest::RunResult r = run(c.script);
    // A script that stopped early would otherwise show up only as an output mismatch without its
    // error.
    ASSERT_TRUE(r.ran) << r.error;
    EXPECT_EQ(r.output.join(u'|').toStdString(), c.expected);
}

// The case names are used unchanged as gtest names, so each must already be made of letters,
// digits and '_' only.
INSTANTIATE_TEST_SUITE_P(Cases, ControlsScripts, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ControlsMembers, APublishedNameIsBoundByTheNearestClassThatDeclaresIt) {
    // TCustomPanel declares BevelOuter and BorderWidth again (the panel's
    // frame), TUpDown its own OnClick: the panel's rows and the up-down's
    // event type are the ones scripts get, not TWinControl's or TControl's.
    const scripttest::RunResult r = run(R"(
var F: TForm; P: TPanel; U: TUpDown;
procedure Clicked(Sender: TObject; Button: TUDBtnType);
begin
end;
begin
  F := TForm.Create(nil);
  P := TPanel.Create(F);
  P.Parent := F;
  P.BevelOuter := bvSpace;
  P.BorderWidth := 7;
  Writeln(PanelFrame(P));
  Writeln(IntToStr(Ord(P.BevelOuter)) + ' ' + IntToStr(P.BorderWidth));
  U := TUpDown.Create(F);
  U.OnClick := @Clicked;
  Writeln(BoolToStr(Assigned(U.OnClick), True));
  F.Free;
end.)");
    // If any run-time error stops the script, its message appears here instead of the expected
    // lines.
    ASSERT_TRUE(r.ran) << r.error;
    // bvSpace is 3; the control's own bevel keeps its bvLowered (1).
    EXPECT_EQ(r.output.join(u'|').toStdString(), "3 7 / 1 0|3 7|True");
}

// A class of the test's own that publishes a name no class of its chain binds.
class UnboundName final : public pascal::TPSPlugin {
public:
    // Plug-in name reported by the script engine.
    const char* name() const override { return "UnboundName"; }
    // Only the compile half does anything. The declarations are expected to fail there, so no
    // run-time routine is ever needed.
    void CompileImport(pascal::Compiler& c) override { scriptapi::DeclareScriptClass(c, kTable); }
    void ExecImport(pascal::Executor&) override {}

private:
    // Align is a member the TWinControl chain binds, and NoSuchMember is one it does not. Only the
    // second should be reported.
    static constexpr scriptapi::MemberDecl kMembers[] = {KS_PUB("Align"), KS_PUB("NoSuchMember")};
    static constexpr scriptapi::ClassTable kTable = {
        "TProbe", "TWinControl", &vcl::TWinControl::staticClassInfo, kMembers, nullptr, {}};
};

// The script "begin end." has no statements of its own, so a failed compile can come only from
// UnboundName's declarations. The error must name both the class and the member.
TEST(ControlsMembers, ANameNoTableBindsFailsTheDeclarations) {
    std::vector<std::unique_ptr<pascal::TPSPlugin>> extra;
    extra.push_back(std::make_unique<UnboundName>());
    const scripttest::RunResult r = scripttest::runScript("begin end.", std::move(extra));
    EXPECT_FALSE(r.compiled);
    EXPECT_NE(r.error.find("TProbe.NoSuchMember"), std::string::npos) << r.error;
}

// The key character: what the handler sees (as its cp1251 byte) and what the
// control gets, for characters in and out of the code page, unchanged,
// changed and eaten.
TEST(ControlsKeys, KeyPressHandsScriptsTheEightBitChar) {
    // 'ж' is U+0436, which the handler sees as cp1251 byte 230 and changes to 'Ж', so the control
    // gets U+0416 (1046). U+0101 is missing from cp1251, so the handler sees '?' (63). Because it
    // leaves that key alone, the control still gets 257 rather than 63.
    const scripttest::RunResult r = run(R"(
var F: TForm;
procedure Pressed(Sender: TObject; var Key: Char);
begin
  Writeln('saw ' + IntToStr(Ord(Key)));
  if Key = 'x' then Key := 'y';
  if Key = 'z' then Key := #0;
  if Key = 'ж' then Key := 'Ж';
end;
begin
  F := TForm.Create(nil);
  F.OnKeyPress := @Pressed;
  Writeln('got ' + IntToStr(PressKey(F, 97)));    // a
  Writeln('got ' + IntToStr(PressKey(F, $0101))); // a letter cp1251 lacks: '?' to the handler
  Writeln('got ' + IntToStr(PressKey(F, 120)));   // x, changed to y
  Writeln('got ' + IntToStr(PressKey(F, 122)));   // z, eaten
  Writeln('got ' + IntToStr(PressKey(F, $0436))); // ж, changed to Ж
  F.Free;
end.)");
    ASSERT_TRUE(r.ran) << r.error;
    EXPECT_EQ(r.output.join(u'|').toStdString(),
              "saw 97|got 97|saw 63|got 257|saw 120|got 121|saw 122|got 0|saw 230|got 1046");
}

// HandleException in a script's except block reports the script's own
// exception as the program reports any other (a message box with its
// message); EAbort stays silent.
TEST(ControlsApplication, HandleExceptionReportsTheScriptsException) {
    // The responder records message boxes instead of showing them. setMessageBoxService returns
    // the service it replaces, so that service can be put back after the run.
    auto responder = std::make_unique<win::MessageBoxResponder>();
    // A raw pointer is kept because the unique_ptr is moved into the service. `used` later holds
    // ownership, keeping this pointer valid for the checks below.
    win::MessageBoxResponder* boxes = responder.get();
    auto previous = win::setMessageBoxService(std::move(responder));
    const scripttest::RunResult r = run(R"(
begin
  try
    StrToInt('Сбой');
  except
    Application.HandleException(nil);
  end;
  try
    Abort;
  except
    Application.HandleException(nil);
  end;
  Application.HandleException(nil); // no exception: nothing to report
  Writeln('done');
end.)");
    // The responder comes back and lives until the checks are done.
    const auto used = win::setMessageBoxService(std::move(previous));
    ASSERT_TRUE(r.ran) << r.error;
    EXPECT_EQ(r.output.join(u'|').toStdString(), "done");
    // Exactly one box is expected: StrToInt's error. EAbort and the call made with no exception
    // pending must add none.
    ASSERT_EQ(boxes->requests().size(), 1u);
    // The check only requires the message to contain the quoted bad text, so the rest of its
    // wording may vary.
    EXPECT_TRUE(boxes->requests()[0].text.contains(QStringLiteral("'Сбой'")))
        << boxes->requests()[0].text.toStdString();
}

} // namespace
