#pragma once
// The one message-box routine of the program and the critical-error stop.

#include "platform/win/messagebox.h"

#include <QString>
#include <QtGlobal>
#include <cstdint>

namespace codelib {

// Shows Text with the MB_* Flags and returns the ID* of the pressed button.
// Wnd is an owner window id (the visual layer's window handle) or 0.
// The caption is AppTitle (the product name when empty) + " - " + Title, or
// AppTitle alone when Title is empty. Without Wnd the box is owned by the
// active form; with no form active it has no owner (there is no hidden
// application window here).
int MsgBox(const QString& Text, uint32_t Flags = win::MB_OK, const QString& Title = QString(),
           quintptr Wnd = 0, const QString& AppTitle = QString());

// Shows Text as "Critical Error" with the error icon, runs the modules'
// clean-up and ends the program with exit code 1.
[[noreturn]] void CriticalError(const QString& Text);

} // namespace codelib
