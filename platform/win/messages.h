#pragma once
// Window messages: numbered requests to a window handle (a Window entry of
// the process-wide handle table). A window that takes messages registers a
// handler for its handle; sendMessage calls it at once (from another thread
// it waits for the UI thread to do so), postMessage queues the message from
// any thread. Posted messages are delivered on the UI thread in the order
// they were posted, one per deliverPostedMessage() call (the application's
// HandleMessage takes one per call); outside it, as the UI thread's event
// loop runs. A message whose window is gone by then (handle released, no
// handler) is dropped.

#include "platform/rtl/handles.h"

#include <cstdint>
#include <functional>

namespace win {

// The messages and scroll codes the program knows.
enum : std::uint32_t {
    WM_NULL = 0x0000,
    WM_CLOSE = 0x0010,
    WM_SETREDRAW = 0x000B,
    WM_HSCROLL = 0x0114,
    WM_VSCROLL = 0x0115,
    WM_CANCELMODE = 0x001F,
    WM_USER = 0x0400,
};
enum : std::int32_t {
    SB_LINEUP = 0,
    SB_LINELEFT = 0,
    SB_LINEDOWN = 1,
    SB_LINERIGHT = 1,
    SB_PAGEUP = 2,
    SB_PAGELEFT = 2,
    SB_PAGEDOWN = 3,
    SB_PAGERIGHT = 3,
    SB_THUMBPOSITION = 4,
    SB_THUMBTRACK = 5,
    SB_TOP = 6,
    SB_LEFT = 6,
    SB_BOTTOM = 7,
    SB_RIGHT = 7,
    SB_ENDSCROLL = 8,
};

using MessageHandler =
    std::function<std::intptr_t(std::uint32_t msg, std::intptr_t wParam, std::intptr_t lParam)>;

// The handler of a window (replaces any earlier one); an empty one removes it.
// Called on the UI thread only.
void setMessageHandler(rtl::Handle window, MessageHandler handler);

// True when the message was queued: the window handle is live. Thread-safe.
bool postMessage(rtl::Handle window, std::uint32_t msg, std::intptr_t wParam, std::intptr_t lParam);
// The handler's answer; 0 when the window has none or is gone. From another
// thread it waits until the UI thread has run the handler.
std::intptr_t sendMessage(rtl::Handle window, std::uint32_t msg, std::intptr_t wParam,
                          std::intptr_t lParam);

// Delivers the oldest posted message; false when none was waiting (a dropped
// message counts as delivered). UI thread only.
bool deliverPostedMessage();
// Posted messages still waiting.
std::size_t postedMessageCount();

// While one lives (on the UI thread), the event loop does not deliver posted
// messages by itself: the caller takes them one at a time.
class PostedMessagesHeld {
public:
    PostedMessagesHeld();
    ~PostedMessagesHeld();
    PostedMessagesHeld(const PostedMessagesHeld&) = delete;
    PostedMessagesHeld& operator=(const PostedMessagesHeld&) = delete;
};

} // namespace win
