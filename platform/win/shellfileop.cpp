/*
 * Runs a shell file operation through one Runner. collect expands masks and pairs each existing
 * source with its target. run then either confirms once and deletes or trashes every item, or
 * handles the items one by one through rename or transfer. transfer asks about collisions and
 * chooses a merge, a replacement or a plain copy or move. The first failing item stops the run
 * with its code in the last error. A No answer leaves that item out, and a Cancel stops after the
 * current item; both end in ERROR_CANCELLED.
 */
#include "platform/win/shellfileop.h"

#include "platform/win/fileio.h"
#include "platform/win/findfiles.h"
#include "platform/win/lasterror.h"
#include "platform/win/messagebox.h"
#include "platform/win/paths.h"
#include "platform/win/trash.h"
#include "platform/win/wildcard.h"

#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace win {

namespace {

enum class Kind { Missing, File, Folder, Link };

// lstat does not follow links, so any link, to a folder or dangling, is Link. Anything that is
// neither a link nor a folder is File, and out is filled only when the item exists.
Kind kindOf(const QString& path, struct stat* out = nullptr) {
    struct stat st;
    if (::lstat(encodePath(path).constData(), &st) != 0) return Kind::Missing;
    if (out) *out = st;
    if (S_ISLNK(st.st_mode)) return Kind::Link;
    return S_ISDIR(st.st_mode) ? Kind::Folder : Kind::File;
}

// Compares device and inode, catching two names for one item such as a hard link or another
// spelling. Links are compared as themselves, not their targets.
bool sameItem(const QString& a, const QString& b) {
    struct stat sa, sb;
    if (kindOf(a, &sa) == Kind::Missing || kindOf(b, &sb) == Kind::Missing) return false;
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

QString parentOf(const QString& path) {
    const qsizetype slash = path.lastIndexOf(u'/');
    // A path with no slash, or only a leading one, has "/" as its parent; for example "/a" gives
    // "/".
    return slash <= 0 ? QStringLiteral("/") : path.left(slash);
}

QString nameOf(const QString& path) {
    return path.mid(path.lastIndexOf(u'/') + 1);
}

QString joined(const QString& folder, const QString& name) {
    return folder.endsWith(u'/') ? folder + name : folder + u'/' + name;
}

// True when the path target lies strictly inside the folder source, also
// when a link on the way to target leads back into it (a copy into its own
// subtree would never end).
bool insideOf(const QString& target, const QString& source) {
    // The textual test catches /x/y inside /x. The rest resolves links by canonicalising the
    // nearest existing ancestor of target and comparing it with the source's canonical path.
    if (target.startsWith(source + u'/')) return true;
    QString real = QFileInfo(source).canonicalFilePath();
    QString at = parentOf(target);
    // The target and its new parents may not exist yet, so the climb stops at the first existing
    // ancestor or at "/".
    while (kindOf(at) == Kind::Missing && at != u'/')
        at = parentOf(at);
    const QString realAt = QFileInfo(at).canonicalFilePath();
    return !real.isEmpty() && !realAt.isEmpty() &&
           (realAt == real || realAt.startsWith(real + u'/'));
}

QString clean(const QString& path) {
    return excludeDelimiter(toPosix(path));
}

// One item of the operation: a source that exists and the name it goes to.
struct Item {
    QString source;
    QString target;
};

class Runner {
public:
    explicit Runner(const FileOperation& op) : op_(op) {}

    bool run();

private:
    bool collect(std::vector<Item>& items);
    bool expand(const QString& source, QStringList& out);
    int ask(const QString& text, const QString& caption, std::uint32_t buttons);
    bool confirmDelete(const std::vector<Item>& items);

    bool transfer(const Item& item, bool move);
    bool copyTree(const QString& from, const QString& to, bool merge);
    bool moveTree(const QString& from, const QString& to, bool merge);
    bool copyLink(const QString& from, const QString& to);
    bool removeTree(const QString& path);
    bool remove(const QString& path);
    bool rename(const Item& item);

    bool fail(std::uint32_t code) {
        setLastError(code);
        return false;
    }

    const FileOperation& op_;
    bool declined_ = false;  // a question was answered No: the item was left out
    bool cancelled_ = false; // a question was answered Cancel: nothing more is done
};

int Runner::ask(const QString& text, const QString& caption, std::uint32_t buttons) {
    // With FOF_NOCONFIRMATION every question is answered Yes without showing anything, so
    // collisions are replaced or merged.
    if (op_.flags & FOF_NOCONFIRMATION) return IDYES;
    MessageBoxRequest r;
    r.text = text;
    r.caption = caption;
    r.flags = buttons | MB_ICONQUESTION;
    r.owner = op_.owner;
    return messageBoxService().show(r);
}

bool Runner::expand(const QString& source, QStringList& out) {
    const QString name = nameOf(source);
    if (!hasWildcards(name)) {
        if (kindOf(source) == Kind::Missing) return fail(ERROR_FILE_NOT_FOUND);
        out << source;
        return true;
    }
    if (hasWildcards(parentOf(source))) return fail(ERROR_INVALID_NAME);
    std::vector<FindEntry> entries;
    // A mask matching nothing is not an error and adds no items; any other search failure stops
    // the operation.
    if (!findFiles(source, entries)) return lastError() == ERROR_FILE_NOT_FOUND;
    for (const FindEntry& e : entries) {
        // FOF_FILESONLY skips folders matched by a mask but keeps links to folders.
        if ((op_.flags & FOF_FILESONLY) && e.isDirectory() && !e.isLink()) continue;
        out << joined(parentOf(source), e.name);
    }
    return true;
}

bool Runner::collect(std::vector<Item>& items) {
    const bool needsTarget = op_.operation != FO_DELETE;
    const bool paired = op_.operation == FO_RENAME || (op_.flags & FOF_MULTIDESTFILES);
    if (needsTarget && op_.to.isEmpty()) return fail(ERROR_INVALID_PARAMETER);
    if (needsTarget && paired && op_.to.size() != op_.from.size())
        return fail(ERROR_INVALID_PARAMETER);

    bool anyMask = false;
    for (const QString& f : op_.from)
        anyMask = anyMask || hasWildcards(nameOf(clean(f)));
    // Copying /a/x.txt alone to /b/y.txt, which is no folder, gives target /b/y.txt. Copying
    // /a/x.txt and /a/z.txt to /b gives /b/x.txt and /b/z.txt.
    const QString folder = needsTarget && !paired ? clean(op_.to.first()) : QString();
    // One folder as the target: it exists, or it is made for several sources.
    // A single plain source to a name that is not a folder goes to that name.
    // (A link to a folder is that folder here, as it is to a user who drops files on it.)
    const bool intoFolder =
        needsTarget && !paired && (QFileInfo(folder).isDir() || op_.from.size() > 1 || anyMask);

    for (qsizetype i = 0; i < op_.from.size(); ++i) {
        const QString source = clean(op_.from[i]);
        if (source.isEmpty()) return fail(ERROR_INVALID_PARAMETER);
        QStringList sources;
        if (!expand(source, sources)) return false;
        // A rename must name exactly one item, so a mask that matches several items, or none, is
        // refused.
        if (op_.operation == FO_RENAME && sources.size() != 1) return fail(ERROR_INVALID_PARAMETER);
        for (const QString& s : sources) {
            Item item{s, QString()};
            if (!needsTarget) {
            } else if (paired) {
                const QString t = clean(op_.to[i]);
                // A mask paired with a name puts what it matches into that folder.
                item.target = hasWildcards(nameOf(source)) ? joined(t, nameOf(s)) : t;
            } else {
                item.target = intoFolder ? joined(folder, nameOf(s)) : folder;
            }
            items.push_back(item);
        }
    }
    return true;
}

bool Runner::confirmDelete(const std::vector<Item>& items) {
    const bool trash = op_.flags & FOF_ALLOWUNDO;
    QString text;
    if (items.size() == 1) {
        text = trash ? QStringLiteral("Вы действительно хотите переместить \"%1\" в корзину?")
                     : QStringLiteral("Вы действительно хотите удалить \"%1\"?");
        text = text.arg(nameOf(items.front().source));
    } else {
        text = trash ? QStringLiteral("Вы действительно хотите переместить эти объекты (%1) в "
                                      "корзину?")
                     : QStringLiteral("Вы действительно хотите удалить эти объекты (%1)?");
        text = text.arg(items.size());
    }
    const QString caption = items.size() == 1 ? QStringLiteral("Удаление файла")
                                              : QStringLiteral("Удаление нескольких элементов");
    return ask(text, caption, MB_YESNO) == IDYES;
}

bool Runner::copyLink(const QString& from, const QString& to) {
    const QByteArray link = encodePath(from);
    std::vector<char> buf(4096);
    ssize_t n = 0;
    // readlink does not report truncation, so a result that fills the whole buffer is retried with
    // double the size.
    while ((n = ::readlink(link.constData(), buf.data(), buf.size())) ==
           static_cast<ssize_t>(buf.size()))
        buf.resize(buf.size() * 2);
    if (n < 0) return fail(errnoToWin32(errno));
    // The link's text is copied unchanged, so a relative link stays relative to its new place.
    const std::string target(buf.data(), static_cast<size_t>(n));
    if (::symlink(target.c_str(), encodePath(to).constData()) != 0)
        return fail(errnoToWin32(errno));
    return true;
}

// Copies from (a file, a link as a link, or a folder with everything below
// it) to the free name to; with merge, into the existing folder to.
bool Runner::copyTree(const QString& from, const QString& to, bool merge) {
    switch (kindOf(from)) {
    case Kind::Missing:
        return fail(ERROR_FILE_NOT_FOUND);
    case Kind::Link:
        return copyLink(from, to);
    case Kind::File:
        return copyFile(from, to, !merge);
    case Kind::Folder:
        break;
    }
    // In a merge the folder already exists and is entered as is. Otherwise it is created first,
    // and a failure stops the copy.
    if (!merge && !createDirectory(to)) return false;
    std::vector<FindEntry> entries;
    // A search answering ERROR_FILE_NOT_FOUND is taken as an empty folder.
    if (!findFiles(joined(from, QStringLiteral("*")), entries) &&
        lastError() != ERROR_FILE_NOT_FOUND)
        return false;
    for (const FindEntry& e : entries) {
        const QString src = joined(from, e.name), dst = joined(to, e.name);
        const Kind there = kindOf(dst);
        const Kind here = kindOf(src);
        if (there == Kind::Folder && here == Kind::Folder) {
            if (!copyTree(src, dst, true)) return false;
            continue;
        }
        // Inside a merged folder a file of the same name is replaced.
        if (there != Kind::Missing) {
            // An existing folder is never replaced by a file or a link.
            if (there == Kind::Folder) return fail(ERROR_ALREADY_EXISTS);
            // An incoming folder or link removes whatever is there, and a file coming over a link
            // removes the link. A file over a file stays in place and is copied over with merge
            // set.
            if (here != Kind::File && !remove(dst)) return false;
            if (here == Kind::File && there == Kind::Link && !remove(dst)) return false;
        }
        if (!copyTree(src, dst, here == Kind::File && there == Kind::File)) return false;
    }
    return true;
}

bool Runner::removeTree(const QString& path) {
    // Anything that is not a folder, a link to a folder included, is deleted as a single entry.
    if (kindOf(path) != Kind::Folder) return remove(path);
    std::vector<FindEntry> entries;
    if (!findFiles(joined(path, QStringLiteral("*")), entries) &&
        lastError() != ERROR_FILE_NOT_FOUND)
        return false;
    for (const FindEntry& e : entries)
        if (!removeTree(joined(path, e.name))) return false;
    // The folder goes only after everything below it; the first failure stops, leaving the rest in
    // place.
    return removeDirectory(path);
}

bool Runner::remove(const QString& path) {
    // remove and removeTree call each other: folders go down the tree, and everything else goes to
    // deleteFile.
    return kindOf(path) == Kind::Folder ? removeTree(path) : deleteFile(path);
}

// Moves from to to: a rename on one volume; across volumes a copy, and the
// source is deleted only once its copy is complete.
bool Runner::moveTree(const QString& from, const QString& to, bool merge) {
    if (!merge) {
        // On one volume a single rename moves even a whole folder; only a cross-volume failure
        // falls back to copying.
        if (moveFile(from, to)) return true;
        if (lastError() != ERROR_NOT_SAME_DEVICE) return false;
        if (!copyTree(from, to, false)) {
            const std::uint32_t code = lastError();
            // A partial copy is removed so only the source remains, and the copy's error is
            // reported rather than any error from the cleanup.
            if (kindOf(to) != Kind::Missing) removeTree(to);
            return fail(code);
        }
        return removeTree(from);
    }
    std::vector<FindEntry> entries;
    if (!findFiles(joined(from, QStringLiteral("*")), entries) &&
        lastError() != ERROR_FILE_NOT_FOUND)
        return false;
    for (const FindEntry& e : entries) {
        const QString src = joined(from, e.name), dst = joined(to, e.name);
        const Kind there = kindOf(dst), here = kindOf(src);
        if (there == Kind::Folder && here == Kind::Folder) {
            if (!moveTree(src, dst, true)) return false;
            continue;
        }
        if (there == Kind::Folder) return fail(ERROR_ALREADY_EXISTS);
        if (there != Kind::Missing) {
            // A file replaces a file in one step (rename over it).
            if (::rename(encodePath(src).constData(), encodePath(dst).constData()) == 0) continue;
            // EXDEV means the two lie on different volumes. The item is then copied over the
            // existing one, and the source is deleted.
            if (errno != EXDEV) return fail(errnoToWin32(errno));
            if (!copyTree(src, dst, here == Kind::File) || !remove(src)) return false;
            continue;
        }
        if (!moveTree(src, dst, false)) return false;
    }
    return removeDirectory(from);
}

bool Runner::transfer(const Item& item, bool move) {
    QString target = item.target;
    const Kind here = kindOf(item.source);
    // A folder copied or moved into its own subtree, such as /a into /a/b, is refused before
    // anything is written.
    if (here == Kind::Folder && insideOf(target, item.source)) return fail(ERROR_INVALID_PARAMETER);
    Kind there = kindOf(target);
    bool merge = false;
    if (there != Kind::Missing) {
        // Different names can still be one item, such as a hard link or another spelling, which
        // device and inode catch.
        const bool itself = target == item.source || sameItem(target, item.source);
        if (move && itself) return fail(ERROR_ALREADY_EXISTS);
        // With FOF_RENAMEONCOLLISION no question is asked, and the target becomes a free name such
        // as "x (2).txt", even for a copy onto itself.
        if (op_.flags & FOF_RENAMEONCOLLISION) {
            target = freeCollisionName(target);
            there = Kind::Missing;
        } else if (itself) {
            // Never copied or moved onto itself.
            return fail(ERROR_ALREADY_EXISTS);
        } else if (here == Kind::Folder && there == Kind::Folder) {
            const int answer =
                ask(QStringLiteral("Папка \"%1\" уже существует.\n\nФайлы с совпадающими именами "
                                   "будут заменены. Продолжить?")
                        .arg(target),
                    QStringLiteral("Подтверждение замены папки"), MB_YESNOCANCEL);
            if (answer != IDYES) {
                (answer == IDNO ? declined_ : cancelled_) = true;
                return true;
            }
            merge = true;
        } else if (there == Kind::Folder) {
            return fail(ERROR_ALREADY_EXISTS);
        } else {
            const int answer =
                ask(QStringLiteral("Файл \"%1\" уже существует.\n\nЗаменить его?").arg(target),
                    QStringLiteral("Подтверждение замены файла"), MB_YESNOCANCEL);
            if (answer != IDYES) {
                (answer == IDNO ? declined_ : cancelled_) = true;
                return true;
            }
        }
    }
    const QString parent = parentOf(target);
    // Missing folders above the target are made top-down, and only when a target list was given.
    if (kindOf(parent) == Kind::Missing && !op_.to.isEmpty()) {
        // The shell makes the target folder it is given.
        QStringList chain;
        // For parent /x/y/z with only /x existing, the chain is /x/y then /x/y/z.
        for (QString p = parent; kindOf(p) == Kind::Missing && p != u'/'; p = parentOf(p))
            chain.prepend(p);
        for (const QString& p : chain)
            if (!createDirectory(p)) return false;
    }
    if (there != Kind::Missing && !merge) {
        // Replacing a file: a file is written beside and renamed over it (a
        // failed copy keeps the old one); anything else goes first.
        if (move && here != Kind::Folder) {
            // A moved file or link replaces the target with one rename, so the target name never
            // disappears meanwhile.
            if (::rename(encodePath(item.source).constData(), encodePath(target).constData()) == 0)
                return true;
            if (errno != EXDEV) return fail(errnoToWin32(errno));
            return copyTree(item.source, target, here == Kind::File) && remove(item.source);
        }
        // Unless a file goes over a file, the existing item is removed before the copy; a file
        // over a file is left for the copy to write over.
        if (!(here == Kind::File && there == Kind::File) && !remove(target)) return false;
        return copyTree(item.source, target, here == Kind::File);
    }
    return move ? moveTree(item.source, target, merge) : copyTree(item.source, target, merge);
}

bool Runner::rename(const Item& item) {
    QString target = item.target;
    if (target == item.source) return true;
    // A target that is the source itself, as in a change of case, is not a collision.
    if (kindOf(target) != Kind::Missing && !sameItem(target, item.source)) {
        if (!(op_.flags & FOF_RENAMEONCOLLISION)) return fail(ERROR_ALREADY_EXISTS);
        target = freeCollisionName(target);
    }
    // A change of case only is a rename of the same item.
    if (sameItem(target, item.source))
        return ::rename(encodePath(item.source).constData(), encodePath(target).constData()) == 0 ||
               fail(errnoToWin32(errno));
    return moveFile(item.source, target);
}

bool Runner::run() {
    if (op_.from.isEmpty()) return fail(ERROR_INVALID_PARAMETER);
    if (op_.operation < FO_MOVE || op_.operation > FO_RENAME) return fail(ERROR_INVALID_FUNCTION);
    std::vector<Item> items;
    if (!collect(items)) return false;
    if (op_.operation == FO_DELETE) {
        // A delete whose masks matched nothing succeeds without asking.
        if (items.empty()) return true;
        // One question covers all items; any answer but Yes fails the whole delete with
        // ERROR_CANCELLED before anything is removed.
        if (!confirmDelete(items)) return fail(ERROR_CANCELLED);
        for (const Item& item : items) {
            // With FOF_ALLOWUNDO each item goes to the trash service; otherwise it is deleted with
            // everything below it. The first failure stops and leaves the later items.
            const bool ok = (op_.flags & FOF_ALLOWUNDO) ? trashService().moveToTrash(item.source)
                                                        : removeTree(item.source);
            if (!ok) return false;
        }
        return true;
    }
    for (const Item& item : items) {
        const bool ok =
            op_.operation == FO_RENAME ? rename(item) : transfer(item, op_.operation == FO_MOVE);
        if (!ok) return false;
        // A Cancel stops before the next item; a No only marks the result, which is reported once
        // all other items are done.
        if (cancelled_) return fail(ERROR_CANCELLED);
    }
    if (declined_) return fail(ERROR_CANCELLED);
    return true;
}

} // namespace

QString freeCollisionName(const QString& path) {
    if (kindOf(path) == Kind::Missing) return path;
    const QString folder = parentOf(path);
    const QString name = nameOf(path);
    const qsizetype dot = name.lastIndexOf(u'.');
    // The extension starts at the last dot that is not the first character. For example,
    // "a.tar.gz" tries "a.tar (2).gz", then "a.tar (3).gz", while ".bashrc" tries ".bashrc (2)".
    const QString base = dot > 0 ? name.left(dot) : name;
    const QString ext = dot > 0 ? name.mid(dot) : QString();
    // Numbers start at 2, and the loop ends only at the first name that does not exist.
    for (int n = 2;; ++n) {
        const QString candidate =
            joined(folder, QStringLiteral("%1 (%2)%3").arg(base).arg(n).arg(ext));
        if (kindOf(candidate) == Kind::Missing) return candidate;
    }
}

bool shellFileOperation(const FileOperation& op) {
    // Each call gets a fresh Runner, so the declined and cancelled marks never carry over between
    // operations.
    return Runner(op).run();
}

} // namespace win
