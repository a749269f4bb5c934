/*
 * Builds the music list dialog in code: a TMusicList fills the client area above a row of four
 * buttons, and five actions are shared by those buttons and one pop-up menu. The actions call the
 * list's own operations: add through the open dialog, delete, move, and a select-all toggle. Their
 * update handlers enable them from the list's selection and row count. Results leave only as new
 * objects the caller owns: copied tracks from GetTrackList and name lists from Files and
 * SelectedFiles.
 */
#include "media/dlgmusiclist.h"

#include "codelib/apphelpers.h"
#include "codelib/dialoghistory.h"
#include "codelib/shellroutines.h"
#include "media/audiotracklist.h"
#include "media/musiclist.h"
#include "platform/rtl/widestringlist.h"
#include "platform/vcl/action.h"
#include "platform/vcl/actionlist.h"
#include "platform/vcl/button.h"
#include "platform/vcl/keymap.h"
#include "platform/vcl/menuitem.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/panel.h"
#include "platform/vcl/popupmenu.h"
#include "platform/vcl/shortcuts.h"
#include "platform/vcl/sizeconstraints.h"

#include <QPoint>
#include <memory>

namespace media {

// Splits Filter at its first two bars into description, masks and rest, and rebuilds it around the
// CUE entry. Example: "Audio|*.mp3;*.ogg|All|*.*" gives first 5, second 17, masks "*.mp3;*.ogg"
// and rest "All|*.*". The result is "Audio|*.mp3;*.ogg;*.cue|CUE - файлы разметки|*.cue|All|*.*".
// Without a bar the whole text is the description and the masks are empty.
QString MusicOpenFilter(const QString& Filter) {
    const qsizetype first = Filter.indexOf(u'|');
    const qsizetype second = first < 0 ? -1 : Filter.indexOf(u'|', first + 1);
    const QString description = first < 0 ? Filter : Filter.left(first);
    const QString masks = first < 0    ? QString()
                          : second < 0 ? Filter.mid(first + 1)
                                       : Filter.mid(first + 1, second - first - 1);
    const QString rest = second < 0 ? QString() : Filter.mid(second + 1);
    return description + u'|' + masks + QStringLiteral(";*.cue|CUE - файлы разметки|*.cue|") + rest;
}

TDlgMusicList::TDlgMusicList(bool Embedded) : host::TBasicDialog(Embedded) {
    using namespace vcl;
    SetClientWidth(500);
    SetClientHeight(350);
    Constraints()->SetMinWidth(500);
    Constraints()->SetMinHeight(250);
    SetDialogTitle(QStringLiteral("Добавьте в список выбранные аудио-файлы в желаемом порядке"));

    actionList_ = new TActionList(this);
    // Makes an action in actionList_ with its caption and shortcut, and routes its events to
    // member functions through captured member pointers; a null update pointer leaves OnUpdate
    // unset.
    auto action = [this](const QString& caption, TShortCut shortCut, auto execute, auto update) {
        auto* a = new TAction(this);
        a->SetActionList(actionList_);
        a->SetCaption(caption);
        a->SetShortCut(shortCut);
        a->SetOnExecute(
            rtl::TNotifyEvent([this, execute](rtl::TObject* s) { (this->*execute)(s); }));
        if (update)
            a->SetOnUpdate(
                rtl::TNotifyEvent([this, update](rtl::TObject* s) { (this->*update)(s); }));
        return a;
    };
    using Handler = void (TDlgMusicList::*)(rtl::TObject*);
    // A typed null rather than nullptr: the lambda's update parameter must deduce to a
    // member-function pointer so that the (this->*update) call inside it compiles.
    const Handler none = nullptr;
    actAdd_ =
        action(QStringLiteral("Добавить..."), VK_INSERT, &TDlgMusicList::ActFilesAddExecute, none);
    actDelete_ = action(QStringLiteral("Удалить"), VK_DELETE, &TDlgMusicList::ActFilesDeleteExecute,
                        &TDlgMusicList::ActFilesDeleteUpdate);
    // Up and Down reuse the delete update handler, so each is enabled exactly when at least one
    // row is selected.
    actUp_ = action(QStringLiteral("Поднять"), scCtrl | VK_UP, &TDlgMusicList::ActFilesUpExecute,
                    &TDlgMusicList::ActFilesDeleteUpdate);
    actDown_ = action(QStringLiteral("Опустить"), scCtrl | VK_DOWN,
                      &TDlgMusicList::ActFilesDownExecute, &TDlgMusicList::ActFilesDeleteUpdate);
    actSelectAll_ =
        action(QStringLiteral("Выделить всё"), scCtrl | u'A',
               &TDlgMusicList::ActFilesSelectAllExecute, &TDlgMusicList::ActFilesSelectAllUpdate);

    menuList_ = new TPopupMenu(this);
    auto item = [this](TAction* a) {
        auto* i = new TMenuItem(this);
        i->SetAction(a);
        menuList_->Items()->Add(i);
    };
    auto line = [this] { menuList_->Items()->Add(NewLine()); };
    item(actAdd_);
    item(actDelete_);
    line();
    item(actSelectAll_);
    line();
    item(actUp_);
    item(actDown_);

    // Created before panelList_, so the bottom-aligned button row takes its height first and the
    // client-aligned list fills what remains.
    panelButtons_ = new TPanel(this);
    panelButtons_->SetParent(this);
    panelButtons_->SetBevelOuter(TBevelCut::bvNone);
    panelButtons_->SetCaption(QString());
    panelButtons_->SetBounds(0, ClientHeight() - 35, ClientWidth(), 35);
    panelButtons_->SetAlign(TAlign::alBottom);
    // Both panels carry menuList_, the only owner of the actions' shortcuts.
    panelButtons_->SetPopupMenu(menuList_);
    // Places on the 500-pixel row the dialog is drawn for; the right pair
    // keeps its distance to the right edge of the row as it is now (narrower
    // inside the stand-alone dialog's margins, wider on a wizard page).
    const struct {
        TAction* action;
        int left;
        bool right;
    } buttons[] = {
        {actAdd_, 0, false}, {actDelete_, 110, false}, {actUp_, 290, true}, {actDown_, 400, true}};
    for (int i = 0; i < 4; ++i) {
        auto* b = new TButton(this);
        b->SetParent(panelButtons_);
        // Example: with the panel 500 wide, Up sits at 290 and Down at 400. With 480 they sit at
        // 270 and 380, still 210 and 100 pixels from the right edge, and the right anchor keeps
        // that gap as the dialog resizes.
        const int left =
            buttons[i].right ? panelButtons_->Width() - (500 - buttons[i].left) : buttons[i].left;
        b->SetBounds(left, 5, 100, 25);
        if (buttons[i].right) b->SetAnchors(TAnchors{TAnchorKind::akTop, TAnchorKind::akRight});
        b->SetAction(buttons[i].action);
        // buttons_ keeps the order add, delete, up, down that ButtonAdd to ButtonDown index.
        buttons_[i] = b;
    }

    panelList_ = new TPanel(this);
    panelList_->SetParent(this);
    panelList_->SetBevelOuter(TBevelCut::bvNone);
    panelList_->SetCaption(QString());
    panelList_->SetAlign(TAlign::alClient);
    panelList_->SetPopupMenu(menuList_);

    musicList_ = new TMusicList(this);
    musicList_->SetParent(panelList_);
    musicList_->SetAlign(TAlign::alClient);
    musicList_->SetOnContextPopup(
        TContextPopupEvent([this](rtl::TObject* s, TPoint p, bool& handled) {
            MusicListContextPopup(s, p, handled);
        }));
    musicList_->SetOnDblClick(rtl::TNotifyEvent([this](rtl::TObject* s) { MusicListDblClick(s); }));
}

TDlgMusicList::~TDlgMusicList() = default;

// Every key is declined, whatever its shift state.
bool TDlgMusicList::IsShortCut(std::uint16_t, vcl::TShiftState) {
    return false;
}

void TDlgMusicList::AddFiles(const rtl::TWideStrings* AFiles) {
    musicList_->AddFiles(AFiles);
}

bool TDlgMusicList::IsEmpty() const {
    return musicList_->RootNodeCount() == 0;
}

void TDlgMusicList::ClearList() {
    musicList_->Clear();
}

// Builds into owning pointers so that a throw while copying frees both the list and the half-made
// track. Ownership passes to the caller only at the release on return. Rows whose Track is null
// are skipped.
TAudioTrackList* TDlgMusicList::GetTrackList() const {
    auto list = std::make_unique<TAudioTrackList>();
    for (vtree::PVirtualNode node = musicList_->GetFirst(); node; node = musicList_->GetNext(node))
        if (const TAudioTrack* t = musicList_->Track(node)) {
            auto copy = std::make_unique<TAudioTrack>();
            t->CopyTo(copy.get());
            list->Add(copy.release());
        }
    return list.release();
}

QString TDlgMusicList::Formats() const {
    return musicList_->Formats();
}

void TDlgMusicList::SetFormats(const QString& f) {
    musicList_->SetFormats(f);
}

namespace {
// The returned list is new and belongs to the caller; the names keep their order.
rtl::TWideStringList* listOf(const QStringList& names) {
    auto* list = new rtl::TWideStringList;
    for (const QString& n : names)
        list->Add(n);
    return list;
}
} // namespace

rtl::TWideStringList* TDlgMusicList::Files() const {
    return listOf(musicList_->FileNames(false));
}

rtl::TWideStringList* TDlgMusicList::SelectedFiles() const {
    return listOf(musicList_->FileNames(true));
}

int TDlgMusicList::TrackCount() const {
    return static_cast<int>(musicList_->RootNodeCount());
}

void TDlgMusicList::ActFilesAddExecute(rtl::TObject*) {
    rtl::TWideStringList files;
    // The list changes only when the open dialog reports success; the chosen names fill the local
    // list, which is freed on return.
    if (codelib::XMLGetOpenFileNames(&files, MusicOpenFilter(filter_),
                                     QStringLiteral("BrowseForMusicFiles"), true, QString(), -1))
        musicList_->AddFiles(&files);
}

void TDlgMusicList::ActFilesDeleteUpdate(rtl::TObject* Sender) {
    // Only a sender that is an action is touched; any other sender changes nothing.
    if (auto* a = dynamic_cast<vcl::TAction*>(Sender))
        a->SetEnabled(musicList_->SelectedCount() > 0);
}

void TDlgMusicList::ActFilesDeleteExecute(rtl::TObject*) {
    musicList_->DeleteSelected();
}

void TDlgMusicList::ActFilesUpExecute(rtl::TObject*) {
    musicList_->MoveSelectionUp();
}

void TDlgMusicList::ActFilesDownExecute(rtl::TObject*) {
    musicList_->MoveSelectionDown();
}

void TDlgMusicList::ActFilesSelectAllUpdate(rtl::TObject* Sender) {
    if (auto* a = dynamic_cast<vcl::TAction*>(Sender)) a->SetEnabled(!IsEmpty());
}

void TDlgMusicList::ActFilesSelectAllExecute(rtl::TObject*) {
    // A toggle: with 3 rows and 3 selected the selection is cleared; with 2 of 3 selected every
    // row becomes selected. An empty list counts as all selected (0 equals 0) and clears.
    if (musicList_->SelectedCount() == musicList_->RootNodeCount())
        musicList_->ClearSelection();
    else
        musicList_->SelectAll();
}

void TDlgMusicList::MusicListContextPopup(rtl::TObject*, vcl::TPoint MousePos, bool& Handled) {
    // MousePos arrives in the list's client coordinates, and both menus need screen coordinates.
    const vcl::TPoint at = musicList_->ClientToScreen(MousePos);
    // With Ctrl held, the shell menu for the selected files replaces the list menu. The sorted,
    // case-insensitive list drops names that differ only by case, and Handled takes the shell
    // menu's result.
    if (codelib::IsCtrlPressed()) {
        rtl::TWideStringList files;
        files.SetCaseSensitive(false);
        files.SetDuplicates(rtl::TDuplicates::dupIgnore);
        files.SetSorted(true);
        for (const QString& name : musicList_->FileNames(true))
            files.Add(name);
        Handled = codelib::DisplayContextMenuEx(Handle(), &files, QPoint(at.X, at.Y));
        return;
    }
    menuList_->Popup(at.X, at.Y);
    Handled = true;
}

void TDlgMusicList::MusicListDblClick(rtl::TObject*) {
    // A double click opens the add dialog only on an empty list; on a filled list it does nothing.
    if (IsEmpty()) actAdd_->Execute();
}

} // namespace media
