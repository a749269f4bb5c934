// TListView's event properties OnAfterPaint to OnColumnFreeing:
// the list-wide painting, grouping and clipboard events and the column
// events of checks, clicks, enabling and freeing.

#include "scriptapi/program/psimport_listview_events_p.h"

namespace scriptapi::lvbind::events {

namespace {

const MemberDecl kColumnEvents[] = {
    LV_EVENT("OnAfterPaint", "TAfterPaintEvent", &LV::OnAfterPaint),
    LV_EVENT("OnAutoGroupGetKey", "TAutoGroupGetKeyEvent", &LV::OnAutoGroupGetKey),
    LV_EVENT("OnAutoSortGroupCreate", "TAutoSortGroupCreateEvent", &LV::OnAutoSortGroupCreate),
    LV_EVENT("OnClipboardCopy", "TClipboardEvent", &LV::OnClipboardCopy),
    LV_EVENT("OnClipboardCut", "TClipboardCutEvent", &LV::OnClipboardCut),
    LV_EVENT("OnClipboardPaste", "TClipboardEvent", &LV::OnClipboardPaste),
    LV_EVENT("OnColumnCheckChanged", "TColumnCheckChangeEvent", &LV::OnColumnCheckChanged),
    LV_EVENT("OnColumnCheckChanging", "TColumnCheckChangingEvent", &LV::OnColumnCheckChanging),
    LV_EVENT("OnColumnClick", "TColumnClickEvent", &LV::OnColumnClick),
    LV_EVENT("OnColumnContextMenu", "TColumnContextMenuEvent", &LV::OnColumnContextMenu),
    LV_EVENT("OnColumnDblClick", "TColumnDblClickEvent", &LV::OnColumnDblClick),
    LV_EVENT("OnColumnDropDownButtonClick", "TColumnDropDownButtonClickEvent",
             &LV::OnColumnDropDownButtonClick),
    LV_EVENT("OnColumnEnableChanged", "TColumnEnableChangeEvent", &LV::OnColumnEnableChanged),
    LV_EVENT("OnColumnEnableChanging", "TColumnEnableChangingEvent", &LV::OnColumnEnableChanging),
    LV_EVENT("OnColumnFreeing", "TColumnFreeingEvent", &LV::OnColumnFreeing),
};
static_assert(std::size(kColumnEvents) == 15);

} // namespace

std::span<const MemberDecl> columnEvents() {
    return kColumnEvents;
}

} // namespace scriptapi::lvbind::events
