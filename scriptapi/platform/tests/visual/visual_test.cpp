// The visual plug-ins' own checks: where they sit in the host's list and
// what each issues.
#include "scriptrunner.h"

#include "platform/win/clipboardservice.h"
#include "scriptapi/platform/declarationrecorder.h"

#include "platform/pascal/compiler.h"
#include "platform/pascal/importset.h"
#include "platform/pascal/procvalue.h"
#include "platform/rtl/component.h"
#include "platform/rtl/streamproperties.h"
#include "platform/vcl/application.h"
#include "scriptapi/platform/visualplugins.h"

#include <gtest/gtest.h>

#include <QTimer>
#include <array>

namespace {

// The recorder sees plug-ins in declaration order: index 4 must be TPSImport_Classes, the ten
// plug-ins of table follow from index 5 in table order, and TPSImport_IniFiles comes right after
// them.
TEST(VisualPlugins, SitInTheirPlacesAndIssueTheirDeclarations) {
    struct Counts {
        const char* plugin;
        std::array<int, 6> counts; // classes, methods, properties, routines, types, constants
    };
    // The counts are exact, so adding or removing one declaration in any listed plug-in breaks
    // this table and the matching line in KsapiListsThemInTheirPlaces.
    const Counts table[] = {
        {"TPSImport_Graphics", {11, 66, 68, 14, 26, 67}},
        {"TPSImport_ImgList", {1, 33, 12, 0, 7, 0}},
        {"TPSImport_ActnList", {4, 2, 29, 0, 3, 0}},
        {"TPSImport_Menus", {4, 32, 60, 11, 11, 3}},
        {"TPSImport_Clipbrd", {1, 9, 3, 1, 0, 0}},
        {"TPSImport_Controls", {17, 82, 130, 20, 46, 34}},
        {"TPSImport_Forms", {11, 64, 328, 5, 26, 0}},
        {"TPSImport_StdCtrls", {11, 21, 573, 0, 21, 0}},
        {"TPSImport_ExtCtrls", {8, 1, 210, 0, 5, 0}},
        {"TPSImport_ComCtrls", {17, 81, 486, 0, 55, 0}},
    };
    pascal::ImportSet plugins(scripttest::testPlugins());
    pascal::Compiler compiler;
    scriptapi::DeclarationRecorder recorder;
    plugins.declareAll(compiler, &recorder);
    const auto& got = recorder.plugins();
    // Index 5 + 10 = 15 is read at the end, so more than 15 entries are required.
    ASSERT_GT(got.size(), 5u + std::size(table));
    EXPECT_EQ(got[4].plugin, "TPSImport_Classes");
    for (size_t i = 0; i < std::size(table); ++i) {
        const scriptapi::PluginDeclarations& p = got[5 + i];
        EXPECT_EQ(p.plugin, table[i].plugin);
        // The six counts go into one array so that a mismatch prints all of them at once, tagged
        // with the plug-in name.
        const std::array<int, 6> counts = {p.classes(),  p.methods(), p.properties(),
                                           p.routines(), p.types(),   p.constants()};
        EXPECT_EQ(counts, table[i].counts) << p.plugin;
    }
    EXPECT_EQ(got[5 + std::size(table)].plugin, "TPSImport_IniFiles");
}

// A zero-delay single-shot timer fires from inside ProcessMessages and records the pump depth
// there, which must be 1 while the visual loop runs and back to 0 once it returns.
TEST(VisualPlugins, MakeTheVisualLoopsHoldTheEventPump) {
    (void)scripttest::testPlugins(); // the visual layer set up, and its plug-ins built
    int seen = -1;
    QTimer::singleShot(0, [&] { seen = pascal::EventPump::depth(); });
    // The bound of 50 rounds keeps the test from hanging if the timer never fires; seen then stays
    // -1 and the first expectation fails.
    for (int i = 0; i < 50 && seen < 0; ++i)
        vcl::Application->ProcessMessages();
    EXPECT_EQ(seen, 1);
    EXPECT_EQ(pascal::EventPump::depth(), 0);
}

} // namespace

namespace {

// The clipboard through the test double: both text forms written, the
// UTF-16 one read back, the 8-bit one for programs that read only that.
class ClipboardTest : public ::testing::Test {
protected:
    // A fresh double is installed before every test; the service takes ownership, and board is a
    // non-owning pointer used to preset and inspect its store.
    void SetUp() override {
        auto d = std::make_unique<win::ClipboardDouble>();
        board = d.get();
        win::ClipboardService::install(std::move(d));
    }
    // Installing nullptr removes the double so no later test runs against this one's store.
    void TearDown() override { win::ClipboardService::install(nullptr); }
    win::ClipboardDouble* board = nullptr;
};

// TComponent is registered before the script runs so that GetComponent can rebuild the copied
// component from the clipboard.
TEST_F(ClipboardTest, TextRoundTripsAndOtherProgramsGetTheEightBitForm) {
    // Components come back from the clipboard as classes the program registered.
    rtl::RegisterClass(rtl::TComponent::staticClassInfo(),
                       [](rtl::TComponent* owner) { return new rtl::TComponent(owner); });
    const auto r = scripttest::runScript(R"(
var S: WideString; H: THandle; C, D: TComponent;
begin
  S := 'Привет ' + WideChar(26085) + WideChar(26412);
  Clipboard.AsText := S;
  if Clipboard.AsText = S then Writeln('same');
  Writeln(IntToStr(Clipboard.FormatCount) + ' ' + BoolToStr(Clipboard.HasFormat(1), True) + ' ' +
    BoolToStr(Clipboard.HasFormat(13), True));
  H := Clipboard.GetAsHandle(13);
  Clipboard.SetAsHandle(13, H);
  if Clipboard.AsText = S then Writeln('from handle ' + IntToStr(Clipboard.FormatCount));
  H := Clipboard.GetAsHandle(13);
  Clipboard.Clear;
  Writeln(IntToStr(Clipboard.FormatCount));
  try
    Clipboard.SetAsHandle(13, H);
  except
    Writeln(ExceptionClassName + ': ' + ExceptionMessage);
  end;
  C := TComponent.Create(nil);
  C.Name := 'Copied';
  C.Tag := 7;
  Clipboard.SetComponent(C);
  D := Clipboard.GetComponent(nil, nil);
  Writeln(D.Name + ' ' + IntToStr(D.Tag));
  D.Free;
  C.Free;
  Clipboard.AsText := S;
end.
)");
    // Unregistered before any assertion, so a failing ASSERT cannot leave the class registered for
    // later tests.
    rtl::UnRegisterClass(rtl::TComponent::staticClassInfo());
    ASSERT_TRUE(r.ran) << r.error;
    // SetAsHandle(13, H) leaves only that format, so the count drops from 2 to 1; the handle
    // fetched before Clear is refused afterwards with EInvalidOperation.
    EXPECT_EQ(r.output.join(u'|').toStdString(),
              "same|2 True True|from handle 1|0|EInvalidOperation: Invalid clipboard data "
              "handle|Copied 7");
    // The 8-bit form: cp1251 for the Cyrillic letters, '?' for what it lacks.
    ASSERT_EQ(board->store.count(win::CF_TEXT), 1u);
    // The script's last statement writes the text again after the component round trip, so this
    // CF_TEXT entry comes from that write and ends in exactly one NUL byte.
    EXPECT_EQ(board->store[win::CF_TEXT],
              QByteArray("\xCF\xF0\xE8\xE2\xE5\xF2 ??") + QByteArray(1, '\0'));
}

TEST_F(ClipboardTest, EightBitTextAloneAndAClipboardHeldElsewhere) {
    // Only the 8-bit entry holds text, and the UTF-16 entry is a bare two-byte terminator, so the
    // expected word can only come from the 8-bit form.
    board->store[win::CF_TEXT] = QByteArray("\xCF\xEE\xEA\xE0") + QByteArray(1, '\0');
    board->store[win::CF_UNICODETEXT] = QByteArray(2, '\0'); // empty UTF-16 text
    auto r = scripttest::runScript("begin Writeln(Clipboard.AsText); end.");
    ASSERT_TRUE(r.ran) << r.error;
    EXPECT_EQ(r.output, QStringList{QStringLiteral("Пока")});
    // With the clipboard marked as held by another program, opening it fails and the write raises
    // a plain Exception.
    board->heldByOther = true;
    r = scripttest::runScript(R"(
begin
  try
    Clipboard.AsText := 'x';
  except
    Writeln(ExceptionClassName + ': ' + ExceptionMessage);
  end;
end.)");
    ASSERT_TRUE(r.ran) << r.error;
    EXPECT_EQ(r.output, QStringList{QStringLiteral("Exception: Cannot open clipboard")});
}

} // namespace

namespace {

TEST(VisualPlugins, KsapiListsThemInTheirPlaces) {
    // The block is matched as one substring, so the order, the six counts, the kept totals and the
    // column padding all have to match, while the final line only has to start with
    // TPSImport_IniFiles.
    const std::string out = scripttest::commandOutput(std::string(KS_KSAPI) + " --visual");
    EXPECT_NE(out.find("TPSImport_Classes            21 / 141 / 74 / 7 / 22 / 15  kept 199\n"
                       "TPSImport_Graphics           11 / 66 / 68 / 14 / 26 / 67  kept 128\n"
                       "TPSImport_ImgList            1 / 33 / 12 / 0 / 7 / 0  kept 45\n"
                       "TPSImport_ActnList           4 / 2 / 29 / 0 / 3 / 0  kept 29\n"
                       "TPSImport_Menus              4 / 32 / 60 / 11 / 11 / 3  kept 86\n"
                       "TPSImport_Clipbrd            1 / 9 / 3 / 1 / 0 / 0  kept 12\n"
                       "TPSImport_Controls           17 / 82 / 130 / 20 / 46 / 34  kept 206\n"
                       "TPSImport_Forms              11 / 64 / 328 / 5 / 26 / 0  kept 382\n"
                       "TPSImport_StdCtrls           11 / 21 / 573 / 0 / 21 / 0  kept 591\n"
                       "TPSImport_ExtCtrls           8 / 1 / 210 / 0 / 5 / 0  kept 208\n"
                       "TPSImport_ComCtrls           17 / 81 / 486 / 0 / 55 / 0  kept 562\n"
                       "TPSImport_IniFiles"),
              std::string::npos)
        << out;
}

TEST_F(ClipboardTest, PicturesGoThroughTheClipboardAsDib) {
    // C is created before the failing Assign, so after the first EConvertError the later C.Assign
    // still has an object to fill.
    auto r = scripttest::runScript(R"(
var
  B, C: TBitmap;
begin
  B := TBitmap.Create;
  B.Width := 3;
  B.Height := 2;
  B.Canvas.Pixels[1, 1] := clRed;
  try
    C := TBitmap.Create;
    C.Assign(Clipboard);
  except
    Writeln(ExceptionClassName + ': ' + ExceptionMessage);
  end;
  Clipboard.Assign(B);
  Writeln(BoolToStr(Clipboard.HasFormat(8), True));
  C.Assign(Clipboard);
  Writeln(IntToStr(C.Width) + 'x' + IntToStr(C.Height) + ' ' +
    BoolToStr(C.Canvas.Pixels[1, 1] = clRed, True));
  B.Free;
  C.Free;
end.
)");
    ASSERT_TRUE(r.ran) << r.error;
    // The first line is the refused copy from the still-empty clipboard; then format 8 is present
    // and the 3x2 bitmap comes back with its red pixel.
    EXPECT_EQ(r.output.join(u'|').toStdString(),
              "EConvertError: Cannot assign a TTntClipboard to a TBitmap|True|3x2 True");
    ASSERT_EQ(board->store.count(win::CF_DIB), 1u);
    // The stored DIB does not begin with the BM file signature, so the clipboard holds a bare DIB
    // and not a bitmap-file image.
    EXPECT_FALSE(board->store[win::CF_DIB].startsWith("BM"));
}

} // namespace
