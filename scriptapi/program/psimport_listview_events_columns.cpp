// TListView's event properties OnAfterPaint to OnColumnFreeing:
// the list-wide painting, grouping and clipboard events and the column
// events of checks, clicks, enabling and freeing.

#include "scriptapi/program/psimport_listview_events_p.h"

namespace scriptapi::lvbind::events {

namespace {

using namespace listview;

// The group a handler names for an item must be one of the item's own list
// view: one of another list is ignored as if the handler had named none (the
// default action then decides), so no item ever moves into a group of a
// list that does not hold it.
void autoSortGroupCreateWrite(pascal::NativeCall& c) {
    LV& l = self<LV>(c);
    TAutoSortGroupCreateEvent e = eventArg<TAutoSortGroupCreateEvent>(c, 1);
    if (e) {
        const void* code = e.code();
        const void* data = e.data();
        e = TAutoSortGroupCreateEvent(
            [inner = std::move(e)](LV* sender, TEasyItem* item, int columnIndex,
                                   TEasyGroups* groups, TEasyGroup*& group, bool& doDefault) {
                inner(sender, item, columnIndex, groups, group, doDefault);
                if (group && group->OwnerListView() != sender) group = nullptr;
            },
            code, data);
    }
    l.OnAutoSortGroupCreate = std::move(e);
}

const MemberDecl kColumnEvents[] = {
    LV_EVENT("OnAfterPaint", "TAfterPaintEvent", &LV::OnAfterPaint),
    LV_EVENT("OnAutoGroupGetKey", "TAutoGroupGetKeyEvent", &LV::OnAutoGroupGetKey),
    property("OnAutoSortGroupCreate", "TAutoSortGroupCreateEvent", 0,
             &eventRead<&LV::OnAutoSortGroupCreate>, &autoSortGroupCreateWrite),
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
