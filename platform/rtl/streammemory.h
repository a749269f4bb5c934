#pragma once
// TMemoryStream: a growable in-memory stream. Writing past the end grows it
// (a gap left by seeking beyond the end reads as zeros); the size is limited
// to kMaxSize, beyond which growing raises EStreamError "Out of memory while
// expanding memory stream". Scripts see it as TMemoryStream; it runs as the
// platform's "TTntMemoryStream", which derives from "TMemoryStream".

#include "platform/rtl/streammemorycustom.h"

namespace rtl {

class TMemoryStream : public TCustomMemoryStream {
public:
    static constexpr std::int64_t kMaxSize = std::int64_t{1} << 32;

    TMemoryStream() = default;
    ~TMemoryStream() override;
    TMemoryStream(const TMemoryStream&) = delete;
    TMemoryStream& operator=(const TMemoryStream&) = delete;

    static const ClassInfo& staticClassInfo() noexcept;
    const ClassInfo& classInfo() const noexcept override { return staticClassInfo(); }

    std::int64_t Write(const void* buffer, std::int64_t count) override;
    void SetSize(std::int64_t size) override;
    std::int64_t Capacity() const noexcept { return capacity_; }
    void SetCapacity(std::int64_t capacity);

    void Clear();
    // Exchanges blocks, sizes and positions with other.
    void Swap(TMemoryStream& other) noexcept;
    // Replaces the content with all of stream (read from its start).
    void LoadFromStream(TStream* stream);
    void LoadFromFile(const QString& fileName);

    // Room for count more bytes after the end, for a writer that fills it
    // in place (a socket receive, a decoder): the block grows as Write
    // would grow it, but the room is neither zeroed nor counted in Size
    // until CommitTail appends what was written. The pointer holds until
    // the next call that changes the block; Position does not move.
    char* TailRoom(std::int64_t count);
    // Appends the first count bytes of the room after the end (at most
    // Capacity() - Size()); raises EWriteError "Stream write error" beyond
    // it.
    void CommitTail(std::int64_t count);

    char* Memory() noexcept { return memory_; }
    QByteArray bytes() const { return QByteArray(memory_, static_cast<qsizetype>(size_)); }

private:
    void reserveFor(std::int64_t size);
    // The block is the C heap's, so growing a large one remaps its pages
    // instead of copying them, and room beyond Size is never touched
    // (SetSize and Write zero what they uncover).
    std::int64_t capacity_ = 0;
};

} // namespace rtl
