/*
 * Copies one track's fields onto another, either all of them or only into the target's empty texts
 * and zero numbers, by walking two tables of member pointers so both copies cover the same fields.
 */
#include "media/audiotrack.h"

namespace media {

namespace {

// The fields CopyTo and SmartCopyTo handle, in declaration order.
constexpr QString TAudioTrack::*kTexts[] = {
    &TAudioTrack::FileName, &TAudioTrack::Artist, &TAudioTrack::Album,   &TAudioTrack::Title,
    &TAudioTrack::Genre,    &TAudioTrack::Date,   &TAudioTrack::Comment, &TAudioTrack::Codec,
};
// Nine 32-bit numbers; a new field of TAudioTrack is copied only once it is listed here, in kTexts
// or handled by hand like FileSize.
constexpr int32_t TAudioTrack::*kNumbers[] = {
    &TAudioTrack::Number,       &TAudioTrack::Pregap,     &TAudioTrack::Postgap,
    &TAudioTrack::StartPos,     &TAudioTrack::Length,     &TAudioTrack::Bitrate,
    &TAudioTrack::ChannelCount, &TAudioTrack::SampleRate, &TAudioTrack::Resolution,
};
// FileSize, the tenth number, is 64-bit and handled on its own.

} // namespace

void TAudioTrack::CopyTo(TAudioTrack* track) const {
    if (!track || track == this) return;
    for (auto field : kTexts)
        track->*field = this->*field;
    for (auto field : kNumbers)
        track->*field = this->*field;
    track->FileSize = FileSize;
}

void TAudioTrack::SmartCopyTo(TAudioTrack* track) const {
    if (!track || track == this) return;
    for (auto field : kTexts)
        if ((track->*field).isEmpty()) track->*field = this->*field;
    for (auto field : kNumbers)
        if (track->*field == 0) track->*field = this->*field;
    if (track->FileSize == 0) track->FileSize = FileSize;
}

} // namespace media
