/*
 * Registers a start-up step that maps the platform's cursor numbers to Qt cursor shapes. It also
 * gives a helper that turns a page control into pages without tabs, and ParseA, which splits off
 * the text before a separator.
 */
#include "codelib/controlhelpers.h"

#include "platform/rtl/lifecycle.h"
#include "platform/vcl/cursors.h"
#include "platform/vcl/pagecontrol.h"

namespace codelib {

void LoadSystemCursors() {
    vcl::SetCursorShape(vcl::crHandPoint, Qt::PointingHandCursor);
    vcl::SetCursorShape(vcl::crHSplit, Qt::SizeHorCursor);
    vcl::SetCursorShape(vcl::crVSplit, Qt::SizeVerCursor);
    vcl::SetCursorShape(vcl::crNo, Qt::ForbiddenCursor);
    vcl::SetCursorShape(crSizeWE63, Qt::SizeHorCursor);
}

namespace {
const bool systemCursorsRegistered = [] {
    rtl::registerModule(rtl::rank::SystemCursors, QStringLiteral("SystemCursors"),
                        [] { LoadSystemCursors(); }, {});
    return true;
}();
} // namespace

void HidePageTabs(vcl::TPageControl* PageControl, int ActiveIndex) {
    if (!PageControl) return;
    PageControl->SetActivePage(nullptr);
    vcl::HidePageTabs(PageControl);
    PageControl->SetTabPosition(vcl::TTabPosition::tpTop);
    PageControl->SetStyle(vcl::TTabStyle::tsButtons);
    PageControl->SetActivePageIndex(ActiveIndex);
}

// Example: S "a,b,c" with ',' returns "a" and leaves "b,c"; S "abc" returns "abc" and leaves S
// empty; an empty S returns empty.
std::string ParseA(std::string& S, char Separator) {
    const size_t at = S.find(Separator);
    if (at == std::string::npos) {
        std::string all;
        all.swap(S);
        return all;
    }
    std::string head = S.substr(0, at);
    S.erase(0, at + 1);
    return head;
}

} // namespace codelib
