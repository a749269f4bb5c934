#pragma once
// TMediaInformer: one MediaInfo handle opened on a file, asked through
// MediaInfo's wide-character interface. A file MediaInfo cannot read gives
// empty answers. The library is loaded with the first informer made; when
// it cannot be, the constructor raises rtl::Exception ("MediaInfo library
// not available: ...") and nothing else does.

#include "platform/rtl/object.h"

#include <QString>

namespace media {

struct MediaInfoApi; // the library's functions, resolved on first use

// Passed to MediaInfo as their ordinal values.
enum TStreamKind { skGeneral, skVideo, skAudio, skText, skChapters, skImage, skMenu, skMax };
enum TInfoKind {
    ikName,
    ikText,
    ikMeasure,
    ikOptions,
    ikNameText,
    ikMeasureText,
    ikInfo,
    ikHowTo,
    ikMax
};
enum TInfoOption { ioShowInInform, ioReserved, ioShowInSupported, ioTypeOfValue, ioMax };
enum TFileOpenOption { fooNothing, fooRecursive, fooCloseAll, foMax };

class TMediaInformer : public rtl::TObject {
    KS_RTL_CLASS(TMediaInformer, "TMediaInformer", rtl::TObject)
public:
    // Opens a handle on fileName ("\" counts as "/") when it names an
    // existing regular local file; anything else (a URL, a folder, a pipe, a
    // missing file) answers empty texts, as an unreadable file does.
    explicit TMediaInformer(const QString& fileName);
    ~TMediaInformer() override;

    // The text report of the whole file.
    QString Inform() const;
    // One value by parameter name. Old names that this MediaInfo answers
    // empty are asked again by their current name ("Resolution" is
    // "BitDepth" for audio). A kind outside its enumeration answers empty.
    QString Get(int streamKind, int streamNumber, const QString& parameter, int infoKind,
                int searchKind) const;
    // One value by parameter index; searchKind is accepted and not used.
    QString GetI(int streamKind, int streamNumber, int parameter, int infoKind,
                 int searchKind) const;
    QString Option(const QString& option, const QString& value) const;
    int GetState() const;
    // The number of streams of that kind (0 for a kind outside TStreamKind).
    int GetStreamCount(int streamKind) const;

private:
    const MediaInfoApi* api_;
    void* handle_ = nullptr;
};

} // namespace media
