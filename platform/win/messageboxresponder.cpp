/*
 * Records each request before answering, so requests() also lists boxes answered from the queue. A
 * queued answer is returned as it is, even when the style has no such button.
 */
#include "platform/win/messageboxresponder.h"

namespace win {

int MessageBoxResponder::show(const MessageBoxRequest& request) {
    requests_.push_back(request);
    if (!answers_.empty()) {
        int r = answers_.front();
        answers_.pop_front();
        return r;
    }
    return defaultResult(request.flags);
}

} // namespace win
