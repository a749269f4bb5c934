#pragma once
// Shell services of files: type names and icons from the MIME database,
// display names, the plug-in library test, volume information and the shell
// item-identifier (PIDL) helpers. The README's table says what each
// Windows-only routine means here.

#include "platform/rtl/stringswide.h"
#include "platform/win/itemidlist.h"
#include "platform/win/shellexec.h"
#include "platform/win/shellfileop.h"

#include <QChar>
#include <QPoint>
#include <QString>
#include <QtGlobal>
#include <cstdint>

namespace codelib {

using PIDL = win::PIDL;

// The type name for the file's name (never opened); empty on failure.
QString GetFileType(const QString& FileName);
// The display name of an existing item; empty on failure.
QString GetDisplayName(const QString& FileName);
// With SHGFI_SYSICONINDEX in Flags the file type's index in the system image
// list; -1 otherwise (icon handles are not given here) and on failure.
int GetShellFileIcon(const QString& FileName, uint32_t Flags);
// True for a loadable shared object of this machine's architecture, which is
// what a plug-in library is on this system.
bool IsValid32BitLibrary(const QString& FileName);
// Label and file system of the root volume for "/" (or "\"); there are no
// drive letters, so every other character gives "".
QString GetVolumeLabel(QChar Volume);
QString GetVolumeFileSystem(QChar Volume);

// Frees a PIDL given by the routines below and clears the variable; true for
// null, false (variable kept) for a pointer they did not give.
bool FreePIDL(PIDL& Pidl);
// The PIDL of an existing item, relative paths taken against Folder (or the
// current folder when Folder is null); null on failure.
PIDL PathToPIDL(const QString& Path, PIDL Folder);
// The item's file-system path; empty on failure.
QString PIDLToPath(PIDL Pidl);
// Folder receives the PIDL of the root "/", the folder of all mounted
// volumes, and Name is parsed against it; null on failure (Folder cleared).
PIDL DriveItemToPIDL(const QString& Name, PIDL& Folder);

// The shell's file operations over lists (platform/win/shellfileop.h): each
// entry of FilesFrom and FilesTo (may be null) is expanded to a full path;
// Operation is FO_MOVE, FO_COPY, FO_DELETE or FO_RENAME; Flags -1 stands for
// FOF_ALLOWUNDO alone; Handle owns the questions; Title is accepted (no
// progress is shown). False for an empty FilesFrom, a question answered No
// or Cancel, or a failure.
bool SHFileOp(const rtl::TWideStrings* FilesFrom, const rtl::TWideStrings* FilesTo, int Operation,
              int Flags, quintptr Handle, const QString& Title);
// The one file to the trash without a question; false when no trash takes
// it (the file then stays).
bool DeleteFileEx(quintptr Parent, const QString& FileName);

// Opens FileName with the shell's "open" (platform/win/shellexec.h): a
// program starts with Parameters split into its arguments in Directory
// (empty: the program's folder); a document, folder or address goes to the
// desktop's handler as a URL. 42 on success, 2 for a missing file, 3 for a
// missing folder, 31 when no handler takes it. ShowCmd and Wnd are accepted.
quintptr SHExec(const QString& FileName, int ShowCmd, const QString& Parameters,
                const QString& Directory, quintptr Wnd);
// Shows the existing file selected in the file manager (or opens its
// folder); nothing for a missing file.
void ExploreFileInDir(const QString& FullFileName, quintptr Wnd);

// The entries of the program's context menu for files, in order.
QStringList ShellMenuEntries();
// Pops the program's context menu up for the items at Pos (screen point):
// "Открыть", "Показать в папке", "Копировать путь", "Переместить в корзину",
// "Свойства". True only when an entry was chosen and carried out. An empty
// list, or an item that does not exist, shows no menu and gives False.
bool DisplayContextMenu(quintptr Wnd, const QString& FileName, QPoint Pos);
bool DisplayContextMenuEx(quintptr Wnd, const rtl::TWideStrings* Strings, QPoint Pos);
// The program's read-only Properties window for the item(s); ActivePage is
// accepted (the window has one page). Nothing for a missing item or an
// empty list.
void DisplayProperties(const QString& FileName, const QString& ActivePage);
void DisplayPropertiesEx(const rtl::TWideStrings* Strings);

} // namespace codelib
