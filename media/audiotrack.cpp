#include "media/audiotrack.h"

namespace media {

namespace {

// The fields CopyTo and SmartCopyTo handle, in declaration order.
constexpr QString TAudioTrack::*kTexts[] = {
    &TAudioTrack::FileName, &TAudioTrack::Artist, &TAudioTrack::Album,   &TAudioTrack::Title,
    &TAudioTrack::Genre,    &TAudioTrack::Date,   &TAudioTrack::Comment, &TAudioTrack::Codec,
};
constexpr int32_t TAudioTrack::*kNumbers[] = {
    &TAudioTrack::Number,       &TAudioTrack::Pregap,     &TAudioTrack::Postgap,
    &TAudioTrack::StartPos,     &TAudioTrack::Length,     &TAudioTrack::Bitrate,
    &TAudioTrack::ChannelCount, &TAudioTrack::SampleRate, &TAudioTrack::Resolution,
    &TAudioTrack::FileSize,
};

} // namespace

void TAudioTrack::CopyTo(TAudioTrack* track) const {
    if (!track || track == this) return;
    for (auto field : kTexts)
        track->*field = this->*field;
    for (auto field : kNumbers)
        track->*field = this->*field;
}

void TAudioTrack::SmartCopyTo(TAudioTrack* track) const {
    if (!track || track == this) return;
    for (auto field : kTexts)
        if ((track->*field).isEmpty()) track->*field = this->*field;
    for (auto field : kNumbers)
        if (track->*field == 0) track->*field = this->*field;
}

} // namespace media
