/*
 * Wraps FreeImage's query, detection and plug-in functions for TFIInformer, turning its C strings
 * into std::string and casting format numbers between FIFormat and FREE_IMAGE_FORMAT. Content
 * detection funnels into FreeImage in two ways: a named file is opened here and passed as a stdio
 * handle, and a stream is read whole into a buffer and handed on as memory. Plug-in registration
 * passes names that FreeImage keeps, so keep() copies them into a process-wide store that is never
 * emptied. Informer() creates the single instance lazily under a mutex and registers a clean-up
 * that releases it.
 */
#include "codelib/fiinformer.h"

#include "codelib/figuard_p.h"
#include "codelib/fimemoryio.h"
#include "codelib/fimessages.h"

#include "platform/rtl/lifecycle.h"
#include "platform/rtl/sourcefile.h"
#include "platform/rtl/stream.h"

#include <QByteArray>
#include <cstdint>
#include <deque>
#include <dlfcn.h>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <unistd.h>

namespace codelib {

namespace {

// A null pointer becomes an empty string, because constructing std::string from null is undefined.
std::string text(const char* s) {
    return s ? std::string(s) : std::string();
}

// FreeImage keeps the pointers it is given for a plug-in's names for as long
// as the plug-in is registered, so the texts live to the end of the program.
const char* keep(const std::string& s) {
    // An empty text yields null, which FreeImage_RegisterLocalPlugin reads as "take the plug-in's
    // own name", and nothing is stored for it.
    if (s.empty()) return nullptr;
    static std::mutex m;
    // A deque keeps its existing elements at their addresses when appending at the back, so
    // pointers handed out earlier stay valid. Equal texts are stored again on each call.
    static std::deque<std::string> texts;
    // Registrations from different threads may append at the same time.
    std::lock_guard lock(m);
    return texts.emplace_back(s).c_str();
}

// A plain cast with no range check: FIFormat values are taken to be FreeImage's own numbers.
FREE_IMAGE_FORMAT fif(FIFormat f) {
    return static_cast<FREE_IMAGE_FORMAT>(f);
}

} // namespace

std::string TFIInformer::GetFreeImageVersion() const {
    return text(FreeImage_GetVersion());
}

std::string TFIInformer::GetCopyrightMessage() const {
    return text(FreeImage_GetCopyrightMessage());
}

int TFIInformer::GetFIFCount() const {
    return FreeImage_GetFIFCount();
}

FIFormat TFIInformer::GetFIFFromFormat(const std::string& Format) const {
    return FreeImage_GetFIFFromFormat(Format.c_str());
}

FIFormat TFIInformer::GetFIFFromMime(const std::string& Mime) const {
    return FreeImage_GetFIFFromMime(Mime.c_str());
}

std::string TFIInformer::GetFormatFromFIF(FIFormat FIF) const {
    return text(FreeImage_GetFormatFromFIF(fif(FIF)));
}

std::string TFIInformer::GetFIFExensionList(FIFormat FIF) const {
    return text(FreeImage_GetFIFExtensionList(fif(FIF)));
}

std::string TFIInformer::GetFIFDescription(FIFormat FIF) const {
    return text(FreeImage_GetFIFDescription(fif(FIF)));
}

std::string TFIInformer::GetFIFRegExpr(FIFormat FIF) const {
    return text(FreeImage_GetFIFRegExpr(fif(FIF)));
}

FIFormat TFIInformer::GetFileTypeFromFile(const QString& FileName) const {
    // Opened here rather than by FreeImage, whose fopen waits on a FIFO.
    const rtl::OpenedFile opened = rtl::openRegularFile(FileName, O_RDONLY);
    // A file that cannot be opened as a regular file is reported as unknown, not as an error.
    if (!opened) return kFIFormatUnknown;
    // On success the FILE owns the descriptor and fclose below closes it. On failure it must be
    // closed by hand.
    std::FILE* f = ::fdopen(opened.fd, "rb");
    if (!f) {
        ::close(opened.fd);
        return kFIFormatUnknown;
    }
    // The open FILE is the handle that fi::stdioIO() reads through.
    const FIFormat format = FreeImage_GetFileTypeFromHandle(fi::stdioIO(), f, 0);
    std::fclose(f);
    return format;
}

FIFormat TFIInformer::GetFileTypeFromHandle(FreeImageIO* IO, FIHandle Handle, int Size) const {
    // A null IO is answered with unknown before FreeImage is called.
    if (!IO) return kFIFormatUnknown;
    return FreeImage_GetFileTypeFromHandle(IO, Handle, Size);
}

FIFormat TFIInformer::GetFileTypeFromMemory(TFIMemoryIO* MemIO) const {
    // Both the wrapper and its memory must exist.
    if (!MemIO || !MemIO->Memory()) return kFIFormatUnknown;
    return FreeImage_GetFileTypeFromMemory(MemIO->Memory(), 0);
}

FIFormat TFIInformer::GetFileTypeFromStream(rtl::TStream* Stream) const {
    if (!Stream) return kFIFormatUnknown;
    // Always rewinds, whatever the caller's position.
    Stream->SetPosition(0);
    const std::int64_t size = Stream->Size();
    // TFIMemoryIO takes a 32-bit length, so an empty stream or one over UINT32_MAX bytes (for
    // example 5 GiB) is refused rather than truncated.
    if (size <= 0 || size > UINT32_MAX) return kFIFormatUnknown;
    QByteArray buffer(static_cast<qsizetype>(size), Qt::Uninitialized);
    const std::int64_t got = Stream->Read(buffer.data(), size);
    if (got <= 0) return kFIFormatUnknown;
    // A short read keeps only what arrived: size 1000 with got 600 gives a 600-byte memory. buffer
    // stays alive until the detection returns.
    TFIMemoryIO memory(reinterpret_cast<std::uint8_t*>(buffer.data()),
                       static_cast<std::uint32_t>(got));
    return GetFileTypeFromMemory(&memory);
}

FIFormat TFIInformer::GetFIFFromFileName(const QString& FileName) const {
    // Only the name's extension is consulted; the file is not opened.
    return FreeImage_GetFIFFromFilename(fi::nativeName(FileName).constData());
}

bool TFIInformer::SupportsReading(FIFormat FIF) const {
    return FreeImage_FIFSupportsReading(fif(FIF)) != 0;
}

bool TFIInformer::SupportsWriting(FIFormat FIF) const {
    return FreeImage_FIFSupportsWriting(fif(FIF)) != 0;
}

bool TFIInformer::SupportsICCProfiles(FIFormat FIF) const {
    return FreeImage_FIFSupportsICCProfiles(fif(FIF)) != 0;
}

bool TFIInformer::SupportsExportType(FIFormat FIF, FIImageType ImageType) const {
    return FreeImage_FIFSupportsExportType(fif(FIF), static_cast<FREE_IMAGE_TYPE>(ImageType)) != 0;
}

bool TFIInformer::SupportsExportBPP(FIFormat FIF, int BitsPerPixel) const {
    return FreeImage_FIFSupportsExportBPP(fif(FIF), BitsPerPixel) != 0;
}

FIFormat TFIInformer::RegisterLocalPlugin(FIInitProc InitProc, const std::string& Format,
                                          const std::string& Description,
                                          const std::string& Extension,
                                          const std::string& RegExpr) {
    // A null routine is refused before FreeImage is called.
    if (!InitProc) return kFIFormatUnknown;
    return FreeImage_RegisterLocalPlugin(InitProc, keep(Format), keep(Description), keep(Extension),
                                         keep(RegExpr));
}

FIFormat TFIInformer::RegisterExternalPlugin(const QString& Path, const std::string& Format,
                                             const std::string& Description,
                                             const std::string& Extension,
                                             const std::string& RegExpr) {
    // FreeImage loads external plug-ins only on Windows; here the library
    // is loaded the same way by hand: its "Init" routine registered as a
    // local plug-in, the library kept loaded for as long as FreeImage uses it.
    FIClearLastMessage();
    // RTLD_NOW resolves every symbol at load, so a library with missing symbols fails here rather
    // than in the middle of a call. RTLD_LOCAL keeps its symbols from being used by libraries
    // loaded later.
    void* library = dlopen(fi::nativeName(Path).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        // dlerror may return null, so it is replaced by an empty text.
        const char* why = dlerror();
        FIReportMessage(kFIFormatUnknown, QStringLiteral("Cannot load plug-in \"%1\": %2")
                                              .arg(Path, QString::fromLocal8Bit(why ? why : "")));
        return kFIFormatUnknown;
    }
    auto init = reinterpret_cast<FIInitProc>(dlsym(library, "Init"));
    const FIFormat format =
        init ? FreeImage_RegisterLocalPlugin(init, keep(Format), keep(Description), keep(Extension),
                                             keep(RegExpr))
             : kFIFormatUnknown;
    // A failed registration, or a missing Init, unloads the library. A registered one is never
    // closed, so Init's code stays mapped while FreeImage uses it.
    if (format == kFIFormatUnknown) {
        // Only a missing Init gets its own message here.
        if (!init)
            FIReportMessage(kFIFormatUnknown,
                            QStringLiteral("Plug-in \"%1\" has no Init routine").arg(Path));
        dlclose(library);
    }
    return format;
}

bool TFIInformer::PluginEnabled(FIFormat FIF) const {
    return FreeImage_IsPluginEnabled(fif(FIF)) == 1;
}

void TFIInformer::SetPluginEnabled(FIFormat FIF, bool Value) {
    FreeImage_SetPluginEnabled(fif(FIF), Value ? TRUE : FALSE);
}

TFIInformer* Informer() {
    // Made on first use, whichever thread asks first, and freed by the
    // program's clean-up at its rank, after the settings are written. Asked
    // for again after the clean-up, it is made anew and lives to the exit.
    static std::mutex m;
    static std::unique_ptr<TFIInformer> instance;
    std::lock_guard lock(m);
    if (!instance) {
        instance = std::make_unique<TFIInformer>();
        instance->setProgramOwned(true);
        // The clean-up may run again after a re-creation, since each creation registers it.
        rtl::registerModule(rtl::rank::FreeImageInfo, QStringLiteral("FreeImageInfo"), {}, [] {
            // last is declared before the lock, so it is destroyed after the lock is released. The
            // informer's destructor therefore runs outside the mutex.
            std::unique_ptr<TFIInformer> last;
            std::lock_guard lock(m);
            last = std::move(instance);
        });
    }
    return instance.get();
}

} // namespace codelib
