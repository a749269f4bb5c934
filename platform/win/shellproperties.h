#pragma once
// The program's own Properties window for files and folders (the system's
// Properties dialog does not exist here): read-only, not modal, deleted when
// closed. One item shows its name, type, location, size, times, attributes,
// owner and permissions (a link also its target); several items their
// count, common location and total size.

#include <QString>
#include <QStringList>

class QDialog;

namespace win {

// The window's object name, by which tests find it.
inline constexpr char kPropertiesObjectName[] = "ksShellProperties";

// Shows the window for the existing paths; nullptr (nothing shown) without
// a QApplication, for an empty list or when a path does not exist.
QDialog* showFileProperties(const QStringList& paths);

} // namespace win
