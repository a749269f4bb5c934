// The program's shared balloon (appservices.h). Apart from appservices.cpp
// because codelib's tray icon and balloon hint each name an icon-kind type
// TBalloonIconKind, so one file cannot include both.
#include "host/appservices.h"

#include "codelib/balloonhint.h"
#include "codelib/product.h"
#include "platform/vcl/application.h"
#include "platform/vcl/form.h"

namespace host {

// --- the balloon --------------------------------------------------------

namespace {

// Forgets the shared balloon when its owner frees it.
class BalloonState : public rtl::TComponent {
public:
    codelib::TBalloonHint* hint = nullptr;

protected:
    void Notification(rtl::TComponent* c, rtl::TOperation op) override {
        rtl::TComponent::Notification(c, op);
        if (op == rtl::TOperation::opRemove && c == hint) hint = nullptr;
    }
};
BalloonState& balloonState() {
    static BalloonState* s = new BalloonState; // lives to program end
    return *s;
}

} // namespace

rtl::TNotifyEvent BalloonClickHandler() {
    // One identity for every copy, so a slot can be compared with it.
    static const char identity = 0;
    return rtl::TNotifyEvent(
        [](rtl::TObject* sender) {
            if (auto* hint = dynamic_cast<codelib::TBalloonHint*>(sender)) hint->CancelHint();
        },
        &identity, &identity);
}

codelib::TBalloonHint* SharedBalloon() {
    return balloonState().hint;
}

codelib::TBalloonHint& Balloon() {
    BalloonState& b = balloonState();
    if (b.hint) return *b.hint;
    rtl::TComponent* owner = vcl::Application ? vcl::Application->MainForm() : nullptr;
    if (!owner) owner = vcl::Application;
    auto* hint = new codelib::TBalloonHint(owner);
    b.hint = hint;
    hint->FreeNotification(&b);
    hint->SetDefaultHeader(codelib::ProductName);
    hint->SetCustomAnimationStyle(codelib::TBalloonAnimationStyle::basBlend);
    hint->SetOptions(codelib::TBalloonOptions{codelib::TBalloonOption::boShowCloseBtn,
                                              codelib::TBalloonOption::boCustomAnimation,
                                              codelib::TBalloonOption::boPlaySound});
    hint->OnBalloonClick = BalloonClickHandler();
    return *hint;
}

} // namespace host
