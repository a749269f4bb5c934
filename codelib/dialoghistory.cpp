/*
 * Wraps the file and folder dialogs so that each starts in the folder last remembered for its
 * store name, and stores the new folder when the dialog returns true. DialogHistoryAddress turns a
 * store name into a settings path and key. remembered and remember read and write that address
 * through the XML settings calls.
 */
#include "codelib/dialoghistory.h"

#include "codelib/filedialogs.h"
#include "codelib/pathnames.h"
#include "codelib/settings.h"

namespace codelib {

namespace {

QString remembered(const HistoryAddress& a) {
    return XMLReadStr(a.path, a.key, QString());
}

void remember(const HistoryAddress& a, const QString& folder) {
    XMLWriteStr(a.path, a.key, folder);
}

} // namespace

HistoryAddress DialogHistoryAddress(const QString& storeName) {
    // Only the first backslash splits the name: "A\B\C" gives path "History\A" and key "B\C",
    // while "Open" gives path "History" and key "Open".
    const qsizetype slash = storeName.indexOf(u'\\');
    if (slash < 0) return {QStringLiteral("History"), storeName};
    return {QStringLiteral("History\\") + storeName.left(slash), storeName.mid(slash + 1)};
}

bool XMLGetOpenFileName(QString& fileName, const QString& filter, const QString& storeName,
                        const QString& title, int filterIndex) {
    const HistoryAddress a = DialogHistoryAddress(storeName);
    const bool ok = GetOpenFileName(fileName, filter, remembered(a), title, filterIndex);
    // Only the folder of the chosen file is kept, not its name.
    if (ok) remember(a, ExtractFilePath(fileName));
    return ok;
}

bool XMLGetSaveFileName(QString& fileName, const QString& filter, const QString& storeName,
                        const QString& defaultExt, const QString& title, int filterIndex) {
    const HistoryAddress a = DialogHistoryAddress(storeName);
    const bool ok =
        GetSaveFileName(fileName, filter, remembered(a), defaultExt, title, filterIndex);
    if (ok) remember(a, ExtractFilePath(fileName));
    return ok;
}

bool XMLGetOpenFileNames(rtl::TWideStrings* files, const QString& filter, const QString& storeName,
                         bool includeDir, const QString& title, int filterIndex) {
    const HistoryAddress a = DialogHistoryAddress(storeName);
    QString folder;
    // The multi-select dialog reports its folder through the last argument, and that folder is
    // what gets stored; folder stays empty unless the dialog sets it.
    const bool ok =
        GetOpenFileNames(files, filter, remembered(a), includeDir, title, filterIndex, &folder);
    if (ok) remember(a, folder);
    return ok;
}

bool XMLSelectDir(QString& directory, const QString& storeName, const QString& root,
                  const QString& caption, uint32_t flags) {
    const HistoryAddress a = DialogHistoryAddress(storeName);
    const bool ok = SelectDir(directory, remembered(a), root, caption, flags);
    // The chosen directory itself is stored.
    if (ok) remember(a, directory);
    return ok;
}

bool XMLSelectDirI(QString& directory, const QString& storeName, int root, const QString& caption,
                   uint32_t flags) {
    const HistoryAddress a = DialogHistoryAddress(storeName);
    const bool ok = SelectDirI(directory, remembered(a), root, caption, flags);
    if (ok) remember(a, directory);
    return ok;
}

} // namespace codelib
