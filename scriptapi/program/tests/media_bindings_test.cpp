// The media plug-ins (places 24, 25, 26, 43): their counts, the converter
// interface's slots, members called on a C++ interface object and on lists
// the program built, and a catalogue-style script over a generated FLAC.
#include "scriptrunner.h"

#include "scriptapi/platform/declarationrecorder.h"
#include "scriptapi/platform/nativeargs.h"

#include "media/audiotracklist.h"
#include "media/tests/mediatesthelpers.h"
#include "platform/pascal/native.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

namespace {

// The lister's line for each media plug-in must appear whole, with the trailing newline, so any
// text after "kept N" or after the interface summary fails the match.
TEST(MediaPlugins, ListerPrintsTheirCounts) {
    const std::string out = scripttest::commandOutput(KS_KSAPI_PROGRAM);
    for (const char* line : {
             "TPSImport_MediaInfo          1 / 7 / 0 / 0 / 4 / 0  kept 7\n",
             "TPSImport_AudioTrack         1 / 2 / 19 / 0 / 0 / 0  kept 21\n",
             "TPSImport_AudioTrackList     1 / 7 / 1 / 0 / 0 / 0  kept 8\n",
             "TPSImport_AudioConverter     0 / 0 / 0 / 0 / 1 / 14  kept 0  interfaces 1 (32 "
             "slots, 25 named)\n",
         })
        EXPECT_NE(out.find(line), std::string::npos) << line << "\n" << out;
    // In place order: 24, 25, 26 before 30; 43 after 37.
    EXPECT_LT(out.find("TPSImport_AudioTrackList"), out.find("TPSImport_FreeImage"));
    // The trailing space matches the AudioTrack line itself rather than the AudioTrackList line,
    // whose name begins with the same text.
    EXPECT_LT(out.find("TPSImport_MediaInfo"), out.find("TPSImport_AudioTrack "));
    EXPECT_LT(out.find("TPSImport_MainForm"), out.find("TPSImport_AudioConverter"));
}

// The seven slots that name BOOL have no name; the others keep theirs.
TEST(MediaPlugins, ConverterSlotsWithoutAName) {
    pascal::ImportSet plugins(scripttest::testPlugins());
    pascal::Compiler compiler;
    scriptapi::DeclarationRecorder recorder;
    plugins.declareAll(compiler, &recorder);
    std::vector<int> unnamed;
    // Slots are numbered from 1 in recording order across every plug-in, so the count of 32 and
    // the positions below hold only while the converter is the only plug-in declaring interface
    // methods.
    int slot = 0;
    for (const scriptapi::PluginDeclarations& p : recorder.plugins())
        for (const scriptapi::RecordedDeclaration& d : p.declarations)
            if (d.kind == scriptapi::RecordedDeclaration::InterfaceMethod) {
                ++slot;
                // A slot the compiler did not keep is recorded by its number; kept slots keep
                // their names.
                if (!d.kept) unnamed.push_back(slot);
            }
    EXPECT_EQ(slot, 32);
    EXPECT_EQ(unnamed, (std::vector<int>{7, 16, 19, 20, 22, 23, 27}));
}

TEST(MediaPlugins, BoolMethodsDoNotCompile) {
    for (const char* call : {"C.StartConversion(True)", "C.InputValid", "C.GetInputLoop",
                             "C.SetInputLoop(True)", "C.SetInputStartTime(1, 2)"}) {
        // C is never assigned, so each script could only fail at compile time; the test checks
        // that it does.
        const std::string source =
            std::string("var C: IAudioConverter;\nbegin\n  ") + call + ";\nend.\n";
        const scripttest::RunResult r = scripttest::runScript(source);
        EXPECT_FALSE(r.compiled) << call;
        EXPECT_NE(r.error.find("Unknown identifier"), std::string::npos) << call << r.error;
    }
    // The nil guard means none of these calls runs; the script only proves that the named,
    // non-BOOL members compile and that a run reaches Writeln.
    const scripttest::RunResult r = scripttest::runScript(
        "var C: IAudioConverter; I: TInputInfo;\nbegin\n  if C <> nil then begin I := "
        "C.GetInputInfo; C.SetConversionPriority(C.GetConversionPriopity); "
        "C.ShowInputSettings(0); end;\n  Writeln('compiles');\nend.\n");
    EXPECT_TRUE(r.ran) << r.error;
}

// A converter object of C++ handed to the script by a routine of the test.
struct Converter {
    // Counts calls of the interface's destroy hook; the script's C := nil should bring it to
    // exactly 1.
    int released = 0;
    // Starts at 4 so the script's get, add one, set round trip prints 5.
    std::int32_t priority = 4;
};
Converter g_converter;

// Filled in the same field order as the script's TInputInfo reads back, giving the expected "16
// 44100 2 180 7938000 31752044".
struct InputInfo {
    std::uint32_t bitsPerSample, sampleRate, channels, totalTime;
    std::int64_t totalSamples, size;
};

// Three table entries come before converter slot 1.
constexpr int kUnknownSlots = 3;
// Maps a 1-based converter slot to its table index, for example slot 1 to 3 and slot 32 to 34, the
// last entry of the 35-entry table.
int at(int slot) {
    return kUnknownSlots + slot - 1;
}

// Shared by every interface value TestConverter returns; only slots 9, 18, 21 and 26 get routines,
// in ExecImport.
pascal::NativeRoutine g_table[kUnknownSlots + 32];

class ConverterPlugin final : public pascal::TPSPlugin {
public:
    const char* name() const override { return "TestConverter"; }
    void CompileImport(pascal::Compiler& c) override {
        c.declareRoutine("function TestConverter: IAudioConverter");
    }
    void ExecImport(pascal::Executor& e) override {
        // Slot 9 answers the stored priority, which the script reads through
        // GetConversionPriopity.
        g_table[at(9)] = {[](pascal::NativeCall& n) { n.returnInt(g_converter.priority); },
                          nullptr};
        // Slot 18 stores its first integer argument as the new priority, so a later read of slot 9
        // sees it.
        g_table[at(18)] = {[](pascal::NativeCall& n) {
                               g_converter.priority = static_cast<std::int32_t>(n.intArg(1));
                           },
                           nullptr};
        g_table[at(21)] = {[](pascal::NativeCall& n) {
                               const InputInfo info{16, 44100, 2, 180, 7938000, 31752044};
                               // The record goes back by value, so later changes on the C++ side
                               // would not reach the script's I.
                               scriptapi::returnRecord(n, info);
                           },
                           nullptr};
        // Slot 26 always answers 2; the script's Status test against STATUS_PAUSED relies on this
        // to print "paused".
        g_table[at(26)] = {[](pascal::NativeCall& n) { n.returnInt(2); }, nullptr};
        e.registerRoutine("TestConverter", [](pascal::NativeCall& c) {
            pascal::NativeInterface ni;
            ni.table = g_table;
            ni.tableSize = kUnknownSlots + 32;
            ni.self = &g_converter;
            // The converter is a global and is never freed; the hook only counts releases so the
            // test can check that dropping the last reference calls it once.
            ni.destroy = [](void* self) { ++static_cast<Converter*>(self)->released; };
            c.result->p = pascal::newInterfaceValue(ni);
        });
    }
};

TEST(MediaPlugins, ConverterMethodsOnACppObject) {
    std::vector<std::unique_ptr<pascal::TPSPlugin>> extra;
    extra.push_back(std::make_unique<ConverterPlugin>());
    // The extra plug-in is what makes TestConverter known to both the compiler and the executor
    // for this one run.
    const scripttest::RunResult r = scripttest::runScript(R"(
var
  C: IAudioConverter;
  I: TInputInfo;
begin
  C := TestConverter;
  if C.Status = STATUS_PAUSED then Writeln('paused');
  I := C.GetInputInfo;
  Writeln(IntToStr(I.BitsPerSample) + ' ' + IntToStr(I.SampleRate) + ' ' + IntToStr(I.Channels) + ' ' +
    IntToStr(I.TotalTime) + ' ' + IntToStr(I.TotalSamples) + ' ' + IntToStr(I.Size));
  C.SetConversionPriority(C.GetConversionPriopity + 1);
  Writeln(IntToStr(C.GetConversionPriopity));
  C := nil;
  Writeln('released');
end.
)",
                                                          std::move(extra));
    ASSERT_TRUE(r.compiled) << r.error;
    EXPECT_TRUE(r.ran) << r.error;
    EXPECT_EQ(r.output.join(u'|'),
              QStringLiteral("paused|16 44100 2 180 7938000 31752044|5|released"));
    // The release happens at C := nil, before "released" is printed.
    EXPECT_EQ(g_converter.released, 1);
}

// A list the program built, handed to the script: its tracks are the
// list's even so, and a file size beyond 32 bits reads 0.
media::TAudioTrackList* g_list = nullptr;

class ListPlugin final : public pascal::TPSPlugin {
public:
    const char* name() const override { return "TestList"; }
    void CompileImport(pascal::Compiler& c) override {
        c.declareRoutine("function TestList: TAudioTrackList");
    }
    void ExecImport(pascal::Executor& e) override {
        e.registerRoutine("TestList",
                          [](pascal::NativeCall& c) { scriptapi::returnObject(c, g_list); });
    }
};

TEST(MediaPlugins, TracksOfAProgramListAndTheirSizes) {
    g_list = new media::TAudioTrackList;
    // A program-owned list makes the script's L[0].Free raise "Cannot free an object the program
    // owns", which the except block prints.
    g_list->setProgramOwned(true);
    // 3 << 30 is 3221225472, past INT32_MAX, so the script reads 0 for it; 2147483647 and 1000 fit
    // and read unchanged.
    for (std::int64_t size : {std::int64_t(3) << 30, std::int64_t(INT32_MAX), std::int64_t(1000)}) {
        auto* t = new media::TAudioTrack;
        t->FileSize = size;
        g_list->Add(t);
    }
    std::vector<std::unique_ptr<pascal::TPSPlugin>> extra;
    extra.push_back(std::make_unique<ListPlugin>());
    const scripttest::RunResult r = scripttest::runScript(R"(
var
  L: TAudioTrackList;
  K: Integer;
begin
  L := TestList;
  for K := 0 to L.Count - 1 do
    Writeln(IntToStr(L[K].FileSize));
  L[2].FileSize := 5;
  try
    L[0].Free;
  except
    Writeln(ExceptionMessage);
  end;
end.
)",
                                                          std::move(extra));
    ASSERT_TRUE(r.compiled) << r.error;
    EXPECT_TRUE(r.ran) << r.error;
    // The script's L[2].FileSize := 5 writes through to the program's track, and the first track
    // keeps its full 64-bit size.
    EXPECT_EQ(r.output.join(u'|'), QStringLiteral("0|2147483647|1000|Cannot free an object the "
                                                  "program owns"));
    ASSERT_EQ(g_list->Count(), 3);
    EXPECT_EQ(g_list->Track(0)->FileSize, std::int64_t(3) << 30);
    EXPECT_EQ(g_list->Track(2)->FileSize, 5);
    // The list is freed from C++ after the script, since the script could not free its tracks.
    g_list->Free();
    g_list = nullptr;
}

// A track listing as a catalogue script writes one: tags of a generated
// FLAC read with TMediaInformer, a list built of tracks, printed in order.
TEST(MediaPlugins, CatalogueStyleTrackListing) {
    QTemporaryDir dir;
    // The tags are read back through the script's I.Get calls; the expected output carries the
    // artist, album and title.
    ASSERT_TRUE(media::test::writeFile(
        dir.filePath(QStringLiteral("01.flac")),
        media::test::flac(215000, 44100, 2, 16,
                          {"ARTIST=Кино", "TITLE=Группа крови", "ALBUM=Группа крови",
                           "TRACKNUMBER=1", "DATE=1988"})));
    // The directory passed as the last argument is the one the script reaches through TestDir.
    const scripttest::RunResult r = scripttest::runScript(R"(
var
  I: TMediaInformer;
  L: TAudioTrackList;
  T: TAudioTrack;
  K: Integer;
begin
  L := TAudioTrackList.Create;
  I := TMediaInformer.Create(TestDir + '/01.flac');
  try
    T := TAudioTrack.Create;
    T.FileName := TestDir + '/01.flac';
    T.Artist := I.Get(skGeneral, 0, 'Performer', ikText, ikName);
    T.Title := I.Get(skGeneral, 0, 'Title', ikText, ikName);
    T.Album := I.Get(skGeneral, 0, 'Album', ikText, ikName);
    T.Number := StrToIntDef(I.Get(skGeneral, 0, 'Track/Position', ikText, ikName), 0);
    T.Length := StrToIntDef(I.Get(skAudio, 0, 'Duration', ikText, ikName), 0);
    T.Codec := I.Get(skGeneral, 0, 'Format', ikText, ikName);
    L.Add(T);
  finally
    I.Free;
  end;
  T := TAudioTrack.Create;
  T.Title := 'Бонус';
  T.Number := 2;
  T.Length := 61000;
  L.Add(T);
  Writeln(L[0].Artist + ' - ' + L[0].Album + ' (' + L[0].Codec + ')');
  for K := 0 to L.Count - 1 do
    Writeln(IntToStr(L[K].Number) + '. ' + L[K].Title + ' ' + IntToStr(L[K].Length div 60000) + ':' +
      IntToStr(L[K].Length mod 60000 div 1000));
  L.Free;
end.
)",
                                                          dir.path());
    ASSERT_TRUE(r.compiled) << r.error;
    EXPECT_TRUE(r.ran) << r.error;
    // Length in milliseconds prints as minutes and unpadded seconds: 215000 gives 215000 div 60000
    // = 3 and 35000 div 1000 = 35, so 3:35; the bonus track's 61000 gives 1:1.
    EXPECT_EQ(r.output.join(u'|'),
              QStringLiteral("Кино - Группа крови (FLAC)|1. Группа крови 3:35|2. Бонус 1:1"));
}

} // namespace
