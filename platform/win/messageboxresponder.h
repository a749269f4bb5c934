#pragma once
// Test double of the message-box seam: records every request and answers at
// once, with the queued answers first and then with the default button.

#include "platform/win/messagebox.h"

#include <deque>
#include <vector>

namespace win {

class MessageBoxResponder : public MessageBoxService {
public:
    int show(const MessageBoxRequest& request) override;

    // The next show() answers result (answers are used in order).
    void queueAnswer(int result) { answers_.push_back(result); }
    const std::vector<MessageBoxRequest>& requests() const { return requests_; }

private:
    std::deque<int> answers_;
    std::vector<MessageBoxRequest> requests_;
};

} // namespace win
