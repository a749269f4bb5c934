// The file routines scripts call, given a FIFO, a device or a link to one of
// them: each refuses at once (an open of a FIFO would wait where no stop
// request reaches) and leaves the entry as it was.
#include "scriptrunner.h"

#include "platform/rtl/tests/specialfiles.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    const char* statements; // F is the special file, D a regular file's name
    const char* output;     // lines joined by "|"; %1 stands for F
};

TEST(SpecialFiles, ScriptFileRoutinesRefuseThemWithoutWaiting) {
    const char* const notRegular = "Cannot open file \"%1\". It is not a regular file";
    const std::string refused = std::string("EFOpenError: ") + notRegular;
    const Case cases[] = {
        {"L := TStringList.Create; L.LoadFromFile(F);", refused.c_str()},
        {"W := TWideStringList.Create; W.LoadFromFile(F);", refused.c_str()},
        {"M := TMemoryStream.Create; M.LoadFromFile(F);", refused.c_str()},
        {"S := TFileStream.Create(F, fmOpenRead);", refused.c_str()},
        {"B := TBitmap.Create; B.LoadFromFile(F);", refused.c_str()},
        {"P := TPicture.Create; P.LoadFromFile(F);", refused.c_str()},
        {"T := TTreeView.Create(nil); T.LoadFromFile(F);", refused.c_str()},
        {"FI := TFIBitmap.Create(1, 0, 0, 0); Writeln(BoolToStr(FI.LoadFromFile(F, 0), True));",
         "False"},
        {"Writeln(IntToStr(Informer.GetFileTypeFromFile(F)));", "-1"},
        {"Writeln(BoolToStr(CopyFile(F, D, False), True) + ' ' + BoolToStr(FileExists(D), True));",
         "False False"},
        // Copying onto one would rename a regular file over it.
        {"L := TStringList.Create; L.Add('x'); L.SaveToFile(D);\n"
         "Writeln(BoolToStr(CopyFile(D, F, False), True));",
         "False"},
    };
    for (const Case& c : cases) {
        rtltest::SpecialFiles files(QStringLiteral("bmp"));
        const std::string before = files.state();
        const QString regular = files.dir.filePath(QStringLiteral("copy.bmp"));
        for (const rtltest::SpecialFiles::Target& target : files.targets()) {
            SCOPED_TRACE(std::string(c.statements) + " on " + target.what);
            const std::string src =
                "var F, D: WideString; L: TStringList; W: TWideStringList; M: TMemoryStream;\n"
                "S: TFileStream; B: TBitmap; P: TPicture; T: TTreeView; FI: TFIBitmap;\n"
                "begin F := '" +
                target.path.toStdString() + "'; D := '" + regular.toStdString() + "';\ntry " +
                c.statements +
                "\nexcept Writeln(ExceptionClassName + ': ' + ExceptionMessage); end;\n"
                "if FileExists(D) then DeleteFile(D); end.\n";
            scripttest::RunResult r;
            {
                rtltest::HangGuard guard({files.fifo});
                r = scripttest::runScript(src);
                EXPECT_FALSE(guard.fired()) << "the open waited on the FIFO";
            }
            EXPECT_TRUE(r.ran) << r.error;
            EXPECT_EQ(r.output.join(u'|'),
                      QString::fromUtf8(c.output).replace(QLatin1String("%1"), target.path));
            EXPECT_EQ(files.state(), before);
        }
    }
}

} // namespace
