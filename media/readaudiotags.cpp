/*
 * Fills a TAudioTrack from one file's media information. A single TMediaInformer is opened on the
 * file, and each field is looked up by parameter name in stream 0 of either the general or the
 * audio section.
 */
#include "media/readaudiotags.h"

#include "media/mediainformer.h"
#include "media/mediatext_p.h"

namespace media {

void ReadAudioTags(const QString& fileName, TAudioTrack* track) {
    // Returns before the file is opened, so a null track costs no read.
    if (!track) return;
    const TMediaInformer info(fileName);
    track->FileName = fileName;
    // Both helpers share the one informer built above. A parameter comes back as text, and
    // number() turns that text into an integer.
    auto text = [&](int kind, const char16_t* parameter) {
        return info.Get(kind, 0, QString::fromUtf16(parameter), ikText, ikName);
    };
    auto number = [&](int kind, const char16_t* parameter) {
        return detail::decimalInt(text(kind, parameter)).value_or(0);
    };
    track->Artist = text(skGeneral, u"Performer");
    track->Album = text(skGeneral, u"Album");
    track->Title = text(skGeneral, u"Title");
    track->Genre = text(skGeneral, u"Genre");
    track->Date = text(skGeneral, u"Recorded_Date");
    track->Comment = text(skGeneral, u"Comment");
    track->Codec = text(skGeneral, u"Format");
    track->Number = number(skGeneral, u"Track/Position");
    track->Length = number(skAudio, u"PlayTime");
    track->Bitrate = number(skAudio, u"BitRate");
    track->ChannelCount = number(skAudio, u"Channel(s)");
    track->SampleRate = number(skAudio, u"SamplingRate");
    track->Resolution = number(skAudio, u"Resolution");
    // Parsed as 64-bit so that sizes beyond 2^31 − 1 bytes still fit.
    track->FileSize = detail::decimalInt64(text(skGeneral, u"FileSize")).value_or(0);
}

} // namespace media
