#pragma once
// File and folder dialogs that remember their last folder in the settings
// store, in the current section, per store name: "Editor\BrowseForOpenFile"
// keeps its folder under the path "History\Editor", key "BrowseForOpenFile";
// a name without "\" lies under "History". The folder is written back only
// when the dialog returns true.

#include "platform/rtl/stringswide.h"

#include <QString>
#include <QStringList>
#include <cstdint>

namespace codelib {

// The settings address (path and key) of a store name.
struct HistoryAddress {
    QString path;
    QString key;
};
HistoryAddress DialogHistoryAddress(const QString& storeName);

bool XMLGetOpenFileName(QString& fileName, const QString& filter, const QString& storeName,
                        const QString& title, int filterIndex);
bool XMLGetSaveFileName(QString& fileName, const QString& filter, const QString& storeName,
                        const QString& defaultExt, const QString& title, int filterIndex);
bool XMLGetOpenFileNames(rtl::TWideStrings* files, const QString& filter, const QString& storeName,
                         bool includeDir, const QString& title, int filterIndex);
// Root is the browse root (a folder path); the remembered folder is selected
// at start.
bool XMLSelectDir(QString& directory, const QString& storeName, const QString& root,
                  const QString& caption, uint32_t flags);
// Root is a special-folder number (CSIDL).
bool XMLSelectDirI(QString& directory, const QString& storeName, int root, const QString& caption,
                   uint32_t flags);

} // namespace codelib
