/*
 * Builds requests for platform/win's file-dialog service from the program's Windows-style
 * arguments and turns the answers back. Filter texts become Qt name filters, paths are put in
 * POSIX form, and folder results become item lists. The open, save and multi-open helpers all go
 * through ExecuteFileDialog with preset option sets. The folder helpers go through
 * BrowseForFolder: SelectDir and SelectDirI first turn their root into an item list, and
 * SelectDirPIDL turns the chosen list back into a path. An exception from the service counts as
 * Cancel.
 */
#include "codelib/filedialogs.h"

#include "codelib/pathnames.h"
#include "codelib/shellroutines.h"

#include "platform/rtl/activewindow.h"
#include "platform/win/filedialog.h"
#include "platform/win/paths.h"
#include "platform/win/specialfolders.h"

#include <QFileInfo>

namespace codelib {

namespace {

// For opening, the file and its folder must exist, and the read-only checkbox is hidden.
constexpr uint32_t kOpenOptions = win::OFN_HIDEREADONLY | win::OFN_PATHMUSTEXIST |
                                  win::OFN_FILEMUSTEXIST | win::OFN_ENABLESIZING |
                                  win::OFN_EXPLORER;
// For saving, the user is asked before an existing file is replaced; nothing needs to exist.
constexpr uint32_t kSaveOptions =
    win::OFN_OVERWRITEPROMPT | win::OFN_HIDEREADONLY | win::OFN_ENABLESIZING | win::OFN_EXPLORER;

} // namespace

// Example: "Text|*.txt;*.log|All|*.*" with index 2 gives "Text (*.txt *.log)" and "All (*)", with
// index 1.
DialogFilters ConvertFilter(const QString& filter, int filterIndex) {
    DialogFilters out;
    const QStringList parts = filter.split(u'|');
    // Parts are taken in pairs; a trailing description without masks is ignored.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString& description = parts[i];
        const QString& masks = parts[i + 1];
        if (description.isEmpty() || masks.isEmpty()) break;
        QStringList patterns;
        for (const QString& m : masks.split(u';')) {
            const QString mask = m.trimmed();
            if (mask.isEmpty()) continue;
            patterns << (mask == QStringLiteral("*.*") ? QStringLiteral("*") : mask);
        }
        // Masks made only of separators or blanks, such as ";", fall back to "*".
        if (patterns.isEmpty()) patterns << QStringLiteral("*");
        out.filters << description + QStringLiteral(" (") + patterns.join(u' ') + u')';
    }
    // Any other index leaves the 0 default.
    if (filterIndex >= 1 && filterIndex <= out.filters.size()) out.index = filterIndex - 1;
    return out;
}

void CollectDialogFiles(const QStringList& chosen, rtl::TWideStrings& files, bool includeDir) {
    for (const QString& f : chosen)
        files.Add(includeDir ? f : ExtractFileName(f));
}

bool ExecuteFileDialog(bool open, QString& fileName, const QString& filter, uint32_t options,
                       const QString& initialDir, rtl::TWideStrings* files, bool includeDir,
                       const QString& title, const QString& defaultExt, int filterIndex,
                       QString* folder) {
    win::FileDialogRequest request;
    request.owner = rtl::activeWindow(); // the active form, when there is one
    request.save = !open;
    request.options = options | win::OFN_EXPLORER;
    request.title = title;
    request.initialDir = win::toPosix(initialDir);
    request.fileName = win::toPosix(fileName);
    const DialogFilters filters = ConvertFilter(filter, filterIndex);
    request.nameFilters = filters.filters;
    request.filterIndex = filters.index;
    // ".txt" and "txt" both mean txt.
    request.defaultSuffix = QString(defaultExt).remove(u'.');

    win::FileDialogAnswer answer;
    try {
        answer = win::fileDialogService().runFileDialog(request);
    } catch (...) {
        return false; // a failing dialog counts as Cancel
    }
    // An accepted answer with no files is treated as Cancel.
    if (!answer.accepted || answer.files.isEmpty()) return false;

    // Taken from the first chosen file.
    if (folder) *folder = ExtractFilePath(answer.files.first());
    // One file chosen is a single selection, in the multi-file dialog too.
    if (answer.files.size() == 1) fileName = answer.files.first();
    // A single choice also lands in files when files is given.
    if (files) CollectDialogFiles(answer.files, *files, includeDir);
    return true;
}

bool GetOpenFileName(QString& fileName, const QString& filter, const QString& initialDir,
                     const QString& title, int filterIndex) {
    // No list is passed, so only fileName carries the result.
    return ExecuteFileDialog(true, fileName, filter, kOpenOptions, initialDir, nullptr, false,
                             title, QString(), filterIndex);
}

bool GetSaveFileName(QString& fileName, const QString& filter, const QString& initialDir,
                     const QString& defaultExt, const QString& title, int filterIndex) {
    return ExecuteFileDialog(false, fileName, filter, kSaveOptions, initialDir, nullptr, false,
                             title, defaultExt, filterIndex);
}

bool GetOpenFileNames(rtl::TWideStrings* files, const QString& filter, const QString& initialDir,
                      bool includeDir, const QString& title, int filterIndex, QString* folder) {
    // Receives a single choice and is then discarded; the caller reads files.
    QString fileName;
    return ExecuteFileDialog(true, fileName, filter, kOpenOptions | win::OFN_ALLOWMULTISELECT,
                             initialDir, files, includeDir, title, QString(), filterIndex, folder);
}

bool BrowseForFolder(const QString& caption, const QString& initialDir, win::PIDL rootPidl,
                     win::PIDL& pidl, uint32_t flags) {
    // Cleared first, so a false return never leaves a stale list.
    pidl = nullptr;
    // Computers and printers are no file-system items here: nothing could be
    // confirmed, so no browser is shown.
    if (flags & (win::BIF_BROWSEFORCOMPUTER | win::BIF_BROWSEFORPRINTER)) return false;
    win::FolderDialogRequest request;
    request.caption = caption;
    request.initialDir = win::excludeDelimiter(win::toPosix(initialDir));
    request.root = PIDLToPath(rootPidl);
    request.flags = flags;
    win::FolderDialogAnswer answer;
    try {
        answer = win::fileDialogService().runFolderDialog(request);
    } catch (...) {
        return false;
    }
    if (!answer.accepted || answer.folder.isEmpty()) return false;
    // A folder with no item list also fails.
    pidl = PathToPIDL(answer.folder, nullptr);
    return pidl != nullptr;
}

bool SelectDirPIDL(const QString& caption, const QString& initialDir, win::PIDL rootPidl,
                   QString& directory, uint32_t flags) {
    directory.clear();
    win::PIDL pidl = nullptr;
    // BIF_RETURNONLYFSDIRS is always added.
    if (!BrowseForFolder(caption, initialDir, rootPidl, pidl, flags | win::BIF_RETURNONLYFSDIRS))
        return false;
    const QString path = PIDLToPath(pidl);
    // The list from BrowseForFolder is owned here and freed as soon as its path is read.
    FreePIDL(pidl);
    // Only a folder of the file system can be confirmed.
    if (path.isEmpty() || !QFileInfo(path).isDir()) return false;
    directory = path;
    return true;
}

namespace {

bool selectDirUnder(QString& directory, const QString& initialDir, win::PIDL root,
                    const QString& caption, uint32_t flags) {
    // 0 is replaced by the new dialog style.
    if (flags == 0) flags = win::BIF_NEWDIALOGSTYLE;
    const bool ok = SelectDirPIDL(caption, initialDir, root, directory, flags);
    // root is freed whether or not a folder was chosen, so the callers hand its ownership over.
    FreePIDL(root);
    return ok;
}

} // namespace

bool SelectDir(QString& directory, const QString& initialDir, const QString& root,
               const QString& caption, uint32_t flags) {
    // An empty root gives null: no limit.
    win::PIDL rootPidl = root.isEmpty() ? nullptr : PathToPIDL(root, nullptr);
    return selectDirUnder(directory, initialDir, rootPidl, caption, flags);
}

bool SelectDirI(QString& directory, const QString& initialDir, int root, const QString& caption,
                uint32_t flags) {
    win::PIDL rootPidl = nullptr;
    // The low byte selects the folder; any flag bits above it are ignored for the choice.
    switch (root & 0xFF) {
    case win::CSIDL_DESKTOP:
        break; // the desktop holds everything: no limit
    case win::CSIDL_DRIVES:
        rootPidl = win::drivesFolder();
        break;
    default: {
        // The full value, flag bits included, goes to specialFolder. An empty path leaves the root
        // null, meaning no limit.
        const QString path = win::specialFolder(root, false);
        if (!path.isEmpty()) rootPidl = PathToPIDL(path, nullptr);
    }
    }
    return selectDirUnder(directory, initialDir, rootPidl, caption, flags);
}

} // namespace codelib
