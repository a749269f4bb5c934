#pragma once
// The shell's file operations (SHFileOperation) done by our own code: copy,
// move, delete and rename over lists of full paths, with wildcards in the
// last component of a source, the shell's questions asked through the
// message-box seam, and deletions "to the recycle bin" through the trash
// seam. The flags honoured are listed below; every other FOF_* bit is
// accepted and ignored (README.md lists them).
//
// The user's data is guarded where the shell's own rules would lose it:
// symbolic links are copied, moved and deleted as links (a walk never leaves
// the tree through one), nothing is copied or moved onto itself or into its
// own subtree, a file the trash refuses stays where it is (never deleted for
// good instead), and a failure stops the operation, leaving every source not
// yet reached untouched.

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <cstdint>

namespace win {

enum : unsigned {
    FO_MOVE = 1,
    FO_COPY = 2,
    FO_DELETE = 3,
    FO_RENAME = 4,
};

enum : std::uint32_t {
    // To holds one target name per source.
    FOF_MULTIDESTFILES = 0x1,
    FOF_CONFIRMMOUSE = 0x2,
    FOF_SILENT = 0x4,
    // A target name that exists is made free as "name (2).ext", "name (3).ext" ...
    FOF_RENAMEONCOLLISION = 0x8,
    // Every question is answered Yes.
    FOF_NOCONFIRMATION = 0x10,
    FOF_WANTMAPPINGHANDLE = 0x20,
    // Deletions go to the trash.
    FOF_ALLOWUNDO = 0x40,
    FOF_FILESONLY = 0x80,
    FOF_SIMPLEPROGRESS = 0x100,
    FOF_NOCONFIRMMKDIR = 0x200,
    FOF_NOERRORUI = 0x400,
    FOF_NOCOPYSECURITYATTRIBS = 0x800,
    FOF_NORECURSION = 0x1000,
    FOF_NO_CONNECTED_ELEMENTS = 0x2000,
    FOF_WANTNUKEWARNING = 0x4000,
    FOF_NORECURSEREPARSE = 0x8000,
};

struct FileOperation {
    unsigned operation = FO_COPY;
    QStringList from; // full paths; the last component of each may be a mask
    QStringList to;   // one folder or name, or one name per source (FOF_MULTIDESTFILES)
    std::uint32_t flags = 0;
    quintptr owner = 0; // the questions' owner window
    QString title;      // the progress title (no progress is shown)
};

// True when every item was done: a question answered No or Cancel, a failure
// (last error set) or a list that does not fit the operation gives false.
bool shellFileOperation(const FileOperation& op);

// The free name for path in its folder: path itself when nothing is there,
// else "name (2).ext", "name (3).ext" ... (a leading dot is no extension).
QString freeCollisionName(const QString& path);

} // namespace win
