// The shell's file operations in temporary trees: several sources, masks,
// collisions (asked, renamed, replaced), copies onto themselves and into
// their own subtree, symbolic links kept as links, a failure midway, one
// name per source, renames, and deletions to the trash (a real freedesktop
// trash under a temporary data folder, and a trash that refuses).

#include "platform/win/lasterror.h"
#include "platform/win/messagebox.h"
#include "platform/win/messageboxresponder.h"
#include "platform/win/shellfileop.h"
#include "platform/win/trash.h"
#include "temptree.h"

#include <QDir>
#include <QFileInfo>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

using testing_win::TempTree;

// Installs a MessageBoxResponder in place of the message box service for each test, so questions
// are recorded and answered from a queue; TearDown restores the previous service.
class ShellFileOp : public ::testing::Test {
protected:
    void SetUp() override {
        auto r = std::make_unique<win::MessageBoxResponder>();
        boxes = r.get();
        previous = win::setMessageBoxService(std::move(r));
    }
    void TearDown() override { win::setMessageBoxService(std::move(previous)); }

    QStringList paths(std::initializer_list<const char*> rel) const {
        QStringList out;
        for (const char* r : rel)
            out << tree.path(QString::fromUtf8(r));
        return out;
    }
    // Reports the entry itself rather than its target, because QFileInfo::isSymLink looks at the
    // link.
    static bool isLink(const QString& p) { return QFileInfo(p).isSymLink(); }

    TempTree tree;
    win::MessageBoxResponder* boxes = nullptr;
    std::unique_ptr<win::MessageBoxService> previous;
};

// One row of the table. layout builds the starting tree, and from and to are relative to the tree,
// with an empty to name meaning the tree's root. answers are queued for the questions, result is
// the expected return value, and questions is how many message boxes must have been asked.
struct Case {
    const char* what;
    std::function<void(const TempTree&)> layout;
    unsigned operation;
    std::initializer_list<const char*> from;
    std::initializer_list<const char*> to;
    std::uint32_t flags;
    std::initializer_list<int> answers;
    bool result;
    // "path=content" must be a file with that content; "path/" a folder;
    // "!path" must not exist.
    std::initializer_list<const char*> expect;
    int questions;
};

// Creates each relative path with its content; TempTree creates the missing parent folders, as the
// nested rows rely on.
void files(const TempTree& t, std::initializer_list<std::pair<const char*, const char*>> list) {
    for (const auto& [rel, content] : list)
        t.file(QString::fromUtf8(rel), content);
}

// The rows run in order, each in a fresh tree; the flags in each row decide whether a collision is
// asked about, renamed or replaced.
const Case kCases[] = {
    {"two sources into a folder",
     [](const TempTree& t) {
         files(t, {{"a.txt", "A"}, {"b.txt", "B"}});
         t.dir("dst");
     },
     win::FO_COPY,
     {"a.txt", "b.txt"},
     {"dst"},
     0,
     {},
     true,
     {"dst/a.txt=A", "dst/b.txt=B", "a.txt=A", "b.txt=B"},
     0},
    {"a mask copies what it matches",
     [](const TempTree& t) {
         // The mask matches without regard to case, so c.TXT is copied with a.txt while b.log
         // stays out, and the destination folder dst is created.
         files(t, {{"src/a.txt", "A"}, {"src/b.log", "B"}, {"src/c.TXT", "C"}});
     },
     win::FO_COPY,
     {"src/*.txt"},
     {"dst"},
     0,
     {},
     true,
     {"dst/a.txt=A", "dst/c.TXT=C", "!dst/b.log"},
     0},
    {"files only leaves folders out of a mask",
     [](const TempTree& t) {
         // With FOF_FILESONLY the mask takes only files, so the folder src/sub is not copied.
         files(t, {{"src/a.txt", "A"}, {"src/sub/x", "X"}});
     },
     win::FO_COPY,
     {"src/*"},
     {"dst"},
     win::FOF_FILESONLY,
     {},
     true,
     {"dst/a.txt=A", "!dst/sub"},
     0},
    {"a collision is renamed",
     [](const TempTree& t) {
         // With FOF_RENAMEONCOLLISION the existing file keeps its name and the copy gets " (2)"
         // before the extension.
         files(t, {{"a.txt", "new"}, {"dst/a.txt", "old"}});
     },
     win::FO_COPY,
     {"a.txt"},
     {"dst"},
     win::FOF_RENAMEONCOLLISION,
     {},
     true,
     {"dst/a.txt=old", "dst/a (2).txt=new"},
     0},
    {"the next free number is taken",
     [](const TempTree& t) {
         // a.txt and a (2).txt are both taken, so the copy goes to a (3).txt, the first free
         // number.
         files(t, {{"a.txt", "new"}, {"dst/a.txt", "1"}, {"dst/a (2).txt", "2"}});
     },
     win::FO_COPY,
     {"a.txt"},
     {"dst"},
     win::FOF_RENAMEONCOLLISION,
     {},
     true,
     {"dst/a.txt=1", "dst/a (2).txt=2", "dst/a (3).txt=new"},
     0},
    {"a collision asked, Yes replaces",
     [](const TempTree& t) {
         // Without flags a collision is asked about once, and the queued IDYES replaces the old
         // content.
         files(t, {{"a.txt", "new"}, {"dst/a.txt", "old"}});
     },
     win::FO_COPY,
     {"a.txt"},
     {"dst"},
     0,
     {win::IDYES},
     true,
     {"dst/a.txt=new"},
     1},
    {"No keeps the file, the rest is done, the result is False",
     [](const TempTree& t) {
         // IDNO keeps the old a.txt but b.txt is still copied; the skipped file makes the whole
         // result false.
         files(t, {{"a.txt", "new"}, {"b.txt", "B"}, {"dst/a.txt", "old"}});
     },
     win::FO_COPY,
     {"a.txt", "b.txt"},
     {"dst"},
     0,
     {win::IDNO},
     false,
     {"dst/a.txt=old", "dst/b.txt=B"},
     1},
    {"Cancel stops before the next source",
     [](const TempTree& t) {
         // IDCANCEL stops the whole operation, so b.txt, which comes after, is never copied.
         files(t, {{"a.txt", "new"}, {"b.txt", "B"}, {"dst/a.txt", "old"}});
     },
     win::FO_COPY,
     {"a.txt", "b.txt"},
     {"dst"},
     0,
     {win::IDCANCEL},
     false,
     {"dst/a.txt=old", "!dst/b.txt"},
     1},
    {"no confirmation replaces without a question",
     [](const TempTree& t) {
         // FOF_NOCONFIRMATION replaces without a question, and being a move, the source goes.
         files(t, {{"a.txt", "new"}, {"dst/a.txt", "old"}});
     },
     win::FO_MOVE,
     {"a.txt"},
     {"dst"},
     win::FOF_NOCONFIRMATION,
     {},
     true,
     {"dst/a.txt=new", "!a.txt"},
     0},
    {"a copy onto itself is refused",
     [](const TempTree& t) {
         // An empty destination means the tree's root, the folder a.txt is already in, so the copy
         // would land on the file itself and is refused even without confirmation.
         files(t, {{"a.txt", "A"}});
     },
     win::FO_COPY,
     {"a.txt"},
     {""},
     win::FOF_NOCONFIRMATION,
     {},
     false,
     {"a.txt=A", "!a (2).txt"},
     0},
    {"a copy onto itself with renaming makes a second one",
     [](const TempTree& t) {
         // With renaming, a copy onto itself becomes a (2).txt with the same content.
         files(t, {{"a.txt", "A"}});
     },
     win::FO_COPY,
     {"a.txt"},
     {""},
     win::FOF_RENAMEONCOLLISION,
     {},
     true,
     {"a.txt=A", "a (2).txt=A"},
     0},
    {"a move onto itself is refused even with renaming",
     [](const TempTree& t) {
         // A move has nothing to gain from a second name, so it is refused even with
         // FOF_RENAMEONCOLLISION.
         files(t, {{"a.txt", "A"}});
     },
     win::FO_MOVE,
     {"a.txt"},
     {""},
     win::FOF_RENAMEONCOLLISION,
     {},
     false,
     {"a.txt=A", "!a (2).txt"},
     0},
    {"a folder is not copied into its own subtree",
     [](const TempTree& t) {
         // Copying d into d/sub would copy into its own subtree, so it is refused and d/sub/d
         // never appears.
         files(t, {{"d/sub/x", "X"}});
     },
     win::FO_COPY,
     {"d"},
     {"d/sub"},
     win::FOF_NOCONFIRMATION,
     {},
     false,
     {"d/sub/x=X", "!d/sub/d"},
     0},
    {"nor through a link that leads back into it",
     [](const TempTree& t) {
         files(t, {{"d/x", "X"}});
         // The destination "back" is a link to d, so the refusal must look at where the link
         // leads, not only at its name.
         t.link("back", t.path("d"));
     },
     win::FO_COPY,
     {"d"},
     {"back"},
     win::FOF_NOCONFIRMATION,
     {},
     false,
     {"d/x=X", "!d/d"},
     0},
    {"a failure midway leaves the sources after it untouched",
     [](const TempTree& t) {
         files(t, {{"a.txt", "A"}, {"b.txt", "B"}, {"c.txt", "C"}});
         // A folder named b.txt in dst blocks the move of b.txt. a.txt has already moved, b.txt
         // stays, and c.txt is never tried.
         t.dir("dst/b.txt");
     },
     win::FO_MOVE,
     {"a.txt", "b.txt", "c.txt"},
     {"dst"},
     win::FOF_NOCONFIRMATION,
     {},
     false,
     {"dst/a.txt=A", "!a.txt", "b.txt=B", "dst/b.txt/", "c.txt=C", "!dst/c.txt"},
     0},
    {"a missing source fails before anything is done",
     [](const TempTree& t) {
         // Every source is checked before any work, so the missing middle source leaves a.txt and
         // c.txt where they were.
         files(t, {{"a.txt", "A"}, {"c.txt", "C"}});
         t.dir("dst");
     },
     win::FO_MOVE,
     {"a.txt", "missing.txt", "c.txt"},
     {"dst"},
     0,
     {},
     false,
     {"a.txt=A", "!dst/a.txt", "c.txt=C"},
     0},
    {"one name per source",
     [](const TempTree& t) {
         // FOF_MULTIDESTFILES pairs each source with its own target name; the folders x and y are
         // created for them.
         files(t, {{"a.txt", "A"}, {"b.txt", "B"}});
     },
     win::FO_COPY,
     {"a.txt", "b.txt"},
     {"x/one.txt", "y/two.txt"},
     win::FOF_MULTIDESTFILES,
     {},
     true,
     {"x/one.txt=A", "y/two.txt=B"},
     0},
    {"one name per source needs as many names",
     [](const TempTree& t) {
         // Two sources with one target name are refused before anything is created, not even the
         // folder x.
         files(t, {{"a.txt", "A"}, {"b.txt", "B"}});
     },
     win::FO_COPY,
     {"a.txt", "b.txt"},
     {"x/one.txt"},
     win::FOF_MULTIDESTFILES,
     {},
     false,
     {"!x/one.txt", "!x"},
     0},
    {"a single source to a new name",
     [](const TempTree& t) {
         // A single source to a path that does not exist takes that path as the new file name and
         // creates the folder new.
         files(t, {{"a.txt", "A"}});
     },
     win::FO_COPY,
     {"a.txt"},
     {"new/b.txt"},
     0,
     {},
     true,
     {"new/b.txt=A", "a.txt=A"},
     0},
    {"several sources to a new folder",
     [](const TempTree& t) {
         // Several sources to a path that does not exist make it a folder that receives them under
         // their own names.
         files(t, {{"a.txt", "A"}, {"b.txt", "B"}});
     },
     win::FO_COPY,
     {"a.txt", "b.txt"},
     {"made"},
     0,
     {},
     true,
     {"made/a.txt=A", "made/b.txt=B"},
     0},
    {"a folder moves whole",
     [](const TempTree& t) {
         // A moved folder keeps its whole subtree under its name in the destination, and the
         // source is gone.
         files(t, {{"d/x", "X"}, {"d/s/y", "Y"}});
         t.dir("dst");
     },
     win::FO_MOVE,
     {"d"},
     {"dst"},
     0,
     {},
     true,
     {"dst/d/x=X", "dst/d/s/y=Y", "!d"},
     0},
    {"a folder merges into one of its name once asked",
     [](const TempTree& t) {
         // Merging into an existing folder d asks one question for the collision; after IDYES, x
         // is replaced, s/y is added, keep stays, and the copied source stays.
         files(t, {{"d/x", "new"}, {"d/s/y", "Y"}, {"dst/d/x", "old"}, {"dst/d/keep", "K"}});
     },
     win::FO_COPY,
     {"d"},
     {"dst"},
     0,
     {win::IDYES},
     true,
     {"dst/d/x=new", "dst/d/s/y=Y", "dst/d/keep=K", "d/x=new"},
     1},
    {"a moved folder merges and its source goes",
     [](const TempTree& t) {
         // A merging move keeps files found only in the destination, such as s/z, and removes the
         // source d.
         files(t, {{"d/x", "new"}, {"d/s/y", "Y"}, {"dst/d/x", "old"}, {"dst/d/s/z", "Z"}});
     },
     win::FO_MOVE,
     {"d"},
     {"dst"},
     win::FOF_NOCONFIRMATION,
     {},
     true,
     {"dst/d/x=new", "dst/d/s/y=Y", "dst/d/s/z=Z", "!d"},
     0},
    {"rename",
     [](const TempTree& t) {
         files(t, {{"a.txt", "A"}});
     },
     win::FO_RENAME,
     {"a.txt"},
     {"b.txt"},
     0,
     {},
     true,
     {"b.txt=A", "!a.txt"},
     0},
    {"rename onto an existing name fails",
     [](const TempTree& t) {
         // A rename onto an existing name fails and touches neither file; no question is asked
         // even without confirmation.
         files(t, {{"a.txt", "A"}, {"b.txt", "B"}});
     },
     win::FO_RENAME,
     {"a.txt"},
     {"b.txt"},
     win::FOF_NOCONFIRMATION,
     {},
     false,
     {"a.txt=A", "b.txt=B"},
     0},
    {"rename onto an existing name with renaming",
     [](const TempTree& t) {
         // With FOF_RENAMEONCOLLISION, a rename onto b.txt lands on b (2).txt instead.
         files(t, {{"a.txt", "A"}, {"b.txt", "B"}});
     },
     win::FO_RENAME,
     {"a.txt"},
     {"b.txt"},
     win::FOF_RENAMEONCOLLISION,
     {},
     true,
     {"b (2).txt=A", "b.txt=B", "!a.txt"},
     0},
    {"a rename takes no mask",
     [](const TempTree& t) {
         // A mask in a rename is refused, so no file becomes c.txt.
         files(t, {{"a.txt", "A"}, {"b.txt", "B"}});
     },
     win::FO_RENAME,
     {"*.txt"},
     {"c.txt"},
     0,
     {},
     false,
     {"a.txt=A", "b.txt=B", "!c.txt"},
     0},
    {"delete asks, Yes deletes a folder whole",
     [](const TempTree& t) {
         // A delete asks once, and IDYES removes the folder with its whole subtree.
         files(t, {{"d/x", "X"}, {"d/s/y", "Y"}});
     },
     win::FO_DELETE,
     {"d"},
     {},
     0,
     {win::IDYES},
     true,
     {"!d"},
     1},
    {"delete answered No deletes nothing",
     [](const TempTree& t) {
         // One question covers both files; IDNO deletes neither and the result is false.
         files(t, {{"a.txt", "A"}, {"b.txt", "B"}});
     },
     win::FO_DELETE,
     {"a.txt", "b.txt"},
     {},
     0,
     {win::IDNO},
     false,
     {"a.txt=A", "b.txt=B"},
     1},
    {"a read-only file stops a delete midway",
     [](const TempTree& t) {
         files(t, {{"a.txt", "A"}, {"c.txt", "C"}});
         // The delete goes in source order: a.txt goes, the read-only b.txt stops it, and c.txt is
         // never tried.
         t.readOnlyFile("b.txt", "B");
     },
     win::FO_DELETE,
     {"a.txt", "b.txt", "c.txt"},
     {},
     win::FOF_NOCONFIRMATION,
     {},
     false,
     {"!a.txt", "b.txt=B", "c.txt=C"},
     0},
};

// Checks one spec in the tree and fills in why on failure. "!path" passes when nothing exists
// there, "path/" when a folder exists, and otherwise the text before the first "=" is the path and
// the rest the content. For example, "dst/a (2).txt=new" needs that file to read "new".
bool check(const TempTree& t, const char* spec, std::string& why) {
    QString s = QString::fromUtf8(spec);
    if (s.startsWith(u'!')) {
        if (!TempTree::exists(t.path(s.mid(1)))) return true;
        why = "exists: " + s.mid(1).toStdString();
        return false;
    }
    if (s.endsWith(u'/')) {
        if (QFileInfo(t.path(s)).isDir()) return true;
        why = "no folder: " + s.toStdString();
        return false;
    }
    const qsizetype eq = s.indexOf(u'=');
    const QString p = t.path(s.left(eq));
    const QByteArray want = s.mid(eq + 1).toUtf8();
    if (QFileInfo(p).isFile() && TempTree::read(p) == want) return true;
    // The message shows the content actually found, so a wrong copy can be told apart from a
    // missing one.
    why = "not " + s.toStdString() + " but \"" + TempTree::read(p).toStdString() + "\"";
    return false;
}

// Runs each row in a fresh tree with its own responder, holding just that row's queued answers, in
// place of the fixture's; the fixture's responder is put back after each row.
TEST_F(ShellFileOp, TheTable) {
    for (const Case& c : kCases) {
        TempTree t;
        c.layout(t);
        auto r = std::make_unique<win::MessageBoxResponder>();
        win::MessageBoxResponder* answers = r.get();
        for (int a : c.answers)
            answers->queueAnswer(a);
        auto kept = win::setMessageBoxService(std::move(r));
        win::FileOperation op;
        op.operation = c.operation;
        for (const char* f : c.from)
            op.from << t.path(QString::fromUtf8(f));
        for (const char* f : c.to)
            op.to << (*f ? t.path(QString::fromUtf8(f)) : t.root());
        op.flags = c.flags;
        EXPECT_EQ(win::shellFileOperation(op), c.result) << c.what;
        for (const char* e : c.expect) {
            std::string why;
            EXPECT_TRUE(check(t, e, why)) << c.what << ": " << why;
        }
        // The count of recorded questions must match the row, so a flag that should suppress a
        // question is checked too.
        EXPECT_EQ(static_cast<int>(answers->requests().size()), c.questions) << c.what;
        win::setMessageBoxService(std::move(kept));
    }
}

// Copies, moves and deletes a tree that holds links to a file and a folder outside it; links must
// be copied as links with the same target and must never be followed.
TEST_F(ShellFileOp, LinksStayLinksAndAreNeverFollowedOutOfTheTree) {
    tree.file("outside/secret", "S");
    tree.file("d/x", "X");
    tree.link("d/out", tree.path("outside"));
    tree.link("d/file", tree.path("outside/secret"));
    tree.dir("copy");
    win::FileOperation op;
    op.operation = win::FO_COPY;
    op.from << tree.path("d");
    op.to << tree.path("copy");
    ASSERT_TRUE(win::shellFileOperation(op));
    EXPECT_TRUE(isLink(tree.path("copy/d/out")));
    EXPECT_TRUE(isLink(tree.path("copy/d/file")));
    EXPECT_EQ(QFileInfo(tree.path("copy/d/out")).symLinkTarget(), tree.path("outside"));
    // This fails only if the secret shows up under copy/d/out while out is not a link, which would
    // mean the outside folder was copied as real content.
    EXPECT_FALSE(TempTree::exists(tree.path("copy/d/out/secret")) &&
                 !isLink(tree.path("copy/d/out")));

    op.operation = win::FO_MOVE;
    op.from = QStringList{tree.path("copy/d")};
    // moved does not exist yet, so copy/d is moved to that name and its link lands at moved/out.
    op.to = QStringList{tree.path("moved")};
    ASSERT_TRUE(win::shellFileOperation(op));
    EXPECT_TRUE(isLink(tree.path("moved/out")));

    // Deleting the tree deletes the links, never what they point at.
    op.operation = win::FO_DELETE;
    op.from = QStringList{tree.path("moved"), tree.path("d")};
    op.to.clear();
    // FOF_NOCONFIRMATION keeps the delete from asking, since the fixture's responder has no
    // answers queued.
    op.flags = win::FOF_NOCONFIRMATION;
    ASSERT_TRUE(win::shellFileOperation(op));
    EXPECT_FALSE(TempTree::exists(tree.path("moved")));
    EXPECT_FALSE(TempTree::exists(tree.path("d")));
    EXPECT_EQ(TempTree::read(tree.path("outside/secret")), "S");
}

// Records the texts of three questions, all answered IDNO: a collision on copy, the delete of one
// item, and a move of two items to the trash. It also checks that the owner given in the operation
// reaches the message box.
TEST_F(ShellFileOp, TheQuestionsAreRussianAndOwned) {
    tree.file("a.txt", "new");
    tree.file("dst/a.txt", "old");
    tree.file("one", "1");
    tree.file("two", "2");
    win::FileOperation op;
    op.operation = win::FO_COPY;
    op.from << tree.path("a.txt");
    op.to << tree.path("dst");
    op.owner = 77;
    boxes->queueAnswer(win::IDNO);
    EXPECT_FALSE(win::shellFileOperation(op));
    op.operation = win::FO_DELETE;
    op.from = QStringList{tree.path("one")};
    op.to.clear();
    boxes->queueAnswer(win::IDNO);
    EXPECT_FALSE(win::shellFileOperation(op));
    op.from << tree.path("two");
    op.flags = win::FOF_ALLOWUNDO;
    boxes->queueAnswer(win::IDNO);
    EXPECT_FALSE(win::shellFileOperation(op));
    const auto& asked = boxes->requests();
    ASSERT_EQ(asked.size(), 3u);
    // The collision question names the existing file by its full path and offers Yes, No and
    // Cancel.
    EXPECT_EQ(
        asked[0].text,
        QStringLiteral("Файл \"%1\" уже существует.\n\nЗаменить его?").arg(tree.path("dst/a.txt")));
    EXPECT_EQ(asked[0].owner, 77u);
    EXPECT_EQ(asked[0].flags & win::MB_TYPEMASK, win::MB_YESNOCANCEL);
    // A delete of one item names it by its file name only; with FOF_ALLOWUNDO and two items, the
    // question speaks of moving them to the trash and gives their count.
    EXPECT_EQ(asked[1].text, QStringLiteral("Вы действительно хотите удалить \"one\"?"));
    EXPECT_EQ(asked[2].text,
              QStringLiteral("Вы действительно хотите переместить эти объекты (2) в корзину?"));
    // The answer No left the file in place.
    EXPECT_TRUE(TempTree::exists(tree.path("one")));
}

TEST_F(ShellFileOp, AllowUndoDeletesGoToTheFreedesktopTrash) {
    // The trash and the home on the tree's volume, as a user's are on theirs.
    const QByteArray oldHome = qgetenv("HOME"), oldData = qgetenv("XDG_DATA_HOME");
    qputenv("HOME", QFile::encodeName(tree.dir("home")));
    qputenv("XDG_DATA_HOME", QFile::encodeName(tree.dir("home/.local/share")));
    tree.file("a.txt", "A");
    tree.file("d/x", "X");
    win::FileOperation op;
    op.operation = win::FO_DELETE;
    op.from << tree.path("a.txt") << tree.path("d");
    op.flags = win::FOF_ALLOWUNDO | win::FOF_NOCONFIRMATION;
    EXPECT_TRUE(win::shellFileOperation(op));
    const QString trash = tree.path("home/.local/share/Trash");
    EXPECT_FALSE(TempTree::exists(tree.path("a.txt")));
    EXPECT_EQ(TempTree::read(trash + "/files/a.txt"), "A");
    EXPECT_EQ(TempTree::read(trash + "/files/d/x"), "X");
    EXPECT_TRUE(QFileInfo(trash + "/info/a.txt.trashinfo").isFile());
    qputenv("HOME", oldHome);
    qputenv("XDG_DATA_HOME", oldData);
}

// Installs a TrashDouble that refuses. The delete fails with ERROR_ACCESS_DENIED at the first
// file, so only a.txt is offered to the trash, and both files stay.
TEST_F(ShellFileOp, WhereNoTrashTakesTheFileItStays) {
    auto refusing = std::make_unique<win::TrashDouble>();
    win::TrashDouble* trash = refusing.get();
    auto kept = win::setTrashService(std::move(refusing));
    tree.file("a.txt", "A");
    tree.file("b.txt", "B");
    win::FileOperation op;
    op.operation = win::FO_DELETE;
    op.from << tree.path("a.txt") << tree.path("b.txt");
    op.flags = win::FOF_ALLOWUNDO | win::FOF_NOCONFIRMATION;
    EXPECT_FALSE(win::shellFileOperation(op));
    EXPECT_EQ(win::lastError(), win::ERROR_ACCESS_DENIED);
    EXPECT_EQ(TempTree::read(tree.path("a.txt")), "A");
    EXPECT_EQ(TempTree::read(tree.path("b.txt")), "B");
    EXPECT_EQ(trash->asked, QStringList{tree.path("a.txt")});
    win::setTrashService(std::move(kept));
}

// A free name is returned unchanged. Otherwise " (2)" goes before the last extension only, so
// arch.tar.gz gives arch.tar (2).gz, while a leading dot does not count as an extension and a
// folder name gets the number at its end.
TEST(FreeCollisionName, Names) {
    TempTree t;
    t.file("a.txt");
    t.file("noext");
    t.file(".hidden");
    t.file("arch.tar.gz");
    t.dir("folder");
    struct {
        const char* name;
        const char* free;
    } const cases[] = {
        {"missing.txt", "missing.txt"},
        {"a.txt", "a (2).txt"},
        {"noext", "noext (2)"},
        {".hidden", ".hidden (2)"},
        {"arch.tar.gz", "arch.tar (2).gz"},
        {"folder", "folder (2)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(win::freeCollisionName(t.path(c.name)), t.path(c.free)) << c.name;
}

} // namespace
