/*
 * Holds one process-wide button code and lets a script block on it. GetPressedButton resets the
 * code to -1, then handles messages one at a time until a handler calls PressButton with another
 * value, or until the main window or the application goes away.
 */
#include "host/pressedbutton.h"

#include "host/wizardwindow.h"
#include "platform/pascal/procvalue.h"
#include "platform/vcl/application.h"

#include <QCoreApplication>
#include <QEventLoop>

namespace host {

namespace {
std::int32_t gPressedButton = 0;
}

std::int32_t PressedButton() {
    return gPressedButton;
}

void PressButton(std::int32_t button) {
    gPressedButton = button;
}

std::int32_t GetPressedButton(const WizardWindow* main) {
    gPressedButton = -1;
    // The script waits here: a handler's exception must not unwind into it.
    pascal::EventPump pump;
    // A script that stores -1 keeps the wait going, because that value cannot be told apart from
    // the reset.
    while (gPressedButton == -1) {
        const bool loopGone =
            (vcl::Application && vcl::Application->Terminated()) || !QCoreApplication::instance();
        if (!main || !main->IsOpen() || loopGone) {
            // Stored, not only returned, so PressedButton also reads 0 after the wait has been
            // abandoned.
            gPressedButton = 0;
            break;
        }
        if (vcl::Application)
            vcl::Application->HandleMessage();
        else
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return gPressedButton;
}

} // namespace host
