#pragma once
// The program's open, save and multi-file open dialogs and its folder
// browser, shown through the file-dialog seam of platform/win. Filters are
// the "|"-separated texts of the program and its scripts ("Text|*.txt|All|*.*").
// Failure and Cancel both give false; nothing here shows a message.

#include "platform/rtl/stringswide.h"
#include "platform/win/itemidlist.h"

#include <QString>
#include <QStringList>
#include <cstdint>

namespace codelib {

// A filter text turned into the seam's Qt filters, with the entry shown first.
struct DialogFilters {
    QStringList filters; // "Text (*.txt)", "All (*)"
    int index = 0;       // 0-based
};

// Splits a "|"-separated filter into entries of a description and its masks
// (";"-separated); the list ends at the first empty part, as the system reads
// it. "*.*" becomes "*" (on Linux a name without a dot matches no "*.*").
// FilterIndex is 1-based; -1, 0 or an index past the end show the first entry.
DialogFilters ConvertFilter(const QString& filter, int filterIndex);

// The open (open = true) or save dialog with the given OFN_* options (the
// explorer style is always added). On success a single selection sets
// fileName to the full path and, when files is given, appends the name to
// it; a multiple selection appends every name and leaves fileName alone.
// Names are appended with their folder when includeDir is set. folder, when
// given, receives the folder the files were chosen in, with a trailing "/".
bool ExecuteFileDialog(bool open, QString& fileName, const QString& filter, uint32_t options,
                       const QString& initialDir, rtl::TWideStrings* files, bool includeDir,
                       const QString& title, const QString& defaultExt, int filterIndex,
                       QString* folder = nullptr);

// Appends the chosen files to files: full paths when includeDir, else names.
void CollectDialogFiles(const QStringList& chosen, rtl::TWideStrings& files, bool includeDir);

bool GetOpenFileName(QString& fileName, const QString& filter, const QString& initialDir,
                     const QString& title, int filterIndex);
bool GetSaveFileName(QString& fileName, const QString& filter, const QString& initialDir,
                     const QString& defaultExt, const QString& title, int filterIndex);
// Appends the chosen files to files (not cleared first; may be null).
bool GetOpenFileNames(rtl::TWideStrings* files, const QString& filter, const QString& initialDir,
                      bool includeDir, const QString& title, int filterIndex,
                      QString* folder = nullptr);

// The folder browser: caption above the tree, initialDir selected at start
// (one trailing separator dropped), rootPidl its root (null: no limit).
// On success pidl is a new item list for the chosen folder (free it).
bool BrowseForFolder(const QString& caption, const QString& initialDir, win::PIDL rootPidl,
                     win::PIDL& pidl, uint32_t flags);
// Clears directory, then browses for a file-system folder and sets it.
bool SelectDirPIDL(const QString& caption, const QString& initialDir, win::PIDL rootPidl,
                   QString& directory, uint32_t flags);
// Root is a folder path (empty: no limit). Flags 0 means the new style with
// its new-folder button.
bool SelectDir(QString& directory, const QString& initialDir, const QString& root,
               const QString& caption, uint32_t flags);
// Root is a special-folder number (CSIDL); the desktop means no limit.
bool SelectDirI(QString& directory, const QString& initialDir, int root, const QString& caption,
                uint32_t flags);

} // namespace codelib
