#include "codelib/fimessages.h"

#include "codelib/fiapi.h"

#include <QLoggingCategory>
#include <cstdarg>
#include <cstdio>
#include <dlfcn.h>
#include <mutex>

// Off by default (QT_LOGGING_RULES="kestrune.codelib.freeimage.debug=true"
// shows it): saving a TIFF alone makes libtiff complain dozens of times.
Q_LOGGING_CATEGORY(lcFreeImage, "kestrune.codelib.freeimage", QtInfoMsg)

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

// libtiff, which FreeImage decodes TIFF files with, writes its errors and
// warnings to stderr unless given handlers of its own. It is loaded with
// FreeImage, so its handler setters are looked up among FreeImage's
// dependencies rather than linked.
using TiffHandler = void (*)(const char* module, const char* fmt, va_list ap);
using TiffSetHandler = TiffHandler (*)(TiffHandler);

void tiffMessage(const char* prefix, const char* module, const char* fmt, va_list ap) {
    char text[1024];
    std::vsnprintf(text, sizeof text, fmt, ap);
    QString message = QString::fromLatin1(prefix) + QString::fromUtf8(text);
    if (module && *module) message = QString::fromUtf8(module) + QStringLiteral(": ") + message;
    deliver(FIF_TIFF, message);
}

void onTiffError(const char* module, const char* fmt, va_list ap) {
    tiffMessage("", module, fmt, ap);
}

void onTiffWarning(const char* module, const char* fmt, va_list ap) {
    tiffMessage("Warning: ", module, fmt, ap);
}

void installTiffHandlers() {
    void* library = fi::freeImageLibrary();
    if (auto set = reinterpret_cast<TiffSetHandler>(dlsym(library, "TIFFSetErrorHandler")))
        set(onTiffError);
    if (auto set = reinterpret_cast<TiffSetHandler>(dlsym(library, "TIFFSetWarningHandler")))
        set(onTiffWarning);
}

} // namespace

void FIInitialise() {
    static std::once_flag once;
    std::call_once(once, [] {
        FreeImage_SetOutputMessage(onFreeImageMessage);
        installTiffHandlers();
    });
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
