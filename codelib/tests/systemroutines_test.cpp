/*
 * Tests the system path and environment helpers. The temporary folder comes from TMPDIR, and the
 * system folders are fixed under /usr/lib. Special folders come from XDG variables and are created
 * when asked for, and the store folder is created under XDG_DATA_HOME. Error texts, user and
 * computer names, environment lookups, command-line arguments and the module path are also
 * checked. ScopedEnv sets a variable for one test and afterwards puts back its old value or unsets
 * it.
 */
#include "codelib/product.h"
#include "codelib/systemroutines.h"

#include "platform/win/specialfolders.h"
#include "platform/win/tests/temptree.h"

#include <gtest/gtest.h>

using namespace codelib;
using testing_win::TempTree;

namespace {
// Remembers whether the variable was set and its old bytes. The destructor restores them, or
// unsets the variable if it was not set before. name_ is only a pointer, so the name must outlive
// the object; string literals do.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const QString& value)
        : name_(name), had_(qEnvironmentVariableIsSet(name)), old_(qgetenv(name)) {
        qputenv(name, QFile::encodeName(value));
    }
    ~ScopedEnv() { had_ ? (void)qputenv(name_, old_) : (void)qunsetenv(name_); }

private:
    const char* name_;
    bool had_;
    QByteArray old_;
};
} // namespace

TEST(SystemRoutines, FolderSlashes) {
    TempTree t;
    // TMPDIR is given with a trailing slash. true keeps one slash, and false strips it.
    ScopedEnv tmp("TMPDIR", t.root() + u'/');
    EXPECT_EQ(GetTempDir(true), t.root() + u'/');
    EXPECT_EQ(GetTempPath(false), t.root());
    EXPECT_EQ(GetWindowsDir(false), QStringLiteral("/usr/lib"));
    EXPECT_EQ(GetWindowsDirectory(true), QStringLiteral("/usr/lib/"));
    EXPECT_TRUE(GetSystemDir(true).endsWith(u'/'));
    EXPECT_FALSE(GetSystemDirectory(false).endsWith(u'/'));
}

TEST(SystemRoutines, SpecialFoldersAreCreatedAndFailuresStayEmpty) {
    TempTree t;
    ScopedEnv pics("XDG_PICTURES_DIR", t.path(QStringLiteral("Изображения")));
    // With true, the path is returned with a slash, and the folder named by XDG_PICTURES_DIR is
    // created. 0x7E gives an empty string whether or not the slash is asked for.
    EXPECT_EQ(GetSpecDir(win::CSIDL_MYPICTURES, true), t.path(QStringLiteral("Изображения/")));
    EXPECT_TRUE(QFileInfo(t.path(QStringLiteral("Изображения"))).isDir());
    EXPECT_EQ(GetSpecDir(0x7E, true), QString());
    EXPECT_EQ(GetSpecDir(0x7E, false), QString());
}

TEST(SystemRoutines, StorePathIsCreatedUnderTheDataHome) {
    TempTree t;
    ScopedEnv data("XDG_DATA_HOME", t.path(QStringLiteral("new-user/data")));
    // The store folder is created on first use under the data home and returned with a slash. A
    // second call returns the same path.
    QString store = GetStorePath();
    EXPECT_EQ(store, t.path(QStringLiteral("new-user/data/Kestrune/")));
    EXPECT_TRUE(QFileInfo(store).isDir());
    EXPECT_EQ(GetStorePath(), store);
}

TEST(SystemRoutines, NamesMessagesAndModules) {
    // The message for code 2 ends in CRLF, and -1 gives an empty string.
    EXPECT_EQ(SysErrorMessage(2), QStringLiteral("The system cannot find the file specified.\r\n"));
    EXPECT_TRUE(SysErrorMessage(-1).isEmpty());
    EXPECT_FALSE(GetComputerName().isEmpty());
    EXPECT_FALSE(GetUserName().isEmpty());
    qputenv("KS_CODELIB_VAR", "v");
    EXPECT_EQ(GetEnvironmentVariable(QStringLiteral("KS_CODELIB_VAR")), QStringLiteral("v"));
    EXPECT_EQ(GetEnvVar(QStringLiteral("KS_CODELIB_UNSET")), QString());
    // ParamStr(0) is the absolute path of the test binary, and an index past the arguments gives
    // an empty string.
    EXPECT_TRUE(ParamStr(0).endsWith(QStringLiteral("/codelib_tests")));
    EXPECT_TRUE(ParamStr(0).startsWith(u'/'));
    EXPECT_EQ(ParamStr(1000), QString());
    // The module folder ends with a separator, so appending the binary's name yields the module
    // file name. AppPath returns the same folder.
    EXPECT_EQ(GetModuleFilePath(nullptr) + QStringLiteral("codelib_tests"),
              GetModuleFileName(nullptr));
    EXPECT_EQ(AppPath(), GetModuleFilePath(nullptr));
}
