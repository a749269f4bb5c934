#include "media/mediainformer.h"

#include "platform/rtl/exceptions.h"
#include "platform/rtl/textfile.h"

#include <QFileInfo>

#include <MediaInfoDLL/MediaInfoDLL_Static.h>
#include <cstddef> // the library header uses size_t without including it

#include <clocale>
#include <dlfcn.h>
#include <locale.h>
#include <string>

namespace media {

// MediaInfo (8 MB, with libzen, libcurl, libmms, libtinyxml2 behind it) is
// loaded on the first TMediaInformer rather than linked: most runs never
// read a media file, and linking it made every start relocate it. The
// functions are resolved once into this table; a missing library or name
// raises rtl::Exception on every TMediaInformer made, and nothing else.
#define KS_MEDIAINFO_FUNCTIONS(X)                                                                  \
    X(New)                                                                                         \
    X(Delete)                                                                                      \
    X(Open)                                                                                        \
    X(Close)                                                                                       \
    X(Inform)                                                                                      \
    X(Get)                                                                                         \
    X(GetI)                                                                                        \
    X(Option)                                                                                      \
    X(State_Get)                                                                                   \
    X(Count_Get)

struct MediaInfoApi {
#define KS_MI_MEMBER(name) decltype(&::MediaInfo_##name) name = nullptr;
    KS_MEDIAINFO_FUNCTIONS(KS_MI_MEMBER)
#undef KS_MI_MEMBER
};

namespace {

// wchar_t is UTF-32 here; QString converts both ways.
std::wstring wide(const QString& s) {
    return s.toStdWString();
}

QString fromWide(const wchar_t* s) {
    return s ? QString::fromWCharArray(s) : QString();
}

bool validStreamKind(int kind) {
    return kind >= skGeneral && kind < skMax;
}

bool validInfoKind(int kind) {
    return kind >= ikName && kind < ikMax;
}

// Parameter names that older MediaInfo versions answered and this one may
// leave empty, with the name that holds the value now.
struct Alias {
    const char16_t* oldName;
    const char16_t* newName;
};
constexpr Alias kAliases[] = {
    {u"PlayTime", u"Duration"},
    {u"Resolution", u"BitDepth"},
};

// MediaInfo turns a wide file name into bytes through the C library's
// multibyte conversion, that is through the locale's character set, while
// the program names files in UTF-8 (as Qt does) whatever the locale says.
// The open runs under a UTF-8 character set for the calling thread only.
class Utf8FileNames {
public:
    Utf8FileNames() {
        utf8_ = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
        if (utf8_) previous_ = uselocale(utf8_);
    }
    ~Utf8FileNames() {
        if (!utf8_) return;
        uselocale(previous_);
        freelocale(utf8_);
    }
    Utf8FileNames(const Utf8FileNames&) = delete;
    Utf8FileNames& operator=(const Utf8FileNames&) = delete;

private:
    locale_t utf8_ = static_cast<locale_t>(nullptr);
    locale_t previous_ = static_cast<locale_t>(nullptr);
};

// The soname of Debian's libmediainfo; KS_MEDIAINFO_LIBRARY names another
// file (tests point it at a missing one).
constexpr const char* kLibrary = "libmediainfo.so.0";

struct LoadedMediaInfo {
    MediaInfoApi api;
    QString error;
    bool ok = false;
};

LoadedMediaInfo loadMediaInfo() {
    LoadedMediaInfo l;
    const QByteArray override = qgetenv("KS_MEDIAINFO_LIBRARY");
    const char* file = override.isEmpty() ? kLibrary : override.constData();
    void* handle = dlopen(file, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = dlerror();
        l.error = why ? QString::fromLocal8Bit(why) : QString::fromLocal8Bit(file);
        return l;
    }
#define KS_MI_RESOLVE(name)                                                                        \
    l.api.name = reinterpret_cast<decltype(l.api.name)>(dlsym(handle, "MediaInfo_" #name));        \
    if (!l.api.name && l.error.isEmpty())                                                          \
        l.error = QStringLiteral("%1 has no MediaInfo_" #name).arg(QString::fromLocal8Bit(file));
    KS_MEDIAINFO_FUNCTIONS(KS_MI_RESOLVE)
#undef KS_MI_RESOLVE
    if (!l.error.isEmpty()) {
        dlclose(handle);
        return l;
    }
    l.ok = true; // the library stays loaded for the rest of the process
    return l;
}

const MediaInfoApi& mediaInfo() {
    static const LoadedMediaInfo loaded = loadMediaInfo();
    if (!loaded.ok)
        throw rtl::Exception(
            QStringLiteral("MediaInfo library not available: %1").arg(loaded.error));
    return loaded.api;
}

} // namespace

TMediaInformer::TMediaInformer(const QString& fileName) : api_(&mediaInfo()) {
    handle_ = api_->New();
    if (!handle_) return;
    // Only an existing regular local file is opened. A pipe or a device
    // would block the open or never end, a folder would be read file by
    // file, and MediaInfo fetches URLs itself ("http://", "mms://": the
    // library links libcurl and libmms); all of them answer empty, like a
    // missing file. The library gets the absolute path, which begins with
    // "/" and so never reads as a URL.
    const QFileInfo file(rtl::toNativeSeparators(fileName));
    if (!file.isFile()) return;
    const Utf8FileNames utf8;
    api_->Open(handle_, wide(file.absoluteFilePath()).c_str());
}

TMediaInformer::~TMediaInformer() {
    if (!handle_) return;
    api_->Close(handle_);
    api_->Delete(handle_);
}

QString TMediaInformer::Inform() const {
    if (!handle_) return {};
    return fromWide(api_->Inform(handle_, 0));
}

QString TMediaInformer::Get(int streamKind, int streamNumber, const QString& parameter,
                            int infoKind, int searchKind) const {
    if (!handle_ || !validStreamKind(streamKind) || !validInfoKind(infoKind) ||
        !validInfoKind(searchKind) || streamNumber < 0)
        return {};
    auto ask = [&](const QString& name) {
        return fromWide(api_->Get(handle_, static_cast<MediaInfo_stream_C>(streamKind),
                                  static_cast<size_t>(streamNumber), wide(name).c_str(),
                                  static_cast<MediaInfo_info_C>(infoKind),
                                  static_cast<MediaInfo_info_C>(searchKind)));
    };
    QString answer = ask(parameter);
    if (!answer.isEmpty()) return answer;
    for (const Alias& alias : kAliases)
        if (parameter.compare(QStringView(alias.oldName), Qt::CaseInsensitive) == 0)
            return ask(QString::fromUtf16(alias.newName));
    return answer;
}

QString TMediaInformer::GetI(int streamKind, int streamNumber, int parameter, int infoKind,
                             int searchKind) const {
    (void)searchKind;
    if (!handle_ || !validStreamKind(streamKind) || !validInfoKind(infoKind) || streamNumber < 0 ||
        parameter < 0)
        return {};
    return fromWide(api_->GetI(handle_, static_cast<MediaInfo_stream_C>(streamKind),
                               static_cast<size_t>(streamNumber), static_cast<size_t>(parameter),
                               static_cast<MediaInfo_info_C>(infoKind)));
}

QString TMediaInformer::Option(const QString& option, const QString& value) const {
    if (!handle_) return {};
    return fromWide(api_->Option(handle_, wide(option).c_str(), wide(value).c_str()));
}

int TMediaInformer::GetState() const {
    if (!handle_) return 0;
    return static_cast<int>(api_->State_Get(handle_));
}

int TMediaInformer::GetStreamCount(int streamKind) const {
    if (!handle_ || !validStreamKind(streamKind)) return 0;
    return static_cast<int>(api_->Count_Get(handle_, static_cast<MediaInfo_stream_C>(streamKind),
                                            static_cast<size_t>(-1)));
}

} // namespace media
