#pragma once
// TDlgMusicList: the music list in a dialog or wizard page, with add,
// delete, move and select-all actions; the script takes the result as
// copies (GetTrackList).
//
// The actions' shortcuts belong to MenuList, the pop-up menu of the list's
// and the buttons' panels: a key runs an action only while the focus is in
// the list or on the dialog's buttons. A control a script puts elsewhere
// on the page (a memo) keeps its own Delete and Ctrl+A, and the dialog's
// form never runs the shortcuts by itself.

#include "host/basicform.h"
#include "platform/vtree/virtualstringtree.h"

#include <QString>

namespace rtl {
class TWideStrings;
class TWideStringList;
} // namespace rtl
namespace vcl {
class TAction;
class TActionList;
class TButton;
class TPanel;
class TPopupMenu;
} // namespace vcl

namespace media {

class TAudioTrackList;
class TMusicList;

// The open dialog's filter: the first entry of Filter with ";*.cue" added
// to its masks, the CUE entry, then the rest of Filter.
QString MusicOpenFilter(const QString& Filter);

class TDlgMusicList : public host::TBasicDialog {
    KS_RTL_CLASS(TDlgMusicList, "TDlgMusicList", host::TBasicDialog)
public:
    explicit TDlgMusicList(bool Embedded);
    ~TDlgMusicList() override;

    void AddFiles(const rtl::TWideStrings* AFiles);
    bool IsEmpty() const;
    void ClearList();
    // A new list (the caller's) with a copy of every row's track, in order.
    TAudioTrackList* GetTrackList() const;
    const QString& Filter() const noexcept { return filter_; }
    void SetFilter(const QString& f) { filter_ = f; }
    QString Formats() const;
    void SetFormats(const QString& f);
    // New lists (the caller's) of the file names of every row / the selected rows.
    rtl::TWideStringList* Files() const;
    rtl::TWideStringList* SelectedFiles() const;
    int TrackCount() const;

    // Handlers (the script's view names them).
    void ActFilesAddExecute(rtl::TObject* Sender);
    void ActFilesDeleteUpdate(rtl::TObject* Sender);
    void ActFilesDeleteExecute(rtl::TObject* Sender);
    void ActFilesUpExecute(rtl::TObject* Sender);
    void ActFilesDownExecute(rtl::TObject* Sender);
    void ActFilesSelectAllUpdate(rtl::TObject* Sender);
    void ActFilesSelectAllExecute(rtl::TObject* Sender);
    void MusicListContextPopup(rtl::TObject* Sender, vcl::TPoint MousePos, bool& Handled);
    void MusicListDblClick(rtl::TObject* Sender);

    // Only MenuList runs this dialog's shortcuts (see above).
    bool IsShortCut(std::uint16_t key, vcl::TShiftState shift) override;

    TMusicList* MusicList() const noexcept { return musicList_; }
    vcl::TPanel* PanelList() const noexcept { return panelList_; }
    vcl::TPanel* PanelButtons() const noexcept { return panelButtons_; }
    vcl::TPopupMenu* MenuList() const noexcept { return menuList_; }
    vcl::TActionList* ActionList() const noexcept { return actionList_; }
    vcl::TAction* ActFilesAdd() const noexcept { return actAdd_; }
    vcl::TAction* ActFilesDelete() const noexcept { return actDelete_; }
    vcl::TAction* ActFilesUp() const noexcept { return actUp_; }
    vcl::TAction* ActFilesDown() const noexcept { return actDown_; }
    vcl::TAction* ActFilesSelectAll() const noexcept { return actSelectAll_; }
    vcl::TButton* ButtonAdd() const noexcept { return buttons_[0]; }
    vcl::TButton* ButtonDelete() const noexcept { return buttons_[1]; }
    vcl::TButton* ButtonUp() const noexcept { return buttons_[2]; }
    vcl::TButton* ButtonDown() const noexcept { return buttons_[3]; }

private:
    TMusicList* musicList_ = nullptr;
    vcl::TPanel* panelList_ = nullptr;
    vcl::TPanel* panelButtons_ = nullptr;
    vcl::TPopupMenu* menuList_ = nullptr;
    vcl::TActionList* actionList_ = nullptr;
    vcl::TAction* actAdd_ = nullptr;
    vcl::TAction* actDelete_ = nullptr;
    vcl::TAction* actUp_ = nullptr;
    vcl::TAction* actDown_ = nullptr;
    vcl::TAction* actSelectAll_ = nullptr;
    vcl::TButton* buttons_[4] = {};
    QString filter_;
};

} // namespace media
