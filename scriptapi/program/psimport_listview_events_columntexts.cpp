// TListView's event properties OnColumnGetCaption to OnColumnSetImageIndex:
// the column events of captions, details and images (asked for and
// set), drawing, initialising, painting and selection.

#include "scriptapi/program/psimport_listview_events_p.h"

namespace scriptapi::lvbind::events {

namespace {

// Each row is an LV_EVENT. Reading the property (eventRead) returns the handler held in the list's
// field. Writing it (eventWrite) stores the script's handler into that field as given, with no
// wrapper. The type text is the name scripts see for the event type, so it must match the name the
// plug-in declares.
const MemberDecl kColumnTextEvents[] = {
    LV_EVENT("OnColumnGetCaption", "TColumnGetCaptionEvent", &LV::OnColumnGetCaption),
    LV_EVENT("OnColumnGetDetail", "TColumnGetDetailEvent", &LV::OnColumnGetDetail),
    LV_EVENT("OnColumnGetDetailCount", "TColumnGetDetailCountEvent", &LV::OnColumnGetDetailCount),
    LV_EVENT("OnColumnGetImageIndex", "TColumnGetImageIndexEvent", &LV::OnColumnGetImageIndex),
    LV_EVENT("OnColumnGetImageList", "TColumnGetImageListEvent", &LV::OnColumnGetImageList),
    LV_EVENT("OnColumnImageDraw", "TColumnImageDrawEvent", &LV::OnColumnImageDraw),
    LV_EVENT("OnColumnImageDrawIsCustom", "TColumnImageDrawIsCustomEvent",
             &LV::OnColumnImageDrawIsCustom),
    LV_EVENT("OnColumnImageGetSize", "TColumnImageGetSizeEvent", &LV::OnColumnImageGetSize),
    LV_EVENT("OnColumnInitialize", "TColumnInitializeEvent", &LV::OnColumnInitialize),
    LV_EVENT("OnColumnPaintText", "TColumnPaintTextEvent", &LV::OnColumnPaintText),
    LV_EVENT("OnColumnSelectionChanged", "TColumnSelectionChangeEvent",
             &LV::OnColumnSelectionChanged),
    LV_EVENT("OnColumnSelectionChanging", "TColumnSelectionChangingEvent",
             &LV::OnColumnSelectionChanging),
    LV_EVENT("OnColumnSetCaption", "TColumnSetCaptionEvent", &LV::OnColumnSetCaption),
    LV_EVENT("OnColumnSetDetail", "TColumnSetDetailEvent", &LV::OnColumnSetDetail),
    LV_EVENT("OnColumnSetImageIndex", "TColumnSetImageIndexEvent", &LV::OnColumnSetImageIndex),
};
// Fifteen rows, the size every part keeps. Adding or dropping a row fails here at compile time,
// and the joined total of 137 depends on each part's count.
static_assert(std::size(kColumnTextEvents) == 15);

} // namespace

// Returns a span over the static array itself, so no copy is made and the span stays valid for the
// program's life.
std::span<const MemberDecl> columnTextEvents() {
    return kColumnTextEvents;
}

} // namespace scriptapi::lvbind::events
