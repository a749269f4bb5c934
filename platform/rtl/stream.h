#pragma once
// TStream: the abstract byte stream with 64-bit positions and sizes. Read and
// Write move up to count bytes and say how many they moved; ReadBuffer and
// WriteBuffer insist on all of them and raise EReadError "Stream read error" or
// EWriteError "Stream write error" otherwise. A bare TStream (scripts can
// create one) raises EAbstractError "Abstract Error" from Read, Write and Seek.

#include "platform/rtl/object.h"

#include <QByteArray>
#include <cstdint>
#include <string>

namespace rtl {

class TComponent;

enum class TSeekOrigin : std::uint8_t { soBeginning, soCurrent, soEnd };

// What AutoDetectCharacterSet found at the start of a stream.
enum class TStreamCharSet : std::uint8_t { csAnsi, csUnicode, csUnicodeSwapped, csUtf8 };

class TStream : public TObject {
    KS_RTL_CLASS(TStream, "TStream", TObject)
public:
    virtual std::int64_t Read(void* buffer, std::int64_t count);
    virtual std::int64_t Write(const void* buffer, std::int64_t count);
    // Moves the position; answers the new position (-1 when the system refuses).
    virtual std::int64_t Seek(std::int64_t offset, TSeekOrigin origin);
    // The 32-bit form scripts call Seek_: origin 0 from the start, 1 from the
    // current position, 2 from the end; any other origin leaves the position.
    std::int32_t Seek32(std::int32_t offset, std::uint16_t origin);

    std::int64_t Position() { return Seek(0, TSeekOrigin::soCurrent); }
    void SetPosition(std::int64_t pos) { Seek(pos, TSeekOrigin::soBeginning); }
    virtual std::int64_t Size();
    // Streams that cannot change their size ignore this.
    virtual void SetSize(std::int64_t size);

    void ReadBuffer(void* buffer, std::int64_t count);
    void WriteBuffer(const void* buffer, std::int64_t count);
    // Copies count bytes from source's position (count 0: all of source, from
    // its start). Raises EReadError when source has fewer bytes.
    std::int64_t CopyFrom(TStream* source, std::int64_t count);

    // The bytes from the position to the end (the position moves there).
    QByteArray readRemaining();

    // --- components in the platform's binary format (streamreader.h) ---
    // Reads a component into instance, or into a new one of the stream's
    // (registered) class when instance is null.
    TComponent* ReadComponent(TComponent* instance);
    // The same after a resource header (ReadResHeader).
    TComponent* ReadComponentRes(TComponent* instance);
    void WriteComponent(TComponent* instance) { WriteDescendent(instance, nullptr); }
    void WriteComponentRes(const std::string& resName, TComponent* instance) {
        WriteDescendentRes(resName, instance, nullptr);
    }
    void WriteDescendent(TComponent* instance, TComponent* ancestor);
    void WriteDescendentRes(const std::string& resName, TComponent* instance, TComponent* ancestor);
    // A 16-bit resource header for an RCDATA resource named resName (upper
    // case, at most 63 characters); fixupInfo is where its data starts.
    void WriteResourceHeader(const std::string& resName, std::int32_t& fixupInfo);
    // Writes the data's size into the header once the data is written.
    void FixupResourceHeader(std::int32_t fixupInfo);
    // Skips such a header; raises EInvalidImage "Invalid stream format" when
    // there is none.
    void ReadResHeader();
};

// Reads a byte-order mark at the position: FF FE gives csUnicode, FE FF
// csUnicodeSwapped, EF BB BF csUtf8, each leaving the stream after the mark;
// anything else gives csAnsi with the position unchanged. The two-byte marks
// are looked for only when more than one byte is left, the UTF-8 mark only
// when more than two are.
TStreamCharSet AutoDetectCharacterSet(TStream* stream);

} // namespace rtl
