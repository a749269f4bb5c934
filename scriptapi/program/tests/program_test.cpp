// The FreeImage plug-ins: what they declare and what the compiler drops,
// the members scripts cannot name, and script runs that need fixtures made
// here (a JPEG with a comment).

#include "scriptrunner.h"

#include "scriptapi/platform/bindingtables.h"
#include "scriptapi/platform/declarationrecorder.h"

#include "codelib/fibitmap.h"
#include "codelib/fitag.h"

#include "codelib/fiapi.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// Both FreeImage lines must appear verbatim, padding included.
TEST(FIPlugins, ListerPrintsTheirCounts) {
    const std::string out = scripttest::commandOutput(KS_KSAPI_PROGRAM);
    for (const char* line : {"TPSImport_FreeImage          0 / 0 / 0 / 0 / 11 / 0",
                             "TPSImport_FIClasses          6 / 133 / 44 / 5 / 2 / 0"})
        EXPECT_NE(out.find(line), std::string::npos) << line << "\n" << out;
    // After every platform plug-in, in place order.
    EXPECT_LT(out.find("TPSImport_ComObj"), out.find("TPSImport_FreeImage"));
    // FreeImage is listed before FIClasses.
    EXPECT_LT(out.find("TPSImport_FreeImage"), out.find("TPSImport_FIClasses"));
}

// Exactly the members that take or give raw memory, the library's handles
// or colour records are dropped.
TEST(FIPlugins, TheCompilerDropsExactlyTheHiddenMembers) {
    pascal::ImportSet plugins(scripttest::testPlugins());
    pascal::Compiler compiler;
    scriptapi::DeclarationRecorder recorder;
    plugins.declareAll(compiler, &recorder);
    std::set<std::string> dropped;
    // Counts every method and property of FIClasses that the compiler kept, so it can be checked
    // against the lister's totals below.
    int kept = 0;
    for (const scriptapi::PluginDeclarations& p : recorder.plugins()) {
        // Only FIClasses is examined. The FreeImage plug-in's line above shows no methods or
        // properties.
        if (p.plugin != "TPSImport_FIClasses") continue;
        for (const scriptapi::RecordedDeclaration& d : p.declarations) {
            using K = scriptapi::RecordedDeclaration;
            // Classes, routines, types and constants are neither kept nor dropped here.
            if (d.kind != K::Method && d.kind != K::Property) continue;
            const std::string name =
                d.kind == K::Property ? d.name : scriptapi::declaredName(d.text.c_str());
            if (d.kept)
                ++kept;
            else
                dropped.insert(d.owner + "." + name);
        }
    }
    const std::set<std::string> expected = {
        "TFIInformer.GetFileTypeFromHandle",
        "TFIInformer.RegisterLocalPlugin",
        "TFITag.Create",
        "TFITag.Value",
        "TFITag.Tag",
        "TFIBitmap.CreateFromRawBits",
        "TFIBitmap.LoadFromHandle",
        "TFIBitmap.SaveToHandle",
        "TFIBitmap.GetPixelColor",
        "TFIBitmap.SetPixelColor",
        "TFIBitmap.ConvertToRawBits",
        "TFIBitmap.ColorQuantizeEx",
        "TFIBitmap.CreateICCProfile",
        "TFIBitmap.GetICCProfile",
        "TFIBitmap.FindFirstMetadata",
        "TFIBitmap.FindNextMetadata",
        "TFIBitmap.FindCloseMetadata",
        "TFIBitmap.AdjustCurve",
        "TFIBitmap.GetHistogram",
        "TFIBitmap.ApplyColorMapping",
        "TFIBitmap.SwapColors",
        "TFIBitmap.ApplyPaletteIndexMapping",
        "TFIBitmap.Composite",
        "TFIBitmap.DIB",
        "TFIBitmap.Palette",
        "TFIBitmap.Info",
        "TFIBitmap.InfoHeader",
        "TFIBitmap.TransparencyTable",
        "TFIBitmap.BackgroundColor",
        "TFIBitmap.Bits",
        "TFIBitmap.ScanLine",
        "TFIMemoryIO.Create",
        "TFIMemoryIO.Read",
        "TFIMemoryIO.Write",
        "TFIMemoryIO.Acquire",
        "TFIMemoryIO.LoadBitmap",
        "TFIMemoryIO.SaveBitmap",
        "TFIMemoryIO.Memory",
        "TFIMultiBitmap.MultiBitmap",
    };
    // Exact equality: a member that is dropped but not listed fails, and so does a listed one that
    // was kept.
    EXPECT_EQ(dropped, expected);
    // 133 and 44 are the second and third figures of the FIClasses line, its methods and
    // properties. With 39 names expected to be dropped, 177 - 39 = 138 must be kept.
    EXPECT_EQ(kept, 133 + 44 - static_cast<int>(expected.size()));
}

// Each statement touches one member that scripts cannot name, and only compilation is checked.
TEST(FIPlugins, HiddenMembersDoNotCompile) {
    struct Case {
        const char* name;
        const char* statement;
    };
    for (const Case& c : {
             Case{"a pixel colour", "B.GetPixelColor(0, 0, V)"},
             Case{"the bitmap's handle", "if B.DIB = nil then"},
             Case{"the rows", "if B.Bits = nil then"},
             Case{"a tag's value", "if T.Value = nil then"},
             Case{"a memory stream's bytes", "M.Read(nil, 1, 1)"},
             Case{"the multi-page handle", "if P.MultiBitmap = nil then"},
             Case{"OnChanging", "B.OnChanging := nil"},
         }) {
        // The var line declares one variable of each class used by the cases, so the compile can
        // only fail on the member named in the statement.
        const std::string source = std::string("var B: TFIBitmap; T: TFITag; M: TFIMemoryIO; P: "
                                               "TFIMultiBitmap; V: Integer;\nbegin\n  ") +
                                   c.statement + ";\nend.\n";
        const scripttest::RunResult r = scripttest::runScript(source);
        // The run result is read only for compiled, because a statement that compiles is already
        // the failure.
        EXPECT_FALSE(r.compiled) << c.name;
    }
}

TEST(FIPlugins, MetadataTagsGoToTheScript) {
    QTemporaryDir dir;
    {
        // The bitmap and tag live in their own block, so they are gone once the JPEG is written
        // and before the script opens it.
        codelib::TFIBitmap b(FIT_BITMAP, 16, 16, 24);
        codelib::TFITag tag;
        tag.SetKey("Comment");
        tag.SetTagType(FIDT_ASCII);
        // "hello" is 5 bytes plus its terminating NUL, so count and length are both 6.
        tag.SetCount(6);
        tag.SetLength(6);
        ASSERT_TRUE(tag.SetValue("hello"));
        // The tag goes into the comments model under the key "Comment", which the script later
        // reads back with GetMetadata(0, 'Comment', T).
        ASSERT_TRUE(b.SetMetadata(FIMD_COMMENTS, "Comment", &tag));
        ASSERT_TRUE(b.SaveToFile(dir.filePath(QStringLiteral("tagged.jpg")), FIF_JPEG));
    }
    // The script loads tagged.jpg from TestDir and prints the comment-tag count, the key with the
    // value, and the key again after freeing the bitmap.
    const scripttest::RunResult r = scripttest::runScript(R"(
var
  B: TFIBitmap;
  T: TFITag;
begin
  B := TFIBitmap.Create(1, 0, 0, 0);
  if B.LoadFromFile(TestDir + '/tagged.jpg', 0) then
    Writeln(IntToStr(B.GetMetadataCount(0)));
  T := nil;
  if B.GetMetadata(0, 'Comment', T) then
    Writeln(T.Key + '=' + T.ToString(0, ''));
  B.Free;
  // The tag is the script's own copy: it outlives the bitmap.
  Writeln(T.Key);
  T.Free;
end.
)",
                                                          dir.path());
    // Compile, load and run are checked in that order. The first two are assertions, since a later
    // stage means nothing if an earlier one failed.
    ASSERT_TRUE(r.compiled) << r.error;
    ASSERT_TRUE(r.loaded) << r.error;
    EXPECT_TRUE(r.ran) << r.error;
    // "1" is the single comment tag, "Comment=hello" is the tag read through the bitmap, and the
    // last "Comment" comes from the tag after B.Free.
    EXPECT_EQ(r.output.join(u'|'), QStringLiteral("1|Comment=hello|Comment"));
}

} // namespace
