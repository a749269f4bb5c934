// Script and folder headers: which lines count, keys without regard to case,
// first line wins, defaults, pictures looked up beside the description, and
// the encodings a header file may come in.
#include "host/scriptinfo.h"
#include "host/scripttext.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// Temporary directory for one test: path() gives the directory with a trailing '/', path(rel) a
// file inside it, and the directory is deleted with the object.
class Folder {
public:
    QString path(const QString& rel = {}) const { return dir_.path() + u'/' + rel; }
    // Creates any missing parent folders, writes the bytes and returns the full path; the file is
    // closed when f goes out of scope.
    QString write(const QString& rel, const QByteArray& bytes) const {
        const QString full = path(rel);
        QDir().mkpath(full.left(full.lastIndexOf(u'/')));
        QFile f(full);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return full;
    }

private:
    QTemporaryDir dir_;
};

// Loads a script, a folder or a missing path into a fresh TScriptInfo, so no field carries over
// from another load.
host::TScriptInfo load(const QString& path) {
    host::TScriptInfo info;
    info.LoadFromFile(path);
    return info;
}

TEST(TScriptInfo, ScriptHeaderLines) {
    struct Case {
        const char* name;
        QByteArray text;
        QString id, caption, description, required;
        bool visible, compiled;
    };
    // Unset fields take the defaults: the caption Post from the file name Post.kss and the
    // required version 0.1.
    const Case cases[] = {
        {"header lines anywhere, trimmed",
         "program P;\r\n  // ID = my.post\r\n//Caption=Post to X\r\nbegin\r\n// Required = "
         "0.7\r\nend.",
         "my.post", "Post to X", "", "0.7", false, false},
        {"comment without '=' and code lines are no header", "// a comment\nx := 1; // ID = 2\n",
         "", "Post", "", "0.1", false, false},
        {"the value keeps further '='", "// Description = a = b\n", "", "Post", "a = b", "0.1",
         false, false},
        {"keys ignore case, the first line wins", "// id = 1\n// ID = 2\n// CAPTION = C\n", "1",
         "C", "", "0.1", false, false},
        {"only 1 makes visible and compiled", "// Visible = yes\n// Compiled = true\n", "", "Post",
         "", "0.1", false, false},
        {"visible and compiled", "// Visible=1\n// Compiled = 1\n", "", "Post", "", "0.1", true,
         true},
        {"empty caption and required take the defaults", "// Caption =\n// Required = \n", "",
         "Post", "", "0.1", false, false},
        {"CR alone ends lines", "// ID = a\r// Caption = b\r", "a", "b", "", "0.1", false, false},
    };
    // Each case gets its own folder so that no file from an earlier case is present.
    for (const Case& c : cases) {
        Folder f;
        const host::TScriptInfo info = load(f.write("Post.kss", c.text));
        EXPECT_FALSE(info.IsFolder) << c.name;
        EXPECT_EQ(info.ID, c.id) << c.name;
        EXPECT_EQ(info.Caption, c.caption) << c.name;
        EXPECT_EQ(info.Description, c.description) << c.name;
        EXPECT_EQ(info.Required, c.required) << c.name;
        EXPECT_EQ(info.Visible, c.visible) << c.name;
        EXPECT_EQ(info.Compiled, c.compiled) << c.name;
    }
}

TEST(TScriptInfo, Folders) {
    Folder f;
    // Without a description: the folder's name without what follows its
    // last dot, hidden, nothing else.
    QDir().mkpath(f.path("Radio 1.5"));
    host::TScriptInfo bare = load(f.path("Radio 1.5"));
    EXPECT_TRUE(bare.IsFolder);
    EXPECT_FALSE(bare.Visible);
    EXPECT_EQ(bare.Caption, QStringLiteral("Radio 1"));
    EXPECT_TRUE(bare.Required.isEmpty());
    EXPECT_TRUE(bare.ID.isEmpty());

    // With one: visible whatever it says, lines without "//", caption default.
    f.write("Music/descript.ion", "Description = Audio posts\nVisible = 0\n// Author = nobody\n");
    const host::TScriptInfo music = load(f.path("Music/"));
    EXPECT_TRUE(music.IsFolder);
    EXPECT_TRUE(music.Visible);
    EXPECT_EQ(music.Caption, QStringLiteral("Music"));
    EXPECT_EQ(music.Description, QStringLiteral("Audio posts"));
    EXPECT_EQ(music.Required, QStringLiteral("0.1"));
    EXPECT_TRUE(music.Author.isEmpty()); // "// Author" is the key "// Author"

    // A description without a caption: the name without what follows its dot.
    f.write("Radio 2.0/descript.ion", "Description = Radio\n");
    // The same dot rule as for a bare folder applies when the description has no caption; an
    // explicit caption keeps its dot.
    EXPECT_EQ(load(f.path("Radio 2.0")).Caption, QStringLiteral("Radio 2"));
    f.write("Radio 3.0/descript.ion", "Caption = Radio 3.0\n");
    EXPECT_EQ(load(f.path("Radio 3.0")).Caption, QStringLiteral("Radio 3.0"));
}

TEST(TScriptInfo, MissingScriptGetsOnlyItsCaption) {
    Folder f;
    // A missing script still gets a caption from its name without the extension, while Required
    // stays empty, not the 0.1 an existing script gets.
    const host::TScriptInfo info = load(f.path("Gone.kss"));
    EXPECT_FALSE(info.IsFolder);
    EXPECT_EQ(info.Caption, QStringLiteral("Gone"));
    EXPECT_TRUE(info.Required.isEmpty());
}

TEST(TScriptInfo, PicturesBesideTheDescriptionThenInTheScriptsSubFolder) {
    Folder f;
    f.write("Post/logo.png", "png");
    f.write("Post/icon.png", "png");
    f.write("icon.png", "png");
    const QString script = f.write("Post.kss", "// Logo = logo.png\n// Icon = icon.png\n");
    const host::TScriptInfo info = load(script);
    // icon.png exists both beside the script and in Post/, and the copy beside the script is
    // chosen; logo.png exists only in Post/, the sub-folder named after the script, and is found
    // there.
    EXPECT_EQ(info.Icon, f.path("icon.png")); // the script's folder comes first
    EXPECT_EQ(info.Logo, f.path("Post/logo.png"));

    const QString missing = f.write("Other.kss", "// Logo = none.png\n// Icon = Post\n");
    const host::TScriptInfo other = load(missing);
    EXPECT_TRUE(other.Logo.isEmpty());
    // Icon = Post names an existing folder, not a file, so no icon is set.
    EXPECT_TRUE(other.Icon.isEmpty()); // a folder is no picture

    // A folder's pictures are looked for in the folder itself only.
    f.write("Group/descript.ion", "Logo = logo.png\r\nIcon = sub.png\r\n");
    f.write("Group/Group/sub.png", "png");
    f.write("Group/logo.png", "png");
    // sub.png exists only in Group/Group, which is not searched for a folder, so Icon stays empty
    // while logo.png beside the description is found.
    const host::TScriptInfo group = load(f.path("Group"));
    EXPECT_EQ(group.Logo, f.path("Group/logo.png"));
    EXPECT_TRUE(group.Icon.isEmpty());
}

TEST(TScriptInfo, Encodings) {
    const QString caption = QStringLiteral("Пост на форум");
    const QByteArray line = "// Caption = ";
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    // Both UTF-16 buffers are built from the same text after their marks, low byte first for LE
    // and high byte first for BE.
    QByteArray utf16le("\xFF\xFE", 2), utf16be("\xFE\xFF", 2);
    const QString text = QString::fromLatin1(line) + caption;
    for (QChar ch : text) {
        const ushort u = ch.unicode();
        utf16le.append(char(u & 0xFF)).append(char(u >> 8));
        utf16be.append(char(u >> 8)).append(char(u & 0xFF));
    }
    const Case cases[] = {
        {"UTF-8 with a mark", "\xEF\xBB\xBF" + line + caption.toUtf8()},
        {"UTF-8 without a mark", line + caption.toUtf8()},
        {"UTF-16 LE", utf16le},
        {"UTF-16 BE", utf16be},
        {"cp1251", line + QByteArray("\xCF\xEE\xF1\xF2 \xED\xE0 \xF4\xEE\xF0\xF3\xEC")},
    };
    // Every encoding must give exactly the same caption, each read from a fresh folder.
    for (const Case& c : cases) {
        Folder f;
        EXPECT_EQ(load(f.write("S.kss", c.bytes)).Caption, caption) << c.name;
    }
}

TEST(ReadScriptText, RefusesWhatIsNoRegularFile) {
    Folder f;
    const QString fifo = f.path("pipe.kss");
    // mkfifo makes a named pipe with a script's name; readScriptText must refuse it, and its error
    // text names the file.
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const rtl::TextFileContent pipe = host::readScriptText(fifo);
    EXPECT_FALSE(pipe.ok);
    EXPECT_TRUE(pipe.error.contains(QStringLiteral("pipe.kss")));
    // The folder itself and /dev/zero are refused as well.
    EXPECT_FALSE(host::readScriptText(f.path()).ok);
    EXPECT_FALSE(host::readScriptText(QStringLiteral("/dev/zero")).ok);
    // A header in a pipe is no header: the script is described by its name.
    const host::TScriptInfo info = load(fifo);
    // The caption then falls back to the file name without its extension, as for a missing script.
    EXPECT_EQ(info.Caption, QStringLiteral("pipe"));
}

} // namespace
