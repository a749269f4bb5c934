/*
 * Exposes the music list dialog to scripts as a TBasicDialog descendant. The class table lists the
 * dialog's panels, actions and popup menu, seven menu items fetched by position from that menu,
 * the action handlers and the list operations. Three readers hand the script freshly made lists
 * that it must free. One table serves both the compile-time declaration and the run-time binding.
 */
#include "scriptapi/program/psimport_dlgmusiclist.h"

#include "media/audiotracklist.h"
#include "media/dlgmusiclist.h"
#include "platform/rtl/stringswide.h"
#include "platform/rtl/widestringlist.h"
#include "platform/vcl/action.h"
#include "platform/vcl/actionlist.h"
#include "platform/vcl/menuitem.h"
#include "platform/vcl/panel.h"
#include "platform/vcl/popupmenu.h"
#include "scriptapi/platform/bindingtables.h"
#include "scriptapi/platform/visualmembers.h"
#include "scriptapi/program/dlgcomponents_p.h"

#include <cstdint>

namespace scriptapi {

namespace {

using media::TDlgMusicList;
using pascal::NativeCall;

// Script argument 1 goes to the dialog's constructor as its Boolean parameter.
rtl::TObject* makeDialog(NativeCall& c) {
    return new TDlgMusicList(c.boolArg(1));
}

// The list menu's items in the order the dialog builds them: add, delete,
// a line, select all, a line, up, down.
template <int I> rtl::TObject* menuItem(const TDlgMusicList& d) {
    vcl::TPopupMenu* menu = d.MenuList();
    vcl::TMenuItem* items = menu ? menu->Items() : nullptr;
    return items && I < items->Count() ? items->Items(I) : nullptr;
}

void TDlgMusicList_MusicListContextPopup(NativeCall& c) {
    // Handled is a var Boolean held as one byte. It is read before the call so the handler sees
    // the script's value, and written back afterwards so the script sees any change. The arguments
    // are 1 Sender, 2 the TPoint record and 3 Handled.
    bool handled = loadVar<std::uint8_t>(c, 3) != 0;
    self<TDlgMusicList>(c).MusicListContextPopup(objectOf(c.objArg(1)),
                                                 recordArg<vcl::TPoint>(c, 2), handled);
    storeVar<std::uint8_t>(c, 3, handled ? 1 : 0);
}

// New objects for the script, which frees them.
void TDlgMusicList_GetTrackList(NativeCall& c) {
    // Each call answers a new object through returnNewObject, so two calls give two separate
    // lists, each of which the script must free.
    returnNewObject(c, self<TDlgMusicList>(c).GetTrackList());
}
void TDlgMusicList_Files_Read(NativeCall& c) {
    returnNewObject(c, self<TDlgMusicList>(c).Files());
}
void TDlgMusicList_SelectedFiles_Read(NativeCall& c) {
    returnNewObject(c, self<TDlgMusicList>(c).SelectedFiles());
}

#define KS_COMPONENT(Name, Type, Get) KS_DLG_COMPONENT(TDlgMusicList, Name, Type, Get)
#define KS_HANDLER(Name) KS_M("Procedure " #Name "( Sender : TObject)", &TDlgMusicList::Name)

// The script names N01, N1 to N5 and ActFilesSelectAll1 map to menu positions 0 to 6. Reordering
// the dialog's menu changes what each of these names returns.
const MemberDecl kMembers[] = {
    KS_COMPONENT("PanelList", "TPanel", &TDlgMusicList::PanelList),
    KS_COMPONENT("PanelButtons", "TPanel", &TDlgMusicList::PanelButtons),
    KS_COMPONENT("Actions", "TActionList", &TDlgMusicList::ActionList),
    KS_COMPONENT("ActFilesSelectAll", "TAction", &TDlgMusicList::ActFilesSelectAll),
    KS_COMPONENT("ActFilesDown", "TAction", &TDlgMusicList::ActFilesDown),
    KS_COMPONENT("ActFilesUp", "TAction", &TDlgMusicList::ActFilesUp),
    KS_COMPONENT("ActFilesDelete", "TAction", &TDlgMusicList::ActFilesDelete),
    KS_COMPONENT("ActFilesAdd", "TAction", &TDlgMusicList::ActFilesAdd),
    KS_COMPONENT("MenuList", "TPopupMenu", &TDlgMusicList::MenuList),
    KS_COMPONENT("N01", "TMenuItem", &menuItem<0>),
    KS_COMPONENT("N1", "TMenuItem", &menuItem<1>),
    KS_COMPONENT("N2", "TMenuItem", &menuItem<2>),
    KS_COMPONENT("ActFilesSelectAll1", "TMenuItem", &menuItem<3>),
    KS_COMPONENT("N3", "TMenuItem", &menuItem<4>),
    KS_COMPONENT("N4", "TMenuItem", &menuItem<5>),
    KS_COMPONENT("N5", "TMenuItem", &menuItem<6>),
    KS_HANDLER(ActFilesAddExecute),
    KS_HANDLER(ActFilesDeleteUpdate),
    KS_HANDLER(ActFilesDeleteExecute),
    KS_HANDLER(ActFilesUpExecute),
    KS_HANDLER(ActFilesDownExecute),
    KS_HANDLER(ActFilesSelectAllUpdate),
    KS_HANDLER(ActFilesSelectAllExecute),
    method("Procedure MusicListContextPopup( Sender : TObject; MousePos : TPoint; var Handled : "
           "Boolean)",
           TDlgMusicList_MusicListContextPopup),
    KS_M("Procedure AddFiles( AFiles : TWideStringList)", &TDlgMusicList::AddFiles),
    KS_M("Function IsEmpty : Boolean", &TDlgMusicList::IsEmpty),
    KS_M("Procedure ClearList", &TDlgMusicList::ClearList),
    method("Function GetTrackList : TAudioTrackList", TDlgMusicList_GetTrackList),
    visual::rows::kFilter<TDlgMusicList>,
    KS_RW("Formats", "WideString", &TDlgMusicList::Formats, &TDlgMusicList::SetFormats),
    property("Files", "TWideStringList", 1, TDlgMusicList_Files_Read, nullptr),
    property("SelectedFiles", "TWideStringList", 1, TDlgMusicList_SelectedFiles_Read, nullptr),
    KS_RO("TrackCount", "Integer", &TDlgMusicList::TrackCount),
};

#undef KS_COMPONENT
#undef KS_HANDLER

// TBasicDialog.Create is the only constructor offered, and it routes to makeDialog.
const FactoryDecl kFactories[] = {{"TBasicDialog.Create", makeDialog}};
const ClassTable kClass = {"TDlgMusicList", "TBasicDialog", &TDlgMusicList::staticClassInfo,
                           kMembers,        nullptr,        kFactories};

} // namespace

void TPSImport_DlgMusicList::CompileImport(pascal::Compiler& compiler) {
    DeclareScriptClass(compiler, kClass);
}

void TPSImport_DlgMusicList::ExecImport(pascal::Executor& exec) {
    BindScriptClass(exec, kClass);
}

} // namespace scriptapi
