#pragma once
// TDlgSelectGenre: the user ticks music genres in a standard list loaded
// from a text file and/or types custom ones, one a line; with
// AppendStdGenres the typed genres are merged into the list file when the
// dialog closes with OK, so they are offered next time.
//
// The list file: a name with a folder that names an existing file is used
// as it is. A bare name is the user's copy (per-user data folder +
// "templates/") when there is one, else the program's (program folder +
// "modules/templates/"); the merge writes only the user's copy, so the
// program folder is never written. A bare name holding ".." or a
// separator is refused: it would leave the templates folder.

#include "host/basicform.h"

#include <QString>

namespace rtl {
class TWideStringList;
}
namespace vcl {
class TCheckBox;
class TCheckListBox;
class TMemo;
class TPanel;
} // namespace vcl

namespace media {

class TDlgSelectGenre : public host::TBasicDialog {
    KS_RTL_CLASS(TDlgSelectGenre, "TDlgSelectGenre", host::TBasicDialog)
public:
    explicit TDlgSelectGenre(bool Embedded);
    ~TDlgSelectGenre() override;

    // Chooses the genre file and loads StdGenres from it (byte-order mark:
    // UTF-16 or UTF-8, else cp1251). A missing file raises the list's
    // EFOpenError; a bare name with ".." or a separator raises EFOpenError.
    void LoadStdGenres(const QString& FileName);
    // A new list (the caller's): the ticked standard genres in list order
    // (when UseStdGenres is checked), then the typed lines, trimmed, empty
    // ones dropped (when UseCustomGenres is checked).
    rtl::TWideStringList* GetSelectedGenres() const;
    // Shows the dialog modally; true for OK. Only OK merges the typed
    // genres into the genre file (Cancel leaves it as it was).
    bool Execute();
    // The merge itself: when AppendStdGenres is checked and the memo has a
    // line, the standard and typed genres (trimmed), sorted without regard
    // to case, duplicates and blank lines dropped, are written durably as
    // UTF-16 LE with a byte-order mark. A failed write raises its
    // EFCreateError and leaves the old file.
    void MergeCustomGenres();

    // The file LoadStdGenres read, and the one the merge writes.
    const QString& GenreFile() const noexcept { return genreFile_; }
    const QString& WriteFile() const noexcept { return writeFile_; }

    // Where bare names are looked up (the per-user copy first).
    static QString UserTemplatesPath();
    static QString ProgramTemplatesPath();

    void OKClick(rtl::TObject* Sender);
    void StdGenresClickCheck(rtl::TObject* Sender);
    void CustomGenresChange(rtl::TObject* Sender);

    vcl::TCheckBox* UseStdGenres() const noexcept { return useStdGenres_; }
    vcl::TPanel* PanelStdGenres() const noexcept { return panelStdGenres_; }
    vcl::TCheckListBox* StdGenres() const noexcept { return stdGenres_; }
    vcl::TCheckBox* UseCustomGenres() const noexcept { return useCustomGenres_; }
    vcl::TPanel* PanelCustomGenres() const noexcept { return panelCustomGenres_; }
    vcl::TMemo* CustomGenres() const noexcept { return customGenres_; }
    vcl::TCheckBox* AppendStdGenres() const noexcept { return appendStdGenres_; }

private:
    vcl::TCheckBox* useStdGenres_ = nullptr;
    vcl::TPanel* panelStdGenres_ = nullptr;
    vcl::TCheckListBox* stdGenres_ = nullptr;
    vcl::TCheckBox* useCustomGenres_ = nullptr;
    vcl::TPanel* panelCustomGenres_ = nullptr;
    vcl::TMemo* customGenres_ = nullptr;
    vcl::TCheckBox* appendStdGenres_ = nullptr;
    QString genreFile_;
    QString writeFile_;
};

} // namespace media
