#pragma once
// ReadAudioTags: fills a track from a file's media information.

#include "media/audiotrack.h"

#include <QString>

namespace media {

// Sets track's FileName to fileName and overwrites its tags (Artist, Album,
// Title, Genre, Date, Comment, Codec, Number) and technical data (Length,
// Bitrate, ChannelCount, SampleRate, Resolution, FileSize) with what
// MediaInfo reports, empty texts and zeros included. Numbers that are not a
// plain decimal 32-bit value (a unit, a decimal point) read as 0; FileSize
// is read as a 64-bit value. TempPregap, Pregap, Postgap and StartPos stay.
// Only an existing regular local file is read: a URL ("http://...",
// "mms://..."), a folder, a pipe or a missing file gives empty texts and
// zeros, as does a file MediaInfo cannot read. A nil track is left alone.
void ReadAudioTags(const QString& fileName, TAudioTrack* track);

} // namespace media
