/*
 * Base TStream behaviour built only on the virtual Read, Write and Seek. A bare TStream raises
 * EAbstractError from those three, while Size, ReadBuffer, WriteBuffer, CopyFrom, readRemaining
 * and AutoDetectCharacterSet work on any subclass that overrides them.
 */
#include "platform/rtl/stream.h"

#include "platform/rtl/exceptions.h"

#include <algorithm>
#include <vector>

namespace rtl {

namespace {
[[noreturn]] void abstractError() {
    throw EAbstractError(QStringLiteral("Abstract Error"));
}
} // namespace

std::int64_t TStream::Read(void*, std::int64_t) {
    abstractError();
}
std::int64_t TStream::Write(const void*, std::int64_t) {
    abstractError();
}
std::int64_t TStream::Seek(std::int64_t, TSeekOrigin) {
    abstractError();
}

std::int32_t TStream::Seek32(std::int32_t offset, std::uint16_t origin) {
    // Origins above 2 have no TSeekOrigin, so they only ask for the position; the 64-bit result is
    // truncated to 32 bits.
    if (origin > 2) return static_cast<std::int32_t>(Seek(0, TSeekOrigin::soCurrent));
    return static_cast<std::int32_t>(Seek(offset, static_cast<TSeekOrigin>(origin)));
}

std::int64_t TStream::Size() {
    // Size finds the end by seeking there, then returns to the saved position.
    const std::int64_t pos = Seek(0, TSeekOrigin::soCurrent);
    const std::int64_t end = Seek(0, TSeekOrigin::soEnd);
    Seek(pos, TSeekOrigin::soBeginning);
    return end;
}

void TStream::SetSize(std::int64_t) {}

void TStream::ReadBuffer(void* buffer, std::int64_t count) {
    // A count of 0 succeeds without calling Read; a negative count is an error.
    if (count != 0 && (count < 0 || Read(buffer, count) != count))
        throw EReadError(QStringLiteral("Stream read error"));
}

void TStream::WriteBuffer(const void* buffer, std::int64_t count) {
    if (count != 0 && (count < 0 || Write(buffer, count) != count))
        throw EWriteError(QStringLiteral("Stream write error"));
}

std::int64_t TStream::CopyFrom(TStream* source, std::int64_t count) {
    if (!source) throw EReadError(QStringLiteral("Stream read error"));
    // A count of 0 rewinds source and copies all of it; otherwise copying starts at source's
    // current position.
    if (count == 0) {
        source->SetPosition(0);
        count = source->Size();
    }
    if (count < 0) throw EReadError(QStringLiteral("Stream read error"));
    constexpr std::int64_t kBuffer = 0xF000;
    // The buffer holds the smaller of count and kBuffer, and data moves in chunks of at most
    // kBuffer bytes. A short read raises from ReadBuffer partway through, after the earlier chunks
    // are written.
    std::vector<char> buffer(static_cast<std::size_t>(std::min(count, kBuffer)));
    const std::int64_t total = count;
    while (count > 0) {
        const std::int64_t n = std::min(count, kBuffer);
        source->ReadBuffer(buffer.data(), n);
        WriteBuffer(buffer.data(), n);
        count -= n;
    }
    return total;
}

QByteArray TStream::readRemaining() {
    const std::int64_t pos = Position();
    const std::int64_t left = Size() - pos;
    QByteArray bytes;
    if (left <= 0) return bytes;
    // A remainder over 0x7FFFFFFF bytes raises instead of allocating; the second resize keeps only
    // what Read actually returned.
    if (left > 0x7FFFFFFF) throw EReadError(QStringLiteral("Stream read error"));
    bytes.resize(static_cast<qsizetype>(left));
    bytes.resize(static_cast<qsizetype>(Read(bytes.data(), left)));
    return bytes;
}

TStreamCharSet AutoDetectCharacterSet(TStream* stream) {
    const std::int64_t start = stream->Position();
    const std::int64_t left = stream->Size() - start;
    unsigned char b[3] = {0, 0, 0};
    if (left > 1) {
        if (stream->Read(b, 2) == 2) {
            if (b[0] == 0xFF && b[1] == 0xFE) return TStreamCharSet::csUnicode;
            if (b[0] == 0xFE && b[1] == 0xFF) return TStreamCharSet::csUnicodeSwapped;
        }
        // When no two-byte mark matches, the position is restored so the three-byte check reads
        // the same bytes again.
        stream->SetPosition(start);
    }
    if (left > 2) {
        if (stream->Read(b, 3) == 3 && b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF)
            return TStreamCharSet::csUtf8;
        stream->SetPosition(start);
    }
    return TStreamCharSet::csAnsi;
}

} // namespace rtl
