#pragma once
// The message box of a run without anyone to answer it (ksrun --host, no
// display): nothing is shown; each box is handed to the report callback
// and answered at once with its default button, so the run goes on as it
// would after that press instead of waiting for one that never comes.

#include "platform/win/messagebox.h"

#include <functional>

namespace win {

class HeadlessMessageBox : public MessageBoxService {
public:
    using Report = std::function<void(const MessageBoxRequest& request)>;
    explicit HeadlessMessageBox(Report report) : report_(std::move(report)) {}

    int show(const MessageBoxRequest& request) override;

    // The box as one line: its caption and text, the text's line breaks
    // turned into blanks ("Kestrune: Файл настроек повреждён ...").
    static QString oneLine(const MessageBoxRequest& request);

private:
    Report report_;
};

} // namespace win
