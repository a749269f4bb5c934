#pragma once
// ScriptEditorTabs: what the script host needs of the script editor: the
// tab holding a file (names compared without regard to case), whether it is
// modified, its current text, and saving it. The editor window implements it;
// without an editor nothing is ever asked.

#include <QString>

namespace host {

class ScriptEditorTabs {
public:
    virtual ~ScriptEditorTabs() = default;
    // A tab holds the file.
    virtual bool HoldsFile(const QString& fileName) const = 0;
    // The tab holding the file has unsaved changes.
    virtual bool IsModified(const QString& fileName) const = 0;
    // The tab's current text, saved or not.
    virtual QString Text(const QString& fileName) const = 0;
    // Saves the tab to its file.
    virtual bool Save(const QString& fileName) = 0;
};

} // namespace host
