/*
 * Tests that specialFolder maps folder codes to the XDG environment variables and user-dirs file,
 * creates a folder only when CSIDL_FLAG_CREATE is given, and that tempFolder and systemFolder
 * follow the environment and the system. ScopedEnv sets a variable for one test and puts it back
 * when it goes out of scope; TempTree gives each test a fresh folder for the paths it names.
 */
#include "platform/win/specialfolders.h"

#include "platform/win/tests/temptree.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace win;
using testing_win::TempTree;

namespace {
// Points one variable elsewhere for the length of a test.
class ScopedEnv {
public:
    // Records whether the variable was set and its old bytes before overwriting; the value is
    // encoded with QFile::encodeName so non-ASCII paths survive.
    ScopedEnv(const char* name, const QString& value)
        : name_(name), had_(qEnvironmentVariableIsSet(name)), old_(qgetenv(name)) {
        qputenv(name, QFile::encodeName(value));
    }
    // A variable that was unset is removed again rather than left set to an empty value.
    ~ScopedEnv() { had_ ? (void)qputenv(name_, old_) : (void)qunsetenv(name_); }

private:
    const char* name_;
    bool had_;
    QByteArray old_;
};
} // namespace

TEST(SpecialFolders, FoldersFollowTheEnvironment) {
    TempTree t;
    ScopedEnv data("XDG_DATA_HOME", t.path(QStringLiteral("data")));
    ScopedEnv music("XDG_MUSIC_DIR", t.path(QStringLiteral("Музыка")));
    ScopedEnv home("HOME", t.path(QStringLiteral("home")));
    ScopedEnv config("XDG_CONFIG_HOME", t.path(QStringLiteral("config")));
    // The comment line must be skipped, and $HOME in the value expands to the HOME set above,
    // giving home/Картинки.
    t.file(QStringLiteral("config/user-dirs.dirs"),
           "# comment\nXDG_PICTURES_DIR=\"$HOME/Картинки\"\n");
    // Both application-data codes resolve to the same data folder; Documents has no entry in
    // user-dirs.dirs, so it falls back to home/Documents.
    struct Case {
        int csidl;
        QString path;
    } cases[] = {
        {CSIDL_APPDATA, t.path(QStringLiteral("data"))},
        {CSIDL_LOCAL_APPDATA, t.path(QStringLiteral("data"))},
        {CSIDL_MYMUSIC, t.path(QStringLiteral("Музыка"))},
        {CSIDL_MYPICTURES, t.path(QStringLiteral("home/Картинки"))},
        {CSIDL_PERSONAL, t.path(QStringLiteral("home/Documents"))},
        {CSIDL_PROFILE, t.path(QStringLiteral("home"))},
    };
    for (const auto& c : cases)
        EXPECT_EQ(specialFolder(c.csidl, false), c.path) << c.csidl;
    // A code outside the table yields an empty path.
    EXPECT_TRUE(specialFolder(0x7F, false).isEmpty());
}

TEST(SpecialFolders, CreatedOnlyWhenAsked) {
    TempTree t;
    ScopedEnv data("XDG_DATA_HOME", t.path(QStringLiteral("deep/data")));
    QString p = specialFolder(CSIDL_APPDATA, false);
    // The path is returned without being made, and its parent deep does not exist either.
    EXPECT_FALSE(TempTree::exists(p));
    // Adding the flag gives the same path and makes the folder, missing parents included.
    EXPECT_EQ(specialFolder(CSIDL_APPDATA | CSIDL_FLAG_CREATE, false), p);
    EXPECT_TRUE(QFileInfo(p).isDir());
}

TEST(SpecialFolders, SystemFoldersAndTemp) {
    ScopedEnv tmp("TMPDIR", QStringLiteral("/var/tmp/"));
    // The trailing slash of TMPDIR is kept as given.
    EXPECT_EQ(tempFolder(), QStringLiteral("/var/tmp/"));
    EXPECT_TRUE(QFileInfo(systemFolder()).isDir());
    EXPECT_TRUE(QDir(systemFolder()).entryList({QStringLiteral("libc.so*")}, QDir::Files).size() >
                0);
}
