#pragma once
// The control messages Perform takes besides the window messages of
// platform/win messages.h. Only these, with integer parameters, are served;
// a control answers 0 for any other.

#include <cstdint>

namespace vcl {

enum : std::uint32_t {
    EM_SETSEL = 0x00B1,       // wParam: start, lParam: end (-1: the end; start -1: no selection)
    EM_LINESCROLL = 0x00B6,   // wParam: characters, lParam: lines (memos)
    EM_SCROLLCARET = 0x00B7,  // the caret into view
    BM_CLICK = 0x00F5,        // as a click of the user
    CB_SHOWDROPDOWN = 0x014F, // wParam: open (non-zero) or close the list
    LB_SETTOPINDEX = 0x0197,  // wParam: the first row shown; -1 (LB_ERR) when out of range
};

} // namespace vcl
