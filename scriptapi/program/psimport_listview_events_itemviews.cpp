// TListView's event properties OnItemSetCaption to OnViewChange:
// the item events of captions, group keys, images and tile details
// being set, structure, thumbnails and visibility, and the list's key,
// background, scroll, sort and view events.

#include "scriptapi/program/psimport_listview_events_p.h"

namespace scriptapi::lvbind::events {

namespace {

const MemberDecl kItemViewEvents[] = {
    LV_EVENT("OnItemSetCaption", "TItemSetCaptionEvent", &LV::OnItemSetCaption),
    LV_EVENT("OnItemSetGroupKey", "TItemSetGroupKeyEvent", &LV::OnItemSetGroupKey),
    LV_EVENT("OnItemSetImageIndex", "TItemSetImageIndexEvent", &LV::OnItemSetImageIndex),
    LV_EVENT("OnItemSetTileDetail", "TItemSetTileDetailEvent", &LV::OnItemSetTileDetail),
    LV_EVENT("OnItemStructureChange", "TNotifyEvent", &LV::OnItemStructureChange),
    LV_EVENT("OnItemThumbnailDraw", "TItemThumbnailDrawEvent", &LV::OnItemThumbnailDraw),
    LV_EVENT("OnItemVisibilityChanged", "TItemVisibilityChangeEvent", &LV::OnItemVisibilityChanged),
    LV_EVENT("OnItemVisibilityChanging", "TItemVisibilityChangingEvent",
             &LV::OnItemVisibilityChanging),
    LV_EVENT("OnKeyAction", "TKeyActionEvent", &LV::OnKeyAction),
    LV_EVENT("OnPaintBkGnd", "TPaintBkGndEvent", &LV::OnPaintBkGnd),
    LV_EVENT("OnPaintHeaderBkGnd", "TPaintHeaderBkGndEvent", &LV::OnPaintHeaderBkGnd),
    LV_EVENT("OnScroll", "TScrollEvent", &LV::OnScroll),
    LV_EVENT("OnSortBegin", "TListviewEvent", &LV::OnSortBegin),
    LV_EVENT("OnSortEnd", "TListviewEvent", &LV::OnSortEnd),
    LV_EVENT("OnViewChange", "TViewChangedEvent", &LV::OnViewChange),
};
static_assert(std::size(kItemViewEvents) == 15);

} // namespace

std::span<const MemberDecl> itemViewEvents() {
    return kItemViewEvents;
}

} // namespace scriptapi::lvbind::events
