// TListView's event properties OnGroupExpanding to OnGroupSetDetail:
// the group events of expanding, freeing, captions, details and images
// (asked for and set), hot tracking, initialising and painting.

#include "scriptapi/program/psimport_listview_events_p.h"

namespace scriptapi::lvbind::events {

namespace {

// Rows run in declaration order from OnGroupExpanding to OnGroupSetDetail, continuing where
// groupEvents stops. listViewEventMembers joins the parts in that order, so moving a row between
// files changes where scripts see it. Any TEasyGroup* argument reaches the handler through
// ElementCell, which calls the hand-out hook first.
const MemberDecl kGroupTextEvents[] = {
    LV_EVENT("OnGroupExpanding", "TGroupExpandingEvent", &LV::OnGroupExpanding),
    LV_EVENT("OnGroupFreeing", "TGroupFreeingEvent", &LV::OnGroupFreeing),
    LV_EVENT("OnGroupGetCaption", "TGroupGetCaptionEvent", &LV::OnGroupGetCaption),
    LV_EVENT("OnGroupGetDetail", "TGroupGetDetailEvent", &LV::OnGroupGetDetail),
    LV_EVENT("OnGroupGetDetailCount", "TGroupGetDetailCountEvent", &LV::OnGroupGetDetailCount),
    LV_EVENT("OnGroupGetImageIndex", "TGroupGetImageIndexEvent", &LV::OnGroupGetImageIndex),
    LV_EVENT("OnGroupGetImageList", "TGroupGetImageListEvent", &LV::OnGroupGetImageList),
    LV_EVENT("OnGroupHotTrack", "TGroupHotTrackEvent", &LV::OnGroupHotTrack),
    LV_EVENT("OnGroupImageDraw", "TGroupImageDrawEvent", &LV::OnGroupImageDraw),
    LV_EVENT("OnGroupImageDrawIsCustom", "TGroupImageDrawIsCustomEvent",
             &LV::OnGroupImageDrawIsCustom),
    LV_EVENT("OnGroupImageGetSize", "TGroupImageGetSizeEvent", &LV::OnGroupImageGetSize),
    LV_EVENT("OnGroupInitialize", "TGroupInitializeEvent", &LV::OnGroupInitialize),
    LV_EVENT("OnGroupPaintText", "TGroupPaintTextEvent", &LV::OnGroupPaintText),
    LV_EVENT("OnGroupSetCaption", "TGroupSetCaptionEvent", &LV::OnGroupSetCaption),
    LV_EVENT("OnGroupSetDetail", "TGroupSetDetailEvent", &LV::OnGroupSetDetail),
};
// Pins the part at 15 rows, so its share of the 137 event properties is checked at compile time.
static_assert(std::size(kGroupTextEvents) == 15);

} // namespace

// The span refers to the static table and stays valid for the whole run.
std::span<const MemberDecl> groupTextEvents() {
    return kGroupTextEvents;
}

} // namespace scriptapi::lvbind::events
