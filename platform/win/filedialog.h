#pragma once
// The file and folder dialog seam. Every open, save and folder dialog of the
// program goes through the installed FileDialogService; the Qt implementation
// shows QFileDialog and a test double answers from a queue, so no test ever
// opens a window.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>

namespace win {

// Options of the common file dialog, with their Windows values, as the
// program passes them.
enum : uint32_t {
    OFN_READONLY = 0x1,
    OFN_OVERWRITEPROMPT = 0x2,
    OFN_HIDEREADONLY = 0x4,
    OFN_ALLOWMULTISELECT = 0x200,
    OFN_PATHMUSTEXIST = 0x800,
    OFN_FILEMUSTEXIST = 0x1000,
    OFN_EXPLORER = 0x80000,
    OFN_ENABLESIZING = 0x800000,
};

// Flags of the folder browser, with their Windows values.
enum : uint32_t {
    BIF_RETURNONLYFSDIRS = 0x1,
    BIF_DONTGOBELOWDOMAIN = 0x2,
    BIF_STATUSTEXT = 0x4,
    BIF_RETURNFSANCESTORS = 0x8,
    BIF_EDITBOX = 0x10,
    BIF_VALIDATE = 0x20,
    BIF_NEWDIALOGSTYLE = 0x40,
    BIF_USENEWUI = 0x50,
    BIF_BROWSEINCLUDEURLS = 0x80,
    BIF_UAHINT = 0x100,
    BIF_NONEWFOLDERBUTTON = 0x200,
    BIF_NOTRANSLATETARGETS = 0x400,
    BIF_BROWSEFORCOMPUTER = 0x1000,
    BIF_BROWSEFORPRINTER = 0x2000,
    BIF_BROWSEINCLUDEFILES = 0x4000,
    BIF_SHAREABLE = 0x8000,
};

// One open or save dialog to show.
struct FileDialogRequest {
    quintptr owner = 0;      // the owner window's id (the visual layer's handle); 0: none
    bool save = false;       // a save dialog, else an open dialog
    uint32_t options = 0;    // OFN_* flags; OFN_ALLOWMULTISELECT for several files
    QString title;           // empty: the dialog's own title
    QString initialDir;      // empty: no initial folder
    QString fileName;        // the name (or path) the dialog starts with
    QStringList nameFilters; // Qt filters, "Text (*.txt)"; empty: every file
    int filterIndex = 0;     // entry of nameFilters shown first (0-based)
    QString defaultSuffix;   // added to a typed name without extension; no dot
};

struct FileDialogAnswer {
    bool accepted = false;
    QStringList files; // absolute paths, in the dialog's order
};

// One folder browser to show.
struct FolderDialogRequest {
    quintptr owner = 0; // the owner window's id; 0: none
    QString caption;    // text shown with the folder tree; empty: the default
    QString initialDir; // folder selected at start; empty: none
    QString root;       // the folder the browser cannot leave; empty: no limit
    uint32_t flags = 0; // BIF_* flags
};

struct FolderDialogAnswer {
    bool accepted = false;
    QString folder; // absolute path of the chosen folder
};

class FileDialogService {
public:
    virtual ~FileDialogService() = default;
    // Shows the dialog modally and returns what the user chose.
    virtual FileDialogAnswer runFileDialog(const FileDialogRequest& request) = 0;
    virtual FolderDialogAnswer runFolderDialog(const FolderDialogRequest& request) = 0;
};

// The installed service (the Qt implementation until another is installed).
FileDialogService& fileDialogService();
// Installs service and returns the one it replaces; nullptr brings back the
// Qt implementation.
std::unique_ptr<FileDialogService> setFileDialogService(std::unique_ptr<FileDialogService> service);

} // namespace win
