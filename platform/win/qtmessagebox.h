#pragma once
// The message box shown with Qt Widgets: the style's buttons with Russian
// captions, its icon and default button, modal to its owner.

#include "platform/win/messagebox.h"

namespace win {

class QtMessageBox : public MessageBoxService {
public:
    // Needs a QApplication; without one it shows nothing and answers 0.
    int show(const MessageBoxRequest& request) override;
};

} // namespace win
