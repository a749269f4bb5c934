/*
 * Shows Qt's own file and folder dialogs in place of the system's. Each request's Win32-style
 * flags are turned into QFileDialog options, and the chosen paths come back made absolute and
 * cleaned. The owner widget comes from the resolver and falls back to the active window. The
 * folder dialog uses RootedFolderDialog to keep the user inside a root: entering a folder outside
 * it, or accepting a choice outside it, sends the browser back to the root. runFolderDialog checks
 * the result against the root once more after exec returns.
 */
#include "platform/win/filedialogqt.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QUrl>
#include <QWidget>

namespace win {

namespace {

// Makes the path absolute against the current folder, then removes "." and ".." and repeated or
// trailing separators as text only, without resolving links; from "/home/u", "a/../b/" becomes
// "/home/u/b".
QString cleanAbsolute(const QString& path) {
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

// A folder browser that cannot leave its root: a step above it, or a choice
// outside it, brings the browser back to the root instead.
class RootedFolderDialog : public QFileDialog {
public:
    RootedFolderDialog(QWidget* parent, QString root)
        : QFileDialog(parent), root_(std::move(root)) {
        // An empty root leaves the browser unrestricted, with the default sidebar.
        if (root_.isEmpty()) return;
        setSidebarUrls({QUrl::fromLocalFile(root_)});
        connect(this, &QFileDialog::directoryEntered, this, [this](const QString& dir) {
            // directoryEntered fires after the move, so the browser reaches the outside folder for
            // a moment before it is sent back.
            if (!FileDialogQt::isUnder(dir, root_)) setDirectory(root_);
        });
    }

    // Only the first selected path is checked; an empty selection or one outside the root keeps
    // the dialog open at the root instead of closing it.
    void accept() override {
        const QStringList chosen = selectedFiles();
        if (!root_.isEmpty() &&
            (chosen.isEmpty() || !FileDialogQt::isUnder(chosen.first(), root_))) {
            setDirectory(root_);
            return;
        }
        QFileDialog::accept();
    }

private:
    QString root_;
};

} // namespace

QWidget* FileDialogQt::owner(quintptr id) const {
    // An id of 0, a missing resolver or an unknown id all end in the active window, which may
    // itself be null, and then the dialog has no parent.
    QWidget* w = id && resolver_ ? resolver_(id) : nullptr;
    return w ? w : QApplication::activeWindow();
}

bool FileDialogQt::isUnder(const QString& path, const QString& root) {
    const QString p = cleanAbsolute(path);
    const QString r = cleanAbsolute(root);
    if (p == r) return true;
    // The added slash keeps siblings out: with root "/data", "/data2/x" fails because it lacks the
    // "/data/" prefix. Root "/" already ends in a slash, so no "//" is built. The comparison is
    // textual and case-sensitive.
    return p.startsWith(r.endsWith(u'/') ? r : r + u'/');
}

FileDialogAnswer FileDialogQt::runFileDialog(const FileDialogRequest& request) {
    QFileDialog dlg(owner(request.owner));
    dlg.setOption(QFileDialog::DontUseNativeDialog);
    // The entries show the caller's own descriptions, as the system dialog does.
    dlg.setOption(QFileDialog::HideNameFilterDetails);
    dlg.setWindowModality(Qt::ApplicationModal);
    if (request.save) {
        dlg.setAcceptMode(QFileDialog::AcceptSave);
        dlg.setFileMode(QFileDialog::AnyFile);
        // The overwrite question is asked only when the caller set OFN_OVERWRITEPROMPT.
        dlg.setOption(QFileDialog::DontConfirmOverwrite, !(request.options & OFN_OVERWRITEPROMPT));
    } else {
        dlg.setAcceptMode(QFileDialog::AcceptOpen);
        // Multiple selection wins over OFN_FILEMUSTEXIST, since ExistingFiles already demands
        // existing files; with neither flag an open dialog may name a missing file.
        if (request.options & OFN_ALLOWMULTISELECT)
            dlg.setFileMode(QFileDialog::ExistingFiles);
        else if (request.options & OFN_FILEMUSTEXIST)
            dlg.setFileMode(QFileDialog::ExistingFile);
        else
            dlg.setFileMode(QFileDialog::AnyFile);
    }
    dlg.setWindowTitle(!request.title.isEmpty() ? request.title
                       : request.save           ? defaultSaveTitle()
                                                : defaultOpenTitle());
    if (!request.initialDir.isEmpty()) dlg.setDirectory(request.initialDir);
    if (!request.nameFilters.isEmpty()) {
        dlg.setNameFilters(request.nameFilters);
        // A filterIndex is counted from 0; a negative index, or one past the list, falls back to
        // the first filter. With 3 filters and index 5, filter 0 is selected.
        const int index =
            request.filterIndex >= 0 && request.filterIndex < request.nameFilters.size()
                ? request.filterIndex
                : 0;
        dlg.selectNameFilter(request.nameFilters[index]);
    }
    if (!request.defaultSuffix.isEmpty()) dlg.setDefaultSuffix(request.defaultSuffix);
    if (!request.fileName.isEmpty()) dlg.selectFile(request.fileName);

    FileDialogAnswer answer;
    // A cancelled dialog returns the answer as it was default-constructed.
    if (dlg.exec() != QDialog::Accepted) return answer;
    for (const QString& f : dlg.selectedFiles())
        answer.files << cleanAbsolute(f);
    // Acceptance needs at least one path back.
    answer.accepted = !answer.files.isEmpty();
    return answer;
}

FolderDialogAnswer FileDialogQt::runFolderDialog(const FolderDialogRequest& request) {
    // The root is cleaned once, so the dialog and the checks below compare the same form of it.
    const QString root = request.root.isEmpty() ? QString() : cleanAbsolute(request.root);
    RootedFolderDialog dlg(owner(request.owner), root);
    dlg.setOption(QFileDialog::DontUseNativeDialog);
    // The folder browser disables every other window of the program.
    dlg.setWindowModality(Qt::ApplicationModal);
    dlg.setFileMode(QFileDialog::Directory);
    dlg.setOption(QFileDialog::ShowDirsOnly, !(request.flags & BIF_BROWSEINCLUDEFILES));
    // The new-folder button belongs to the new style only.
    const bool newFolder =
        (request.flags & BIF_NEWDIALOGSTYLE) && !(request.flags & BIF_NONEWFOLDERBUTTON);
    // Without the new-folder button the model is made read-only, which removes folder creation
    // from the browser.
    dlg.setOption(QFileDialog::ReadOnly, !newFolder);
    dlg.setWindowTitle(request.caption.isEmpty() ? defaultFolderTitle() : request.caption);

    QString start = request.initialDir.isEmpty() ? QString() : cleanAbsolute(request.initialDir);
    // A start outside the root, or no start at all, becomes the root; with root "/srv/share" and
    // initialDir "/tmp" the browser opens at "/srv/share".
    if (!root.isEmpty() && (start.isEmpty() || !isUnder(start, root))) start = root;
    if (start.isEmpty()) start = QDir::homePath();
    // Choosing without clicking another folder takes the one shown at start.
    dlg.setDirectory(start);

    FolderDialogAnswer answer;
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return answer;
    const QString chosen = cleanAbsolute(dlg.selectedFiles().first());
    // A path typed into the name field can still point outside the root or at no folder, so both
    // are checked again here.
    if (!root.isEmpty() && !isUnder(chosen, root)) return answer;
    if (!QFileInfo(chosen).isDir()) return answer;
    answer.accepted = true;
    answer.folder = chosen;
    return answer;
}

} // namespace win
