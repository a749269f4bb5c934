// TListView's event table: the events it shares with every control here,
// the list view's own in the psimport_listview_events_*.cpp files, joined
// in declaration order.

#include "scriptapi/program/psimport_listview_events_p.h"

#include "scriptapi/platform/visualbindings.h"

#include <initializer_list>
#include <vector>

namespace scriptapi::lvbind {

namespace {

// The 17 events the list view shares with the other controls, bound through KS_PUB. They open the
// joined table because they come first in declaration order.
const MemberDecl kControlEvents[] = {
    KS_PUB("OnCanResize"),    KS_PUB("OnClick"),          KS_PUB("OnConstrainedResize"),
    KS_PUB("OnContextPopup"), KS_PUB("OnDragDrop"),       KS_PUB("OnDragOver"),
    KS_PUB("OnEndDrag"),      KS_PUB("OnEnter"),          KS_PUB("OnExit"),
    KS_PUB("OnMouseDown"),    KS_PUB("OnMouseMove"),      KS_PUB("OnMouseUp"),
    KS_PUB("OnMouseWheel"),   KS_PUB("OnMouseWheelDown"), KS_PUB("OnMouseWheelUp"),
    KS_PUB("OnResize"),       KS_PUB("OnStartDrag"),
};
// 17 rows here plus eight parts of 15 rows each gives the 137 event properties that
// listViewEventMembers must return.
static_assert(std::size(kControlEvents) == 17);

} // namespace

std::span<const MemberDecl> listViewEventMembers() {
    // The table is built once, on the first call, as a function-local static. Every call then
    // returns a span over the same storage, which lives until the program ends.
    static const std::vector<MemberDecl> all = [] {
        std::vector<MemberDecl> v;
        for (std::span<const MemberDecl> part :
             {std::span<const MemberDecl>(kControlEvents), events::columnEvents(),
              events::columnTextEvents(), events::groupEvents(), events::groupTextEvents(),
              events::hintEvents(), events::itemEvents(), events::itemImageEvents(),
              events::itemViewEvents()})
            v.insert(v.end(), part.begin(), part.end());
        return v;
    }();
    return all;
}

} // namespace scriptapi::lvbind
