/*
 * Keeps one replaceable process-wide handler and sends every uncaught exception to it; with none
 * installed, to the application's own exception display, and with no application either, only to
 * the log.
 */
#include "host/appexception.h"

#include "platform/rtl/exceptions.h"
#include "platform/vcl/application.h"

#include <QLoggingCategory>

namespace host {

namespace {
Q_LOGGING_CATEGORY(lcAppException, "kestrune.host.exception")

AppExceptionHandler& handler() {
    static AppExceptionHandler h;
    return h;
}
} // namespace

AppExceptionHandler SetAppExceptionHandler(AppExceptionHandler h) {
    AppExceptionHandler old = std::move(handler());
    handler() = std::move(h);
    return old;
}

void HandleAppException(rtl::TObject* sender, const rtl::Exception& e) {
    if (const AppExceptionHandler& h = handler()) {
        h(sender, e);
        return;
    }
    if (vcl::Application) {
        vcl::Application->ShowException(e);
        return;
    }
    qCWarning(lcAppException, "%s", qUtf8Printable(e.message()));
}

} // namespace host
