#pragma once
// Small audio files the tests write themselves.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <cstdint>
#include <utility>
#include <vector>

namespace media::test {

inline void putLE(QByteArray& b, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i)
        b.append(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// A RIFF chunk: id, little-endian size, data, a pad byte for odd sizes.
inline QByteArray chunk(const char* id, const QByteArray& data) {
    QByteArray b(id, 4);
    putLE(b, static_cast<uint32_t>(data.size()), 4);
    b += data;
    if (data.size() % 2) b.append('\0');
    return b;
}

// A PCM WAV file of the given length of silence, optionally with RIFF INFO
// tags (pairs of a four-letter id such as "IART" and the text, UTF-8).
inline QByteArray wav(int milliseconds, int sampleRate = 44100, int channels = 2, int bits = 16,
                      const std::vector<std::pair<const char*, QByteArray>>& tags = {}) {
    const int blockAlign = channels * bits / 8;
    QByteArray fmt;
    putLE(fmt, 1, 2); // PCM
    putLE(fmt, static_cast<uint32_t>(channels), 2);
    putLE(fmt, static_cast<uint32_t>(sampleRate), 4);
    putLE(fmt, static_cast<uint32_t>(sampleRate * blockAlign), 4);
    putLE(fmt, static_cast<uint32_t>(blockAlign), 2);
    putLE(fmt, static_cast<uint32_t>(bits), 2);
    const qsizetype samples = qsizetype(sampleRate) * milliseconds / 1000;
    QByteArray body = QByteArray("WAVE") + chunk("fmt ", fmt) +
                      chunk("data", QByteArray(samples * blockAlign, '\0'));
    if (!tags.empty()) {
        QByteArray info("INFO");
        for (const auto& [id, text] : tags)
            info += chunk(id, text + '\0');
        body += chunk("LIST", info);
    }
    return chunk("RIFF", body);
}

inline void putBE(QByteArray& b, uint64_t v, int bytes) {
    for (int i = bytes - 1; i >= 0; --i)
        b.append(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// A FLAC file of metadata only: STREAMINFO for the given length and a
// Vorbis comment block with the tags ("ARTIST=...", UTF-8).
inline QByteArray flac(int milliseconds, int sampleRate, int channels, int bits,
                       const std::vector<QByteArray>& tags) {
    QByteArray info;
    putBE(info, 4096, 2);
    putBE(info, 4096, 2);
    putBE(info, 0, 3);
    putBE(info, 0, 3);
    const uint64_t total = uint64_t(sampleRate) * uint64_t(milliseconds) / 1000;
    putBE(info,
          (uint64_t(sampleRate) << 44) | (uint64_t(channels - 1) << 41) |
              (uint64_t(bits - 1) << 36) | total,
          8);
    info += QByteArray(16, '\0');
    QByteArray comments;
    const QByteArray vendor("kestrune test");
    putLE(comments, static_cast<uint32_t>(vendor.size()), 4);
    comments += vendor;
    putLE(comments, static_cast<uint32_t>(tags.size()), 4);
    for (const QByteArray& tag : tags) {
        putLE(comments, static_cast<uint32_t>(tag.size()), 4);
        comments += tag;
    }
    QByteArray b("fLaC");
    b.append('\0'); // STREAMINFO
    putBE(b, static_cast<uint64_t>(info.size()), 3);
    b += info;
    b.append(static_cast<char>(0x84)); // last block: VORBIS_COMMENT
    putBE(b, static_cast<uint64_t>(comments.size()), 3);
    b += comments;
    return b;
}

// The 44-byte header of a PCM WAV file whose data chunk holds dataBytes
// (the data itself is for the caller to write or to leave as a hole).
inline QByteArray wavHeader(uint32_t dataBytes, int sampleRate = 44100, int channels = 2,
                            int bits = 16) {
    const int blockAlign = channels * bits / 8;
    QByteArray b("RIFF");
    putLE(b, dataBytes + 36, 4);
    b += "WAVEfmt ";
    putLE(b, 16, 4);
    putLE(b, 1, 2); // PCM
    putLE(b, static_cast<uint32_t>(channels), 2);
    putLE(b, static_cast<uint32_t>(sampleRate), 4);
    putLE(b, static_cast<uint32_t>(sampleRate * blockAlign), 4);
    putLE(b, static_cast<uint32_t>(blockAlign), 2);
    putLE(b, static_cast<uint32_t>(bits), 2);
    b += "data";
    putLE(b, dataBytes, 4);
    return b;
}

// An ID3v2.3 text frame; the text is written as UTF-16 with a byte-order
// mark (encoding 1), so Cyrillic tags survive.
inline QByteArray id3TextFrame(const char* id, const QString& text) {
    QByteArray data(1, '\1');
    data += "\xFF\xFE";
    data += QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    QByteArray f(id, 4);
    putBE(f, static_cast<uint64_t>(data.size()), 4);
    f += QByteArray(2, '\0');
    return f + data;
}

// An MP3 file: an ID3v2.3 tag with the given frames, then `frames` silent
// MPEG-1 Layer III frames at 128 kbit/s, 44.1 kHz, mono (417 bytes each,
// 1152 samples each).
inline QByteArray mp3(const std::vector<std::pair<const char*, QString>>& tags, int frames) {
    QByteArray body;
    for (const auto& [id, text] : tags)
        body += id3TextFrame(id, text);
    QByteArray b("ID3\3\0\0", 6);
    const uint32_t size = static_cast<uint32_t>(body.size()); // syncsafe: 7 bits a byte
    for (int shift : {21, 14, 7, 0})
        b.append(static_cast<char>((size >> shift) & 0x7F));
    b += body;
    QByteArray frame("\xFF\xFB\x90\xC0", 4);
    frame += QByteArray(417 - 4, '\0');
    for (int i = 0; i < frames; ++i)
        b += frame;
    return b;
}

inline bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

} // namespace media::test
