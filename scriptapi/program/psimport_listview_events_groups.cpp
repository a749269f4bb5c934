// TListView's event properties OnColumnSizeChanged to OnGroupExpand:
// the column events of sizes, structure and visibility, the list's
// double click, end of an update and drag image, and the group events of
// clicks, collapsing, comparing, context menus and expanding.

#include "scriptapi/program/psimport_listview_events_p.h"

namespace scriptapi::lvbind::events {

namespace {

const MemberDecl kGroupEvents[] = {
    LV_EVENT("OnColumnSizeChanged", "TColumnSizeChangedEvent", &LV::OnColumnSizeChanged),
    LV_EVENT("OnColumnSizeChanging", "TColumnSizeChangingEvent", &LV::OnColumnSizeChanging),
    LV_EVENT("OnColumnStructureChange", "TNotifyEvent", &LV::OnColumnStructureChange),
    LV_EVENT("OnColumnVisibilityChanged", "TColumnVisibilityChangeEvent",
             &LV::OnColumnVisibilityChanged),
    LV_EVENT("OnColumnVisibilityChanging", "TColumnVisibilityChangingEvent",
             &LV::OnColumnVisibilityChanging),
    LV_EVENT("OnDblClick", "TDblClickEvent", &LV::OnDblClick),
    LV_EVENT("OnEndUpdate", "TNotifyEvent", &LV::OnEndUpdate),
    LV_EVENT("OnGetDragImage", "TGetDragImageEvent", &LV::OnGetDragImage),
    LV_EVENT("OnGroupClick", "TGroupClickEvent", &LV::OnGroupClick),
    LV_EVENT("OnGroupCollapse", "TGroupCollapseEvent", &LV::OnGroupCollapse),
    LV_EVENT("OnGroupCollapsing", "TGroupCollapsingEvent", &LV::OnGroupCollapsing),
    LV_EVENT("OnGroupCompare", "TGroupCompareEvent", &LV::OnGroupCompare),
    LV_EVENT("OnGroupContextMenu", "TGroupContextMenuEvent", &LV::OnGroupContextMenu),
    LV_EVENT("OnGroupDblClick", "TGroupDblClickEvent", &LV::OnGroupDblClick),
    LV_EVENT("OnGroupExpand", "TGroupExpandEvent", &LV::OnGroupExpand),
};
static_assert(std::size(kGroupEvents) == 15);

} // namespace

std::span<const MemberDecl> groupEvents() {
    return kGroupEvents;
}

} // namespace scriptapi::lvbind::events
