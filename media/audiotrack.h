#pragma once
// TAudioTrack: one audio track with its tags and timing, plain data that the
// music list, the CUE sheet reader and scripts pass around. Times are
// milliseconds; an empty text or 0 means "unknown" to SmartCopyTo.

#include "platform/rtl/object.h"

#include <QString>
#include <cstdint>

namespace media {

class TAudioTrackList;

class TAudioTrack : public rtl::TObject {
    KS_RTL_CLASS(TAudioTrack, "TAudioTrack", rtl::TObject)
public:
    // Scratch of the CUE sheet reader: the INDEX 00 time of the track. Never
    // copied by CopyTo or SmartCopyTo.
    int32_t TempPregap = 0;
    QString FileName;
    QString Artist;
    QString Album;
    QString Title;
    QString Genre;
    QString Date;
    QString Comment;
    QString Codec;
    int32_t Number = 0;
    int32_t Pregap = 0;
    int32_t Postgap = 0;
    int32_t StartPos = 0;
    int32_t Length = 0;
    int32_t Bitrate = 0;
    int32_t ChannelCount = 0;
    int32_t SampleRate = 0;
    int32_t Resolution = 0;
    // Bytes. 64-bit here, so a list shows files of 2 GiB and more; what
    // scripts read of it stays 32-bit (0 beyond that range).
    int64_t FileSize = 0;

    // Copies every field from FileName to FileSize into track (not
    // TempPregap). A nil track is left alone.
    void CopyTo(TAudioTrack* track) const;
    // Fills only the gaps of track: each of its texts that is empty and each
    // of its numbers that is 0 takes this track's value; TempPregap stays.
    void SmartCopyTo(TAudioTrack* track) const;

    // True while a TAudioTrackList holds the track (and will free it).
    bool InList() const noexcept { return list_ != nullptr; }

private:
    friend class TAudioTrackList;
    const TAudioTrackList* list_ = nullptr; // the one list that holds the track
};

} // namespace media
