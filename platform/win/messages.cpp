#include "platform/win/messages.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMetaObject>
#include <QObject>
#include <QThread>
#include <deque>
#include <map>
#include <mutex>

namespace win {

namespace {

struct Posted {
    rtl::Handle window;
    std::uint32_t msg;
    std::intptr_t wParam, lParam;
};

const QEvent::Type kPostedEvent = static_cast<QEvent::Type>(QEvent::registerEventType());

// The UI thread's side: every posted message also posts one event to this
// object, so that event loops other than HandleMessage (a message box, the
// program's main loop) deliver it too.
class Receiver final : public QObject {
public:
    bool event(QEvent* e) override {
        if (e->type() != kPostedEvent) return QObject::event(e);
        if (held == 0) deliverPostedMessage();
        return true;
    }
    int held = 0;
};

struct State {
    std::mutex mutex;
    std::deque<Posted> queue;
    std::map<rtl::Handle, MessageHandler> handlers; // UI thread only
    Receiver* receiver = nullptr; // guarded by mutex; lives as long as the process
};

State& state() {
    static State s;
    return s;
}

bool windowAlive(rtl::Handle window) {
    return rtl::HandleTable::global().lookup(window, rtl::HandleKind::Window) != nullptr;
}

// The receiver, made on first use (from any thread) and handed to the UI
// thread; nullptr without an application.
Receiver* receiverLocked(State& s) {
    if (!s.receiver && QCoreApplication::instance()) {
        auto* r = new Receiver;
        r->moveToThread(QCoreApplication::instance()->thread());
        s.receiver = r;
    }
    return s.receiver;
}

Receiver* receiver() {
    State& s = state();
    std::lock_guard lock(s.mutex);
    return receiverLocked(s);
}

bool onUiThread() {
    return !QCoreApplication::instance() ||
           QThread::currentThread() == QCoreApplication::instance()->thread();
}

std::intptr_t dispatch(rtl::Handle window, std::uint32_t msg, std::intptr_t wParam,
                       std::intptr_t lParam) {
    if (!windowAlive(window)) return 0;
    State& s = state();
    auto it = s.handlers.find(window);
    if (it == s.handlers.end() || !it->second) return 0;
    const MessageHandler handler = it->second; // it may remove itself
    return handler(msg, wParam, lParam);
}

} // namespace

void setMessageHandler(rtl::Handle window, MessageHandler handler) {
    State& s = state();
    if (handler)
        s.handlers[window] = std::move(handler);
    else
        s.handlers.erase(window);
}

bool postMessage(rtl::Handle window, std::uint32_t msg, std::intptr_t wParam,
                 std::intptr_t lParam) {
    if (!windowAlive(window)) return false;
    State& s = state();
    Receiver* r = nullptr;
    {
        std::lock_guard lock(s.mutex);
        s.queue.push_back(Posted{window, msg, wParam, lParam});
        r = receiverLocked(s);
    }
    // Wakes the UI thread's loop, which delivers it (or leaves it to
    // HandleMessage, which takes one per call).
    if (r) QCoreApplication::postEvent(r, new QEvent(kPostedEvent));
    return true;
}

std::intptr_t sendMessage(rtl::Handle window, std::uint32_t msg, std::intptr_t wParam,
                          std::intptr_t lParam) {
    if (onUiThread()) return dispatch(window, msg, wParam, lParam);
    Receiver* r = receiver();
    if (!r) return 0;
    std::intptr_t result = 0;
    QMetaObject::invokeMethod(
        r, [&] { result = dispatch(window, msg, wParam, lParam); }, Qt::BlockingQueuedConnection);
    return result;
}

bool deliverPostedMessage() {
    State& s = state();
    Posted p{};
    {
        std::lock_guard lock(s.mutex);
        if (s.queue.empty()) return false;
        p = s.queue.front();
        s.queue.pop_front();
    }
    dispatch(p.window, p.msg, p.wParam, p.lParam);
    return true;
}

std::size_t postedMessageCount() {
    State& s = state();
    std::lock_guard lock(s.mutex);
    return s.queue.size();
}

PostedMessagesHeld::PostedMessagesHeld() {
    if (Receiver* r = receiver()) ++r->held;
}

PostedMessagesHeld::~PostedMessagesHeld() {
    Receiver* r = receiver();
    if (!r || r->held == 0) return;
    // Messages whose wake-up was taken while held still need one, so that
    // loops other than the holder's deliver them too.
    if (--r->held == 0 && postedMessageCount() > 0)
        QCoreApplication::postEvent(r, new QEvent(kPostedEvent));
}

} // namespace win
