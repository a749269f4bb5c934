#pragma once
// TDlgSearchReplace: the script editor's find and replace dialog ("Поиск
// текста" / "Замена текста"): the search text and, for replacing, the
// replace text, each an editable list of recent texts, and the options of
// the search. In both texts "#9" stands for a tab and "##" for "#". A
// history holds 50 texts at most, newest first; a text used again moves to
// the top.

#include "host/basicform.h"

#include <QString>
#include <QStringList>
#include <cstdint>

namespace vcl {
class TButton;
class TCheckBox;
class TComboBox;
class TGroupBox;
class TPanel;
class TRadioGroup;
} // namespace vcl

namespace host {

enum class TSearchReplaceAction : std::uint8_t { srSearch, srReplace };
enum class TDirection : std::uint8_t { dirForward, dirBackward };
enum class TSearchIn : std::uint8_t { siWholeText, siSelText };
enum class TStartFrom : std::uint8_t { sfTextBegin, sfCaretPos };

// What a find or replace asks of the user: the record the dialog starts
// from and gives back (the editor window keeps one for Find, one for
// Replace). A history is the lines of a text, CR LF-separated, newest first.
struct TSearchReplaceRec {
    TDirection Direction = TDirection::dirForward;
    TStartFrom StartFrom = TStartFrom::sfCaretPos;
    TSearchIn SearchIn = TSearchIn::siWholeText;
    bool CaseSensitive = false;
    bool WholeWordsOnly = false;
    QString SearchStr, SearchHistory;
    QString ReplaceStr, ReplaceHistory;
};

class TDlgSearchReplace : public TBasicForm {
    KS_RTL_CLASS(TDlgSearchReplace, "TDlgSearchReplace", TBasicForm)
public:
    explicit TDlgSearchReplace(rtl::TComponent* owner = nullptr);

    // Modal over the active form; true for OK.
    bool Execute();

    TSearchReplaceAction Action() const noexcept { return action_; }
    // The replace row shows only for srReplace; the caption follows.
    void SetAction(TSearchReplaceAction action);
    bool CaseSensitive() const;
    void SetCaseSensitive(bool v);
    bool WholeWordsOnly() const;
    void SetWholeWordsOnly(bool v);
    TDirection Direction() const;
    void SetDirection(TDirection d);
    TSearchIn SearchIn() const;
    void SetSearchIn(TSearchIn s);
    TStartFrom StartFrom() const;
    void SetStartFrom(TStartFrom s);

    // The box's text decoded ("#9" a tab, then "##" "#"); writing sets the
    // box's text as it is.
    QString SearchStr() const;
    void SetSearchStr(const QString& s);
    QString ReplaceStr() const;
    void SetReplaceStr(const QString& s);
    // Reading first moves the box's text to the top of its list (at most 50
    // entries kept) and gives the list's lines, CR LF-separated.
    QString SearchHistory();
    void SetSearchHistory(const QString& text);
    QString ReplaceHistory();
    void SetReplaceHistory(const QString& text);

    // "#9" becomes a tab, then "##" becomes "#".
    static QString DecodeText(const QString& text);
    // history (lines) with text at the top: moved up when present, inserted
    // when new; the 51st and later entries dropped.
    static QStringList MoveToTop(QStringList history, const QString& text);

    vcl::TComboBox* SearchBox() const noexcept { return search_; }
    vcl::TComboBox* ReplaceBox() const noexcept { return replace_; }
    vcl::TButton* OkButton() const noexcept { return ok_; }

    // The dialog as the editor window's search dialog: filled from rec, run,
    // and on OK rec takes back the options, texts and histories.
    static bool Run(TSearchReplaceAction action, TSearchReplaceRec& rec);

private:
    QString history(vcl::TComboBox* box);
    void layout();

    TSearchReplaceAction action_ = TSearchReplaceAction::srSearch;
    vcl::TComboBox* search_ = nullptr;
    vcl::TPanel* replacePanel_ = nullptr;
    vcl::TComboBox* replace_ = nullptr;
    vcl::TGroupBox* options_ = nullptr;
    vcl::TCheckBox* case_ = nullptr;
    vcl::TCheckBox* wholeWords_ = nullptr;
    vcl::TRadioGroup* direction_ = nullptr;
    vcl::TRadioGroup* scope_ = nullptr;
    vcl::TRadioGroup* origin_ = nullptr;
    vcl::TButton* ok_ = nullptr;
    vcl::TButton* cancel_ = nullptr;
};

// Makes the dialog the editor window's search dialog.
void InstallSearchReplaceDialog();

} // namespace host
