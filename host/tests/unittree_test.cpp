// The walk below the first folder finds, for each name, the file the
// platform's recursive listing would list first, on a tree with the awkward
// entries: names differing in letter case, a pipe and a folder of the unit's
// name, a link to a folder (not walked) and a link to a file (a file).
#include "codelib/filesearch.h"
#include "host/unittree.h"
#include "hosttesting.h"
#include "platform/rtl/textcase.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// What the listing of the whole tree gives first for the name.
QString firstListed(const QString& root, const QString& name) {
    QStringList all;
    codelib::GetFileList(root, QStringLiteral("*"), true, true, all);
    for (const QString& f : all)
        if (rtl::sameName(QFileInfo(f).fileName(), name) && QFileInfo(f).isFile()) return f;
    return {};
}

TEST(UnitTree, FindsWhatTheRecursiveListingListsFirst) {
    hosttest::ProgramFolder tree;
    const QString r = tree.path();
    for (const char* f :
         {"b/Options.ksu", "b/OPTIONS.KSU", "a/z/deep/options.ksu", "a/Options.ksf", "a/Other.ksu",
          "Options.ksu", "c/Tools.ksf", "d/x/y/Tools.ksu", "Kyrillic/Опции.ksu"})
        tree.write(QString::fromUtf8(f), "unit X; end.");
    QDir().mkpath(r + "a/Options.ksu"); // a folder is no unit
    ASSERT_EQ(mkfifo(QFile::encodeName(r + "c/Only.ksu").constData(), 0600), 0);
    hosttest::ProgramFolder outside; // reached only through a link
    outside.write(QStringLiteral("inside/Only.ksu"), "unit Only; end.");
    ASSERT_EQ(symlink(QFile::encodeName(outside.path() + "inside").constData(),
                      QFile::encodeName(r + "e").constData()),
              0);
    ASSERT_EQ(symlink(QFile::encodeName(r + "d/x/y/Tools.ksu").constData(),
                      QFile::encodeName(r + "a/Tools.ksu").constData()),
              0);

    struct Case {
        const char* name;
        QStringList names;
    };
    const Case cases[] = {
        {"sub-folders before a folder's own files", {"Options.ksu", "Options.ksf"}},
        {"any letter case", {"OPTIONS.ksu"}},
        {"a link to a file counts", {"tools.ksu", "Tools.ksf"}},
        {"only the second name exists", {"Tools.kss", "Tools.ksf"}},
        {"a pipe, and a file behind a link to a folder", {"Only.ksu"}},
        {"non-ASCII letters compare exactly", {"Опции.ksu", "опции.ksu"}},
        {"nothing", {"Missing.ksu", "Missing.ksf"}},
    };
    for (const Case& c : cases) {
        const QStringList got = host::FirstFilesBelow(r, c.names);
        ASSERT_EQ(got.size(), c.names.size()) << c.name;
        EXPECT_EQ(got[0].toStdString(), firstListed(r, c.names[0]).toStdString()) << c.name;
        // A later name counts only while the first is missing.
        for (qsizetype k = 1; k < c.names.size() && got[0].isEmpty(); ++k)
            EXPECT_EQ(got[k], firstListed(r, c.names[k])) << c.name;
    }
    EXPECT_EQ(host::FirstFilesBelow(r, {"Options.ksu"})[0].toStdString(),
              (r + "a/z/deep/options.ksu").toStdString());
    EXPECT_EQ(host::FirstFilesBelow(r, {"Only.ksu"})[0].toStdString(), "");
    EXPECT_EQ(host::FirstFilesBelow(r, {"Tools.ksu"})[0].toStdString(),
              (r + "a/Tools.ksu").toStdString());
    EXPECT_EQ(host::FirstFilesBelow(r, {"Опции.ksu", "опции.ksu"}),
              (QStringList{r + "Kyrillic/Опции.ksu", QString()}));
}

} // namespace
