#pragma once
// TDlgSearchInFiles: the search panel of the script editor's search in
// files, on a page of the editor's bottom tab control: the search text with
// its history, the folder and file mask, sub-folders and letter case, and
// "Начать..." / "Отмена". Finishing posts WM_SEARCH_IN_FILES to the editor
// window (WParam the panel's window handle, LParam the page's), whose
// handler puts the results tree on the page or removes the page.
//
// The history of search texts is kept under "Settings\Editor\FindInFiles"
// of section "Application" as Base64 of its UTF-8 lines (newest first, at
// most 100; a text searched again is inserted again). A value that is not
// valid Base64 or UTF-8 reads as no history.

#include "host/basicform.h"

#include <QString>
#include <QStringList>
#include <cstdint>

namespace vcl {
class TButton;
class TCheckBox;
class TComboBox;
class TEdit;
class TLabel;
class TTabSheet;
} // namespace vcl

namespace host {

class TDlgCodeEditor;

inline constexpr std::uint32_t WM_SEARCH_IN_FILES = 0x8214;

class TDlgSearchInFiles : public TBasicForm {
    KS_RTL_CLASS(TDlgSearchInFiles, "TDlgSearchInFiles", TBasicForm)
public:
    // Reads the settings into the controls and shows itself on page.
    explicit TDlgSearchInFiles(vcl::TTabSheet* page);

    vcl::TTabSheet* Page() const noexcept { return page_; }
    void SetSearchText(const QString& text);
    QString SearchText() const;
    QString SearchMask() const;
    bool RecursiveSearch() const;
    bool CaseSensitive() const;
    bool WholeWordsOnly() const;

    // "Начать..." (tag 1) and "Отмена" (tag 0): a started search stores
    // the settings; either way the editor is told.
    void Finish(int tag);
    // Enabled while the search text is not empty and the mask's folder exists.
    void UpdateStartButton();

    vcl::TComboBox* SearchBox() const noexcept { return cbSearchText_; }
    vcl::TEdit* MaskEdit() const noexcept { return edSearchMask_; }
    vcl::TCheckBox* RecursiveBox() const noexcept { return cbRecursive_; }
    vcl::TCheckBox* CaseBox() const noexcept { return cbCase_; }
    vcl::TButton* StartButton() const noexcept { return btnStart_; }
    vcl::TButton* CancelButton() const noexcept { return btnCancel_; }
    vcl::TButton* BrowseButton() const noexcept { return btnBrowse_; }

    // The history as stored and back: lines, CR LF-separated, as UTF-8 in
    // standard Base64. Damaged text decodes to no lines.
    static QString EncodeHistory(const QStringList& lines);
    static QStringList DecodeHistory(const QString& value);
    // text inserted at the top (also when present); more than 100 entries
    // lose the one at position 101.
    static QStringList AddToHistory(QStringList lines, const QString& text);

private:
    void browse();
    void loadSettings();
    void saveSettings();

    vcl::TTabSheet* page_;
    vcl::TComboBox* cbSearchText_ = nullptr;
    vcl::TEdit* edSearchMask_ = nullptr;
    vcl::TButton* btnBrowse_ = nullptr;
    vcl::TCheckBox* cbRecursive_ = nullptr;
    vcl::TCheckBox* cbCase_ = nullptr;
    vcl::TCheckBox* cbWholeWords_ = nullptr;
    vcl::TButton* btnStart_ = nullptr;
    vcl::TButton* btnCancel_ = nullptr;
};

// The search in files of the editor window: a page "Поиск в файлах" on its
// bottom tab control with a search panel, given the first search text.
void StartSearchInFiles(TDlgCodeEditor& window, const QString& text);
// The editor's handler of WM_SEARCH_IN_FILES: the page's caption becomes
// the search; a cancelled panel's page goes, a started one's panel gives
// way to the results tree. Stale handles change nothing.
void SearchInFilesFinished(TDlgCodeEditor& window, std::uint32_t panel, std::uint32_t page);
// Installs the find and replace dialog and the search in files in the
// editor window's hooks.
void InstallSearchDialogs();

} // namespace host
