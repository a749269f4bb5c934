#pragma once
// The event slot types of controls and forms. Each is an rtl::TEvent: empty,
// a native callable, or (through the engine) a script method. Parameters
// that a handler may change are references, which the engine writes back
// for script handlers.

#include "platform/vcl/types.h"

#include <QChar>
#include <cstdint>

namespace rtl {
class TBasicAction;
}

namespace vcl {

class TDragObject;

using rtl::TNotifyEvent;
using TMouseEvent =
    rtl::TEvent<void(rtl::TObject* sender, TMouseButton button, TShiftState shift, int x, int y)>;
enum class TMouseActivate : std::uint8_t {
    maDefault,
    maActivate,
    maActivateAndEat,
    maNoActivate,
    maNoActivateAndEat
};
using TMouseActivateEvent =
    rtl::TEvent<void(rtl::TObject* sender, TMouseButton button, TShiftState shift, int x, int y,
                     int hitTest, TMouseActivate& mouseActivate)>;
using TMouseMoveEvent = rtl::TEvent<void(rtl::TObject* sender, TShiftState shift, int x, int y)>;
using TKeyEvent = rtl::TEvent<void(rtl::TObject* sender, std::uint16_t& key, TShiftState shift)>;
// The character is UTF-16 here; a binding that gives scripts an 8-bit Char
// converts it both ways.
using TKeyPressEvent = rtl::TEvent<void(rtl::TObject* sender, QChar& key)>;
using TMouseWheelEvent = rtl::TEvent<void(rtl::TObject* sender, TShiftState shift, int wheelDelta,
                                          TPoint mousePos, bool& handled)>;
using TMouseWheelUpDownEvent =
    rtl::TEvent<void(rtl::TObject* sender, TShiftState shift, TPoint mousePos, bool& handled)>;
using TContextPopupEvent = rtl::TEvent<void(rtl::TObject* sender, TPoint mousePos, bool& handled)>;
using TCanResizeEvent =
    rtl::TEvent<void(rtl::TObject* sender, int& newWidth, int& newHeight, bool& resize)>;
using TConstrainedResizeEvent = rtl::TEvent<void(rtl::TObject* sender, int& minWidth,
                                                 int& minHeight, int& maxWidth, int& maxHeight)>;
enum class TDragState : std::uint8_t { dsDragEnter, dsDragLeave, dsDragMove };
using TDragOverEvent = rtl::TEvent<void(rtl::TObject* sender, rtl::TObject* source, int x, int y,
                                        TDragState state, bool& accept)>;
using TDragDropEvent = rtl::TEvent<void(rtl::TObject* sender, rtl::TObject* source, int x, int y)>;
using TStartDragEvent = rtl::TEvent<void(rtl::TObject* sender, TDragObject*& dragObject)>;
using TActionEvent = rtl::TEvent<void(rtl::TBasicAction* action, bool& handled)>;
using TEndDragEvent = rtl::TEvent<void(rtl::TObject* sender, rtl::TObject* target, int x, int y)>;

} // namespace vcl
