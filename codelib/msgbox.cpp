/*
 * Fills a message-box request and hands it to the platform's message-box service; the
 * critical-error stop shows one such box, runs the modules' clean-up, flushes every C output
 * stream and ends the process without running static destructors.
 */
#include "codelib/msgbox.h"

#include "codelib/product.h"

#include "platform/rtl/activewindow.h"
#include "platform/rtl/lifecycle.h"

#include <cstdio>
#include <cstdlib>

namespace codelib {

int MsgBox(const QString& Text, uint32_t Flags, const QString& Title, quintptr Wnd,
           const QString& AppTitle) {
    win::MessageBoxRequest request;
    request.text = Text;
    request.flags = Flags;
    const QString app = AppTitle.isEmpty() ? ProductName : AppTitle;
    // For example, AppTitle "Editor" and Title "Save" give the caption "Editor - Save".
    request.caption = Title.isEmpty() ? app : app + QStringLiteral(" - ") + Title;
    request.owner = Wnd ? Wnd : rtl::activeWindow();
    return win::messageBoxService().show(request);
}

void CriticalError(const QString& Text) {
    MsgBox(Text, win::MB_ICONERROR | win::MB_OK, QStringLiteral("Critical Error"));
    rtl::runCleanup();
    // std::_Exit does not flush C streams, so buffered output is written here first.
    std::fflush(nullptr);
    // The clean-up has run; static destructors must not run it a second time.
    std::_Exit(1);
}

} // namespace codelib
