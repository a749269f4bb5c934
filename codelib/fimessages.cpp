#include "codelib/fimessages.h"

#include <FreeImage.h>

#include <QLoggingCategory>
#include <mutex>

Q_LOGGING_CATEGORY(lcFreeImage, "kestrune.codelib.freeimage")

namespace codelib {

namespace {

struct LastMessage {
    QString text;
    FIFormat format = kFIFormatUnknown;
};

thread_local LastMessage tLast;

std::mutex& sinkMutex() {
    static std::mutex m;
    return m;
}

FIMessageSink& sinkSlot() {
    static FIMessageSink sink;
    return sink;
}

void deliver(FIFormat format, const QString& text) noexcept {
    try {
        tLast.text = text;
        tLast.format = format;
        qCDebug(lcFreeImage).noquote() << "format" << format << ":" << text;
        FIMessageSink sink;
        {
            std::lock_guard lock(sinkMutex());
            sink = sinkSlot();
        }
        if (sink) sink(format, text);
    } catch (...) {
        // The callback runs inside FreeImage's C code: nothing may unwind
        // through it.
    }
}

// FreeImage's messages are ASCII, except for the file names we hand it,
// which are UTF-8.
void onFreeImageMessage(FREE_IMAGE_FORMAT fif, const char* msg) {
    deliver(static_cast<FIFormat>(fif), msg ? QString::fromUtf8(msg) : QString());
}

} // namespace

void FIInitialise() {
    static std::once_flag once;
    std::call_once(once, [] { FreeImage_SetOutputMessage(onFreeImageMessage); });
}

QString FILastMessage() {
    return tLast.text;
}

FIFormat FILastMessageFormat() {
    return tLast.format;
}

void FIClearLastMessage() {
    tLast = LastMessage{};
}

void SetFIMessageSink(FIMessageSink sink) {
    std::lock_guard lock(sinkMutex());
    sinkSlot() = std::move(sink);
}

void FIReportMessage(FIFormat format, const QString& message) {
    deliver(format, message);
}

} // namespace codelib
