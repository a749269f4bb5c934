// TListView's event table: the events it shares with every control here,
// the list view's own in the psimport_listview_events_*.cpp files, joined
// in declaration order.

#include "scriptapi/program/psimport_listview_events_p.h"

#include <initializer_list>
#include <vector>

namespace scriptapi::lvbind {

namespace {

const MemberDecl kControlEvents[] = {
    KS_RW("OnCanResize", "TCanResizeEvent", &vcl::TControl::OnCanResize,
          &vcl::TControl::SetOnCanResize),
    KS_RW("OnClick", "TNotifyEvent", &vcl::TControl::OnClick, &vcl::TControl::SetOnClick),
    KS_RW("OnConstrainedResize", "TConstrainedResizeEvent", &vcl::TControl::OnConstrainedResize,
          &vcl::TControl::SetOnConstrainedResize),
    KS_RW("OnContextPopup", "TContextPopupEvent", &vcl::TControl::OnContextPopup,
          &vcl::TControl::SetOnContextPopup),
    KS_RW("OnDragDrop", "TDragDropEvent", &vcl::TControl::OnDragDrop,
          &vcl::TControl::SetOnDragDrop),
    KS_RW("OnDragOver", "TDragOverEvent", &vcl::TControl::OnDragOver,
          &vcl::TControl::SetOnDragOver),
    KS_RW("OnEndDrag", "TEndDragEvent", &vcl::TControl::OnEndDrag, &vcl::TControl::SetOnEndDrag),
    KS_RW("OnEnter", "TNotifyEvent", &vcl::TWinControl::OnEnter, &vcl::TWinControl::SetOnEnter),
    KS_RW("OnExit", "TNotifyEvent", &vcl::TWinControl::OnExit, &vcl::TWinControl::SetOnExit),
    KS_RW("OnMouseDown", "TMouseEvent", &vcl::TControl::OnMouseDown,
          &vcl::TControl::SetOnMouseDown),
    KS_RW("OnMouseMove", "TMouseMoveEvent", &vcl::TControl::OnMouseMove,
          &vcl::TControl::SetOnMouseMove),
    KS_RW("OnMouseUp", "TMouseEvent", &vcl::TControl::OnMouseUp, &vcl::TControl::SetOnMouseUp),
    KS_RW("OnMouseWheel", "TMouseWheelEvent", &vcl::TControl::OnMouseWheel,
          &vcl::TControl::SetOnMouseWheel),
    KS_RW("OnMouseWheelDown", "TMouseWheelUpDownEvent", &vcl::TControl::OnMouseWheelDown,
          &vcl::TControl::SetOnMouseWheelDown),
    KS_RW("OnMouseWheelUp", "TMouseWheelUpDownEvent", &vcl::TControl::OnMouseWheelUp,
          &vcl::TControl::SetOnMouseWheelUp),
    KS_RW("OnResize", "TNotifyEvent", &vcl::TControl::OnResize, &vcl::TControl::SetOnResize),
    KS_RW("OnStartDrag", "TStartDragEvent", &vcl::TControl::OnStartDrag,
          &vcl::TControl::SetOnStartDrag),
};
static_assert(std::size(kControlEvents) == 17);

} // namespace

std::span<const MemberDecl> listViewEventMembers() {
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
