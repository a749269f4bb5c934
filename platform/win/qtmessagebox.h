#pragma once
// The message box shown with Qt Widgets: the style's buttons with Russian
// captions, its icon and default button, modal to its owner.

#include "platform/win/messagebox.h"

#include <functional>

class QWidget;

namespace win {

class QtMessageBox : public MessageBoxService {
public:
    // Turns an owner id into its widget; the visual layer, which gives out
    // the ids, supplies it. Without one every box is shown without owner.
    using OwnerResolver = std::function<QWidget*(quintptr)>;
    explicit QtMessageBox(OwnerResolver resolver = {}) : resolver_(std::move(resolver)) {}

    // Needs a QApplication; without one it shows nothing and answers 0.
    int show(const MessageBoxRequest& request) override;

private:
    OwnerResolver resolver_;
};

} // namespace win
