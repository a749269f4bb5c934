/*
 * Lists or finds files under a folder by walking listings from win::findFiles, descending only
 * into folders that are not links. walk fills the caller's list depth-first, putting each folder's
 * sub-folders before its own matches. find returns the first match, trying the folder itself
 * before its sub-folders in file-system order. Both public routines first append a separator to
 * the folder, so relative parts and names can be added to it directly.
 */
#include "codelib/filesearch.h"

#include "platform/win/findfiles.h"
#include "platform/win/paths.h"

#include <algorithm>
#include <vector>

namespace codelib {

namespace {

bool isWalkableFolder(const win::FindEntry& e) {
    return e.isDirectory() && !e.isLink();
}

void walk(const QString& root, const QString& rel, const QString& mask, bool recurse, bool addPath,
          QStringList& files) {
    std::vector<win::FindEntry> entries;
    // Sub-folders come from a "*" listing, not from the mask, so a mask like "*.txt" still reaches
    // every folder.
    if (recurse && win::findFiles(root + rel + u'*', entries)) {
        for (const win::FindEntry& e : entries)
            if (isWalkableFolder(e)) walk(root, rel + e.name + u'/', mask, recurse, addPath, files);
    }
    if (win::findFiles(root + rel + mask, entries)) {
        // Only entries that are not folders and not flagged dangling are added. With Root "C:/a/"
        // and a file f.txt in sub-folder x, the entry is "x/f.txt", or "C:/a/x/f.txt" with
        // addPath.
        for (const win::FindEntry& e : entries)
            if (!e.isDirectory() && !e.dangling)
                files << (addPath ? root : QString()) + rel + e.name;
    }
}

QString find(const QString& dir, const QString& fileName, bool recurse) {
    std::vector<win::FindEntry> entries;
    QStringList folders;
    if (win::findFiles(dir + fileName, entries)) {
        for (const win::FindEntry& e : entries) {
            if (!e.isDirectory() && !e.dangling) return dir + e.name;
            if (isWalkableFolder(e)) folders << e.name;
        }
    }
    if (!recurse) return QString();
    if (win::findFiles(dir + u'*', entries))
        for (const win::FindEntry& e : entries)
            if (isWalkableFolder(e)) folders << e.name;
    // Sorted as the file system lists them, each folder once. Names that
    // differ only in case are two folders here, so duplicates are exact.
    std::sort(folders.begin(), folders.end(), win::fileSystemNameLess);
    folders.erase(std::unique(folders.begin(), folders.end()), folders.end());
    for (const QString& f : folders) {
        QString hit = find(dir + f + u'/', fileName, true);
        if (!hit.isEmpty()) return hit;
    }
    return QString();
}

} // namespace

void GetFileList(const QString& Root, const QString& Mask, bool Recurse, bool AddPath,
                 QStringList& Files) {
    if (Root.isEmpty() || Mask.isEmpty()) return;
    walk(win::includeDelimiter(Root), QString(), win::toPosix(Mask), Recurse, AddPath, Files);
}

QString FindFileInDir(const QString& Dir, const QString& FileName, bool Recurse) {
    if (Dir.isEmpty() || FileName.isEmpty()) return QString();
    return find(win::includeDelimiter(Dir), win::toPosix(FileName), Recurse);
}

} // namespace codelib
