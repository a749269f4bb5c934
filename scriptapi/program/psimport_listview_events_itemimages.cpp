// TListView's event properties OnItemGetImageIndex to OnItemSelectionsChanged:
// the item events of images, tile details, hot tracking, drawing,
// initialising, the mouse, painting and selection.

#include "scriptapi/program/psimport_listview_events_p.h"

namespace scriptapi::lvbind::events {

namespace {

// Every row here is a plain LV_EVENT. Writing stores the script's handler unchanged, and reading
// returns whatever the field holds. Item, group and column arguments still reach the handler
// through ElementCell's hand-out hook, so a Free in the handler goes through the element's
// collection. Rows follow declaration order from OnItemGetImageIndex to OnItemSelectionsChanged,
// after itemEvents' last row, OnItemGetGroupKey.
const MemberDecl kItemImageEvents[] = {
    LV_EVENT("OnItemGetImageIndex", "TItemGetImageIndexEvent", &LV::OnItemGetImageIndex),
    LV_EVENT("OnItemGetImageList", "TItemGetImageListEvent", &LV::OnItemGetImageList),
    LV_EVENT("OnItemGetTileDetail", "TItemGetTileDetailEvent", &LV::OnItemGetTileDetail),
    LV_EVENT("OnItemGetTileDetailCount", "TItemGetTileDetailCountEvent",
             &LV::OnItemGetTileDetailCount),
    LV_EVENT("OnItemHotTrack", "TItemHotTrackEvent", &LV::OnItemHotTrack),
    LV_EVENT("OnItemImageDraw", "TItemImageDrawEvent", &LV::OnItemImageDraw),
    LV_EVENT("OnItemImageDrawIsCustom", "TItemImageDrawIsCustomEvent",
             &LV::OnItemImageDrawIsCustom),
    LV_EVENT("OnItemImageGetSize", "TItemImageGetSizeEvent", &LV::OnItemImageGetSize),
    LV_EVENT("OnItemInitialize", "TItemInitializeEvent", &LV::OnItemInitialize),
    LV_EVENT("OnItemMouseDown", "TItemMouseDownEvent", &LV::OnItemMouseDown),
    LV_EVENT("OnItemMouseUp", "TItemMouseUpEvent", &LV::OnItemMouseUp),
    LV_EVENT("OnItemPaintText", "TItemPaintTextEvent", &LV::OnItemPaintText),
    LV_EVENT("OnItemSelectionChanged", "TItemSelectionChangeEvent", &LV::OnItemSelectionChanged),
    LV_EVENT("OnItemSelectionChanging", "TItemSelectionChangingEvent",
             &LV::OnItemSelectionChanging),
    LV_EVENT("OnItemSelectionsChanged", "TItemSelectionsChangedEvent",
             &LV::OnItemSelectionsChanged),
};
// Keeps the part at 15 rows; it is one of the eight such parts behind the 137 total.
static_assert(std::size(kItemImageEvents) == 15);

} // namespace

// A view of the static array, valid as long as the program runs.
std::span<const MemberDecl> itemImageEvents() {
    return kItemImageEvents;
}

} // namespace scriptapi::lvbind::events
