#pragma once
// The exception boundary between Qt and the components. Every call that Qt
// makes into component code (an event filter, a signal, a timer, a paint)
// runs through guarded(): an exception thrown by a handler (native or, later,
// a script method) is caught there and handed to the installed sink, so it
// never unwinds through Qt's event loop. The application installs its
// HandleException as the sink; without one the exception is logged.

#include "platform/rtl/exceptions.h"
#include "platform/rtl/object.h"

#include <exception>
#include <functional>
#include <utility>

namespace vcl {

using ExceptionSink = std::function<void(rtl::TObject* sender, std::exception_ptr error)>;

// Installs the sink and returns the previous one (empty: log only).
ExceptionSink setExceptionSink(ExceptionSink sink);
// Hands an exception to the sink. Never throws: a sink that throws is logged.
void reportException(rtl::TObject* sender, std::exception_ptr error) noexcept;

// Runs fn; whatever it throws goes to reportException. Returns false when it threw.
// A change stopped because a handler freed its object (rtl::EObjectFreed)
// is no error to report: the user's action ended with the object.
template <class F> bool guarded(rtl::TObject* sender, F&& fn) noexcept {
    try {
        std::forward<F>(fn)();
        return true;
    } catch (const rtl::EObjectFreed&) {
        return false;
    } catch (...) {
        reportException(sender, std::current_exception());
        return false;
    }
}

// The class name and message of an exception, as the error dialog shows
// them: the platform's class name for rtl exceptions, "Exception" otherwise.
struct ExceptionText {
    QString className;
    QString message;
};
ExceptionText describeException(std::exception_ptr error);

} // namespace vcl
