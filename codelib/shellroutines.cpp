/*
 * Thin adapters that carry the program's shell routines over to the win platform layer: type
 * names, icons, display names, volume details, PIDL handling, shell file operations, launching and
 * revealing files, and a context menu and Properties window of the program's own. Routines taking
 * a list first turn each entry into a full path with ExpandFileName through fullPaths. The context
 * menu shows the strings of ShellMenuEntries, and runEntry carries out the chosen one by its
 * position, so the order of MenuEntry and that list must stay the same.
 */
#include "codelib/shellroutines.h"

#include "codelib/pathnames.h"

#include "platform/rtl/widestringlist.h"

#include <QFileInfo>

#include "platform/win/clipboardservice.h"
#include "platform/win/fileattributes.h"
#include "platform/win/sharedobject.h"
#include "platform/win/shellinfo.h"
#include "platform/win/shellmenu.h"
#include "platform/win/shellproperties.h"
#include "platform/win/shellreveal.h"
#include "platform/win/volumes.h"

namespace codelib {

namespace {

// Only "/" or "\" names a volume, the root; any other character returns false, so the label and
// file-system routines give an empty string.
bool rootVolume(QChar volume, win::VolumeInfo& info) {
    if (volume != u'/' && volume != u'\\') return false;
    return win::volumeInformation(QStringLiteral("/"), info);
}

// A null list gives an empty result, which is how SHFileOp's optional FilesTo becomes an empty
// target list.
QStringList fullPaths(const rtl::TWideStrings* list) {
    QStringList out;
    if (!list) return out;
    for (int i = 0; i < list->GetCount(); ++i)
        out << ExpandFileName(list->Get(i));
    return out;
}

} // namespace

QString GetFileType(const QString& FileName) {
    win::ShellFileInfo info;
    if (!win::shellFileInfo(FileName, win::FILE_ATTRIBUTE_NORMAL, win::SHGFI_TYPENAME, info))
        return QString();
    return info.typeName;
}

QString GetDisplayName(const QString& FileName) {
    return win::displayName(FileName);
}

int GetShellFileIcon(const QString& FileName, uint32_t Flags) {
    win::ShellFileInfo info;
    // The flag is checked before any lookup, so a request without a system icon index returns -1
    // at once.
    if (!(Flags & win::SHGFI_SYSICONINDEX)) return -1;
    if (!win::shellFileInfo(FileName, win::FILE_ATTRIBUTE_NORMAL,
                            Flags | win::SHGFI_USEFILEATTRIBUTES, info))
        return -1;
    return info.iconIndex;
}

bool IsValid32BitLibrary(const QString& FileName) {
    return win::isLoadableSharedObject(FileName);
}

QString GetVolumeLabel(QChar Volume) {
    win::VolumeInfo info;
    return rootVolume(Volume, info) ? info.label : QString();
}

QString GetVolumeFileSystem(QChar Volume) {
    win::VolumeInfo info;
    return rootVolume(Volume, info) ? info.fileSystem : QString();
}

bool FreePIDL(PIDL& Pidl) {
    // A null PIDL is already free and counts as success.
    if (!Pidl) return true;
    // On failure the variable keeps its value, so the caller still holds the pointer.
    if (!win::freeItemIdList(Pidl)) return false;
    Pidl = nullptr;
    return true;
}

PIDL PathToPIDL(const QString& Path, PIDL Folder) {
    return win::parseDisplayName(Path, Folder);
}

QString PIDLToPath(PIDL Pidl) {
    return win::itemPath(Pidl);
}

PIDL DriveItemToPIDL(const QString& Name, PIDL& Folder) {
    // Folder is set before parsing because Name is parsed relative to it; on failure it is freed
    // and cleared so the caller has nothing to release, and on success the caller owns both PIDLs.
    Folder = win::drivesFolder();
    PIDL item = win::parseDisplayName(Name, Folder);
    if (!item) {
        win::freeItemIdList(Folder);
        Folder = nullptr;
    }
    return item;
}

bool SHFileOp(const rtl::TWideStrings* FilesFrom, const rtl::TWideStrings* FilesTo, int Operation,
              int Flags, quintptr Handle, const QString& Title) {
    // A null or empty source list is rejected before any operation is built.
    if (!FilesFrom || FilesFrom->GetCount() == 0) return false;
    win::FileOperation op;
    op.operation = static_cast<unsigned>(Operation);
    op.from = fullPaths(FilesFrom);
    op.to = fullPaths(FilesTo);
    // The value -1 maps to FOF_ALLOWUNDO alone; any other value, 0 included, is passed through bit
    // for bit.
    op.flags = Flags == -1 ? win::FOF_ALLOWUNDO : static_cast<std::uint32_t>(Flags);
    op.owner = Handle;
    op.title = Title;
    return win::shellFileOperation(op);
}

bool DeleteFileEx(quintptr Parent, const QString& FileName) {
    win::FileOperation op;
    op.operation = win::FO_DELETE;
    op.from << ExpandFileName(FileName);
    // No confirmations, no error dialogs and undo allowed: the file goes to the trash silently.
    op.flags = win::FOF_SILENT | win::FOF_NOCONFIRMATION | win::FOF_ALLOWUNDO | win::FOF_NOERRORUI |
               win::FOF_NOCONFIRMMKDIR;
    op.owner = Parent;
    return win::shellFileOperation(op);
}

quintptr SHExec(const QString& FileName, int ShowCmd, const QString& Parameters,
                const QString& Directory, quintptr Wnd) {
    // The desktop decides how a started window shows; there is no owner window.
    Q_UNUSED(ShowCmd);
    Q_UNUSED(Wnd);
    return static_cast<quintptr>(win::shellExecute(FileName, Parameters, Directory));
}

void ExploreFileInDir(const QString& FullFileName, quintptr Wnd) {
    Q_UNUSED(Wnd);
    win::revealInFileManager(FullFileName);
}

namespace {

// Each enumerator is a position in ShellMenuEntries: kOpen is 0 for "Открыть", and kProperties is
// 4 for "Свойства".
enum MenuEntry { kOpen, kShowInFolder, kCopyPath, kTrash, kProperties };

bool copyPaths(const QStringList& paths) {
    win::ClipboardService& clip = win::ClipboardService::current();
    if (!clip.open()) return false;
    const QString text = paths.join(u'\n');
    // The clipboard is cleared before setting the data, so the new text replaces everything it
    // held.
    clip.clear();
    clip.setData(win::CF_UNICODETEXT,
                 QByteArray(reinterpret_cast<const char*>(text.utf16()), (text.size() + 1) * 2));
    clip.close();
    return true;
}

bool runEntry(int entry, quintptr wnd, const QStringList& paths) {
    switch (entry) {
    case kOpen: {
        bool all = true;
        for (const QString& p : paths)
            all = SHExec(p, 1, QString(), QString(), wnd) > 32 && all;
        return all;
    }
    case kShowInFolder:
        // Only the first path is revealed.
        return win::revealInFileManager(paths.front());
    case kCopyPath:
        return copyPaths(paths);
    case kTrash: {
        win::FileOperation op;
        op.operation = win::FO_DELETE;
        op.from = paths;
        // FOF_ALLOWUNDO alone, so unlike DeleteFileEx the shell may ask questions or report
        // errors.
        op.flags = win::FOF_ALLOWUNDO;
        op.owner = wnd;
        return win::shellFileOperation(op);
    }
    case kProperties:
        return win::showFileProperties(paths) != nullptr;
    // Any value from the popup that is not an entry's position gives false.
    default:
        return false;
    }
}

} // namespace

QStringList ShellMenuEntries() {
    return {QStringLiteral("Открыть"), QStringLiteral("Показать в папке"),
            QStringLiteral("Копировать путь"), QStringLiteral("Переместить в корзину"),
            QStringLiteral("Свойства")};
}

bool DisplayContextMenu(quintptr Wnd, const QString& FileName, QPoint Pos) {
    rtl::TWideStringList list;
    list.Add(FileName);
    return DisplayContextMenuEx(Wnd, &list, Pos);
}

bool DisplayContextMenuEx(quintptr Wnd, const rtl::TWideStrings* Strings, QPoint Pos) {
    const QStringList paths = fullPaths(Strings);
    if (paths.isEmpty()) return false;
    // Every path must exist, or at least be a symbolic link, before the menu shows; one missing
    // item cancels the whole menu.
    for (const QString& p : paths) {
        const QFileInfo fi(p);
        if (!fi.exists() && !fi.isSymLink()) return false;
    }
    const int chosen = win::shellMenuPresenter().popup(ShellMenuEntries(), Pos, Wnd);
    return runEntry(chosen, Wnd, paths);
}

void DisplayProperties(const QString& FileName, const QString& ActivePage) {
    Q_UNUSED(ActivePage);
    // An empty name shows nothing, since ExpandFileName would otherwise turn it into a real path.
    if (FileName.isEmpty()) return;
    win::showFileProperties({ExpandFileName(FileName)});
}

void DisplayPropertiesEx(const rtl::TWideStrings* Strings) {
    const QStringList paths = fullPaths(Strings);
    if (!paths.isEmpty()) win::showFileProperties(paths);
}

} // namespace codelib
