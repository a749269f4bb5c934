/*
 * Keeps one process-wide exception sink. setExceptionSink replaces it, reportException passes each
 * exception caught by guarded() to it or logs it, and describeException turns an exception_ptr
 * into a class name and a message.
 */
#include "platform/vcl/eventguard.h"

#include "platform/rtl/exceptions.h"

#include <QLoggingCategory>

namespace vcl {

Q_LOGGING_CATEGORY(lcEvents, "kestrune.vcl.events")

namespace {
ExceptionSink& sink() {
    // A function-local static exists before its first use, whatever the order of static
    // initialisation.
    static ExceptionSink s;
    return s;
}
} // namespace

ExceptionSink setExceptionSink(ExceptionSink s) {
    // After the swap, the parameter holds the old sink, which is returned. Installing an empty
    // function brings back log-only reporting.
    std::swap(sink(), s);
    return s;
}

void reportException(rtl::TObject* sender, std::exception_ptr error) noexcept {
    try {
        if (sink()) {
            sink()(sender, error);
            return;
        }
        const ExceptionText t = describeException(error);
        qCWarning(lcEvents, "unhandled %s: %s", qPrintable(t.className), qPrintable(t.message));
    } catch (...) {
        qCWarning(lcEvents, "the exception handler itself failed");
    }
}

ExceptionText describeException(std::exception_ptr error) {
    if (!error) return {};
    try {
        std::rethrow_exception(error);
    } catch (const rtl::Exception& e) {
        return {QString::fromLatin1(e.className()), e.message()};
    } catch (const std::exception& e) {
        return {QStringLiteral("Exception"), QString::fromUtf8(e.what())};
    } catch (...) {
        return {QStringLiteral("Exception"), QStringLiteral("Unknown exception")};
    }
}

} // namespace vcl
