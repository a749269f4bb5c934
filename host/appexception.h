#pragma once
// HandleAppException: where an exception that nothing else caught ends up.
// The data module routes Application.OnException here; the error dialog
// installs itself as the handler. Without a handler the application shows
// the exception as it does by default (its message box).

#include <functional>

namespace rtl {
class Exception;
class TObject;
} // namespace rtl

namespace host {

using AppExceptionHandler = std::function<void(rtl::TObject* sender, const rtl::Exception& e)>;

// Installs the handler (an empty one restores the default); returns the one
// it replaces.
AppExceptionHandler SetAppExceptionHandler(AppExceptionHandler handler);
void HandleAppException(rtl::TObject* sender, const rtl::Exception& e);

} // namespace host
