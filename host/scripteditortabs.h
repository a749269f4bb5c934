#pragma once
// ScriptEditorTabs: what the script host and the data module need of the
// script editor: the tab holding a file (names compared without regard to
// case), whether it is modified, its current text, saving it, and what
// TData::OpenInEditor does with it (show the editor, activate or open a tab,
// place the caret). The editor window implements it; without an editor
// nothing is ever asked and the files on disk are what compiles.

#include <QString>

#include <functional>
#include <memory>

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

    // Shows the editor window.
    virtual void ShowEditor() = 0;
    // The tabs, first to last, by the file each holds.
    virtual int TabCount() const = 0;
    virtual QString TabFileName(int index) const = 0;
    // Makes the tab the active page.
    virtual void ActivateTab(int index) = 0;
    // Opens the file in a new tab, made active; False when the file cannot
    // be read (no tab results).
    virtual bool OpenFile(const QString& fileName) = 0;
    // The owner script of the active tab (the script the file belongs to).
    virtual void SetOwnerScript(const QString& ownerScript) = 0;
    // Whether the active tab has its edit control.
    virtual bool HasEditControl() const = 0;
    // The active tab's caret: focus the edit control when asked, then the
    // column, then the row.
    virtual void PlaceCaret(int row, int column, bool focus) = 0;
};

// Makes the one script editor the first time it is needed (the editor window
// installs it); the data module keeps what it makes.
using ScriptEditorFactory = std::function<std::unique_ptr<ScriptEditorTabs>()>;

} // namespace host
