// TPSDllEx as the host registers it: the external handler on every compile,
// the "dll" kind and its two routines for scripts, libraries looked for
// below the program folder it was given.
#include "scriptrunner.h"

#include "scriptapi/platform/psdllex.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A program folder with the test library under modules/binary/, one
// sub-folder down, as "libksdlltest.so".
class ProgramFolder {
public:
    ProgramFolder() {
        const QString sub = dir.path() + QStringLiteral("/modules/binary/tools");
        QDir().mkpath(sub);
        ok = QFile::copy(QStringLiteral(KS_DLLTESTLIB), sub + QStringLiteral("/libksdlltest.so"));
    }
    std::string path() const { return dir.path().toStdString(); }
    QTemporaryDir dir;
    bool ok = false;
};

scripttest::RunResult run(const std::string& source, const ProgramFolder& folder) {
    std::vector<std::unique_ptr<pascal::TPSPlugin>> extra;
    // After the platform's own TPSDllEx: the latest kind and routines serve.
    extra.push_back(std::make_unique<scriptapi::TPSDllEx>(folder.path()));
    return scripttest::runScript(source, std::move(extra));
}

TEST(TPSDllEx, ScriptsCallLibrariesOfTheProgramFolder) {
    ProgramFolder folder;
    ASSERT_TRUE(folder.ok);
    const scripttest::RunResult r = run(R"(
function Add(A, B: Integer): Integer; external 'ks_add@libksdlltest.so cdecl';
function SetErrno(E: Integer): Integer; external 'ks_set_errno@"libksdlltest.so" stdcall delayload';
function Calls: Integer; external 'ks_calls@libksdlltest.so';
begin
  Writeln(IntToStr(Add(40, 2)) + ' ' + IntToStr(DllGetLastError));
  SetErrno(13);
  Writeln(IntToStr(DllGetLastError));
  Calls;
  UnloadDll('libksdlltest.so');
  Writeln(IntToStr(Calls));
end.)",
                                        folder);
    ASSERT_TRUE(r.ran) << r.error;
    EXPECT_EQ(r.output.join(u'|').toStdString(), "42 0|13|1");
}

TEST(TPSDllEx, FailuresOfDeclarationsAndLoads) {
    ProgramFolder folder;
    ASSERT_TRUE(folder.ok);
    const struct {
        const char* name;
        const char* source;
        bool compiles;
        const char* error;
    } cases[] = {
        {"no library", "procedure P; external 'P';\nbegin end.", false, "Invalid External"},
        {"a convention no one has",
         "procedure P; external 'P@libksdlltest.so fastcall';\nbegin end.", false,
         "Invalid Calling Convention"},
        {"a library in no folder searched",
         "procedure P; external 'ks_add@libks-nowhere.so';\nbegin Writeln('ran'); end.", true,
         "Cannot Import"},
        {"a routine the library lacks",
         "procedure P; external 'ks_nothing@libksdlltest.so';\nbegin Writeln('ran'); end.", true,
         "Cannot Import"},
    };
    for (const auto& c : cases) {
        const scripttest::RunResult r = run(c.source, folder);
        EXPECT_EQ(r.compiled, c.compiles) << c.name;
        EXPECT_FALSE(r.loaded) << c.name;
        EXPECT_TRUE(r.output.isEmpty()) << c.name;
        EXPECT_NE(r.error.find(c.error), std::string::npos) << c.name << ": " << r.error;
    }
}

} // namespace
