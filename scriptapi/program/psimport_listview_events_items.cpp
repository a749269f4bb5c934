// TListView's event properties OnItemClick to OnItemGetGroupKey:
// the item events of clicks, comparing, context menus, editing,
// enabling, focus, freeing, captions and group keys.

#include "scriptapi/program/psimport_listview_events_p.h"

namespace scriptapi::lvbind::events {

namespace {

// Plain LV_EVENT rows from OnItemClick to OnItemGetGroupKey, placed between hintEvents and
// itemImageEvents in the joined order. The type texts are used exactly as written: TItemEditBegin
// and TItemEditEnd carry no Event suffix, and each text must match the event type's declared name.
const MemberDecl kItemEvents[] = {
    LV_EVENT("OnItemClick", "TItemClickEvent", &LV::OnItemClick),
    LV_EVENT("OnItemCompare", "TItemCompareEvent", &LV::OnItemCompare),
    LV_EVENT("OnItemContextMenu", "TItemContextMenuEvent", &LV::OnItemContextMenu),
    LV_EVENT("OnItemDblClick", "TItemDblClickEvent", &LV::OnItemDblClick),
    LV_EVENT("OnItemEditBegin", "TItemEditBegin", &LV::OnItemEditBegin),
    LV_EVENT("OnItemEditEnd", "TItemEditEnd", &LV::OnItemEditEnd),
    LV_EVENT("OnItemEdited", "TItemEditedEvent", &LV::OnItemEdited),
    LV_EVENT("OnItemEnableChange", "TItemEnableChangeEvent", &LV::OnItemEnableChange),
    LV_EVENT("OnItemEnableChanging", "TItemEnableChangingEvent", &LV::OnItemEnableChanging),
    LV_EVENT("OnItemFocusChanged", "TItemFocusChangeEvent", &LV::OnItemFocusChanged),
    LV_EVENT("OnItemFocusChanging", "TItemFocusChangingEvent", &LV::OnItemFocusChanging),
    LV_EVENT("OnItemFreeing", "TItemFreeingEvent", &LV::OnItemFreeing),
    LV_EVENT("OnItemGetCaption", "TItemGetCaptionEvent", &LV::OnItemGetCaption),
    LV_EVENT("OnItemGetEditCaption", "TItemGetEditCaptionEvent", &LV::OnItemGetEditCaption),
    LV_EVENT("OnItemGetGroupKey", "TItemGetGroupKeyEvent", &LV::OnItemGetGroupKey),
};
// Fifteen rows; changing the count breaks the build here, before the 137 total can drift.
static_assert(std::size(kItemEvents) == 15);

} // namespace

// Hands out the static table without copying; the span stays valid for the whole run.
std::span<const MemberDecl> itemEvents() {
    return kItemEvents;
}

} // namespace scriptapi::lvbind::events
