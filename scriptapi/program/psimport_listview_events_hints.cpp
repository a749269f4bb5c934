// TListView's event properties OnGroupSetImageIndex to OnItemCheckChanging:
// the last group events, the header's mouse events, the hint events,
// the incremental search and the item check events.

#include "scriptapi/program/psimport_listview_events_p.h"

namespace scriptapi::lvbind::events {

namespace {

// The four hint and search rows use LV_TARGET_EVENT. Its wrapper passes argument K to the hand-out
// hook before the script's handler runs. K is 1 for the hint events, where the list view comes
// first, and 0 for OnIncrementalSearch, whose first argument is the target. OnHintPauseTime stays
// a plain LV_EVENT and gets no wrapper.
const MemberDecl kHintEvents[] = {
    LV_EVENT("OnGroupSetImageIndex", "TGroupSetImageIndexEvent", &LV::OnGroupSetImageIndex),
    LV_EVENT("OnGroupStructureChange", "TNotifyEvent", &LV::OnGroupStructureChange),
    LV_EVENT("OnGroupVisibilityChanged", "TGroupVisibilityChangeEvent",
             &LV::OnGroupVisibilityChanged),
    LV_EVENT("OnGroupVisibilityChanging", "TGroupVisibilityChangingEvent",
             &LV::OnGroupVisibilityChanging),
    LV_EVENT("OnHeaderDblClick", "THeaderDblClickEvent", &LV::OnHeaderDblClick),
    LV_EVENT("OnHeaderMouseDown", "THeaderMouseEvent", &LV::OnHeaderMouseDown),
    LV_EVENT("OnHeaderMouseMove", "TMouseMoveEvent", &LV::OnHeaderMouseMove),
    LV_EVENT("OnHeaderMouseUp", "THeaderMouseEvent", &LV::OnHeaderMouseUp),
    LV_TARGET_EVENT("OnHintCustomDraw", "THintCustomDrawEvent", &LV::OnHintCustomDraw, 1),
    LV_TARGET_EVENT("OnHintCustomInfo", "THintCustomizeInfoEvent", &LV::OnHintCustomInfo, 1),
    LV_EVENT("OnHintPauseTime", "THintPauseTimeEvent", &LV::OnHintPauseTime),
    LV_TARGET_EVENT("OnHintPopup", "THintPopupEvent", &LV::OnHintPopup, 1),
    LV_TARGET_EVENT("OnIncrementalSearch", "TIncrementalSearchEvent", &LV::OnIncrementalSearch, 0),
    LV_EVENT("OnItemCheckChange", "TItemCheckChangeEvent", &LV::OnItemCheckChange),
    LV_EVENT("OnItemCheckChanging", "TItemCheckChangingEvent", &LV::OnItemCheckChanging),
};
// Fifteen rows like every other part; this check makes a changed count fail the build.
static_assert(std::size(kHintEvents) == 15);

} // namespace

// Returns the static table as a span; nothing is copied.
std::span<const MemberDecl> hintEvents() {
    return kHintEvents;
}

} // namespace scriptapi::lvbind::events
