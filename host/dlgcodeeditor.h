#pragma once
// TDlgCodeEditor: the program's editor of scripts (".kss"), code units
// (".ksu") and form units (".ksf"): a tab per file with highlighting and
// completion, find and replace, the editor's own log, compilation, a text
// view of the compiled code and saving of the compiled form (".ksc"). One
// window per process (CodeEditor), made by the data module on its first
// OpenInEditor through InstallCodeEditor; it hides instead of closing.
//
// Saving goes through the durable writer and keeps the file's permissions;
// a failed save is reported with its reason and the tab keeps its text.

#include "host/basicform.h"
#include "host/dlgsearchreplace.h"
#include "host/scripteditortabs.h"

#include <QString>
#include <functional>
#include <memory>
#include <vector>

namespace editor {
class TSynCompletionProposal;
class TSynEdit;
class TSynPasSyn;
} // namespace editor
namespace vcl {
class TAction;
class TActionList;
class TCustomImageList;
class TMainMenu;
class TPageControl;
class TPopupMenu;
class TSplitter;
class TStatusBar;
class TTabSheet;
class TTimer;
class TWinControl;
} // namespace vcl

namespace host {

class TData;
class TPSScriptEx;
class TScriptLog;

struct TTabItem {
    QString FileName;       // full path; empty for a new file
    QString ScriptFileName; // the script the file belongs to (may be empty)
    vcl::TTabSheet* Sheet = nullptr;
    editor::TSynEdit* Editor = nullptr;
};

class TDlgCodeEditor : public TBasicForm {
    KS_RTL_CLASS(TDlgCodeEditor, "TDlgCodeEditor", TBasicForm)
public:
    explicit TDlgCodeEditor(TData& data, rtl::TComponent* owner = nullptr);
    ~TDlgCodeEditor() override;

    // Opens (or activates) the file's tab; an empty name is the new file's
    // tab. nullptr when a named file does not exist or cannot be read.
    TTabItem* OpenFile(const QString& fileName);
    // Writes the editor's text to fileName (UTF-8 with a byte-order mark).
    // On failure nothing changes and, when reason is given, it says why.
    bool SaveFile(editor::TSynEdit* editor, const QString& fileName, QString* reason = nullptr);
    bool CloseTab(int index);
    bool CloseAll();

    int TabCount() const;
    // The item of page index, or of the active page for -1; nullptr when none.
    TTabItem* TabItem(int index) const;
    editor::TSynEdit* TabEditor(int index) const;
    editor::TSynEdit* FindEditor(const QString& fileName) const;
    // Sets the highlighter's colours from "OldHighlightStyle".
    void ApplyHighlightStyle();

    vcl::TAction* Action(const QString& name) const;
    vcl::TActionList* Actions() const noexcept { return actions_; }
    vcl::TMainMenu* MainMenu() const noexcept { return menu_; }
    vcl::TPageControl* Pages() const noexcept { return pages_; }
    vcl::TPageControl* Panels() const noexcept { return panels_; }
    vcl::TStatusBar* StatusBar() const noexcept { return statusBar_; }
    TScriptLog* Log() const noexcept { return log_; }
    TPSScriptEx& Script() const noexcept { return *script_; }
    editor::TSynCompletionProposal* CodeProposal() const noexcept { return proposal_.get(); }
    editor::TSynPasSyn* Highlighter() const noexcept { return highlighter_.get(); }
    const TSearchReplaceRec& SearchRec() const noexcept { return searchRec_; }
    const TSearchReplaceRec& ReplaceRec() const noexcept { return replaceRec_; }

    void UpdateStatusBar();
    // Fills the completion pop-up for the active tab (its OnExecute).
    void FillCompletion(const QString& word);
    // Makes page index active; its editor gets the keyboard focus.
    void ActivateTab(int index);
    // Selects the next (or previous) file tab, wrapping around.
    void SelectNextTab(bool forward);

    // Where the compiled form of a script goes: beside it, or in the folder
    // of its name when that folder exists.
    static QString CompiledFileName(const QString& scriptFile);
    // The unit name at the caret of the line (column 1-based): from the
    // start of the word there to the first character that ends a file name.
    static QString UnitNameAt(const QString& line, int column);

    // The find and replace dialog: fills the record (starting from it) and
    // answers OK. Unset, Find and Replace do nothing.
    using SearchDialog = std::function<bool(TSearchReplaceAction action, TSearchReplaceRec& rec)>;
    static SearchDialog& SearchDialogHook();
    // The search in files: starts a search panel on a new page of Panels,
    // given the first search text. Unset, the action stays disabled.
    using SearchInFiles = std::function<void(TDlgCodeEditor& window, const QString& text)>;
    static SearchInFiles& SearchInFilesHook();
    // The unit view: given the active tab's script, its file and every open
    // tab's file, answers the units chosen (OK) or nothing. Unset, the action
    // stays disabled.
    using ViewUnits = std::function<QStringList(const QString& scriptFile, const QString& fileName,
                                                const QStringList& openFiles)>;
    static ViewUnits& ViewUnitHook();
    // Shows the compiled code's text; unset, a modal window with a read-only
    // editor.
    using TextViewer = std::function<void(const QString& caption, const QString& text)>;
    static TextViewer& DecompileViewerHook();

    // Every action's update (idle processing asks it of visible forms): the
    // menus are not controls, so the base class would not reach them.
    void UpdateActions() override;
    // WM_SEARCH_IN_FILES: a search panel has finished.
    std::int32_t Perform(std::uint32_t msg, std::int32_t wParam, std::int32_t lParam) override;

protected:
    bool CloseQuery() override;
    void DoShow() override;
    void Resize() override;

private:
    void buildActions();
    void buildMenus();
    void buildControls();
    TTabItem* itemOfSheet(vcl::TTabSheet* sheet) const;
    editor::TSynEdit* activeEditor() const;
    void focusActiveEditor();
    editor::TSynEdit* CreateEditor(vcl::TWinControl* parent, bool full);
    void editorStatusChanged(editor::TSynEdit* e, int changes);
    void setTabImage(TTabItem& item);
    bool saveReporting(TTabItem& item, const QString& fileName);
    bool askSaveName(QString& fileName, const QString& storeName);
    void updateActions();

    void actFileOpen();
    void actFileSave();
    bool actFileSaveAs();
    // Searches (or replaces, asking at each hit) in the active editor with
    // rec's options in direction; tells the user when nothing more is found.
    void DoSearchReplace(TSearchReplaceAction action, TDirection direction,
                         const TSearchReplaceRec& rec);
    void actSearch(bool replace);
    void actSearchAgain(bool backward);
    void actInsertGUID();
    void actSearchInFiles();
    void actViewUnit();
    void actOpenFileUnderCaret();
    // The active tab's script when it is a ".kss" that exists, else empty.
    QString compilableScript() const;
    bool compileActive();
    void actCompile();
    void actDecompile();
    void actSaveCompiled();

    TData& data_;
    std::unique_ptr<TPSScriptEx> script_;
    std::unique_ptr<editor::TSynPasSyn> highlighter_;
    std::unique_ptr<editor::TSynCompletionProposal> proposal_;
    std::unique_ptr<vcl::TCustomImageList> images_;
    std::vector<std::unique_ptr<TTabItem>> items_;
    TSearchReplaceRec searchRec_, replaceRec_;

    vcl::TActionList* actions_ = nullptr;
    vcl::TMainMenu* menu_ = nullptr;
    vcl::TPopupMenu* menuPage_ = nullptr;
    vcl::TPopupMenu* menuEditor_ = nullptr;
    vcl::TPageControl* pages_ = nullptr;
    vcl::TPageControl* panels_ = nullptr;
    vcl::TSplitter* splitter_ = nullptr;
    vcl::TStatusBar* statusBar_ = nullptr;
    int fixedPanelsWidth_ = 290; // the status bar panels after the message
    vcl::TTabSheet* logPage_ = nullptr;
    TScriptLog* log_ = nullptr;
    vcl::TTimer* timer_ = nullptr;
    vcl::TTimer* idle_ = nullptr;
};

// The one editor window, while it exists.
extern TDlgCodeEditor* CodeEditor;

// Installs the editor's maker in the data module (the window is made on the
// first OpenInEditor) and its highlighting hook in the settings dialog.
void InstallCodeEditor(TData& data);
// What closing the main window asks: every tab closed (none refused).
bool CloseCodeEditorTabs();

} // namespace host
