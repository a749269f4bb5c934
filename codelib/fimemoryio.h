#pragma once
// TFIMemoryIO: a FreeImage memory stream. Opened on caller bytes it reads
// them (they must outlive the stream and are never written: FreeImage
// refuses writes to a caller's buffer); opened on nothing it is an empty,
// growable stream for writing. The stream is closed when the object is
// freed. An object whose stream could not be opened answers 0 and false.

#include "codelib/fiobject.h"

#include <cstdint>

namespace codelib {

class TFIMemoryIO : public TFIObject {
    KS_RTL_CLASS(TFIMemoryIO, "TFIMemoryIO", TFIObject)
public:
    // FreeImage_OpenMemory(Data, SizeInBytes); nullptr and 0 open an empty
    // growable stream.
    explicit TFIMemoryIO(std::uint8_t* Data = nullptr, std::uint32_t SizeInBytes = 0);
    ~TFIMemoryIO() override;

    bool IsValid() const override { return memory_ != nullptr; }

    // FreeImage_ReadMemory / FreeImage_WriteMemory: Count items of Size bytes;
    // answer the number of whole items moved.
    std::uint32_t Read(void* Buffer, std::uint32_t Size, std::uint32_t Count);
    std::uint32_t Write(const void* Buffer, std::uint32_t Size, std::uint32_t Count);
    // FreeImage_AcquireMemory: the stream's bytes (still owned by the stream).
    bool Acquire(std::uint8_t*& Data, std::uint32_t& SizeInBytes);
    std::int32_t Tell() const;
    // Origin 0 from the start, 1 from the position, 2 from the end.
    bool Seek(std::int32_t Offset, std::uint16_t Origin);

    // FreeImage_LoadFromMemory at the stream's position; an image too large
    // for kFIMaxPixelBytes is refused (nullptr). The caller owns the result.
    FIBITMAP* LoadBitmap(FIFormat Format, int Flags = 0);
    // FreeImage_SaveToMemory at the stream's position.
    bool SaveBitmap(FIFormat Format, FIBITMAP* Bitmap, int Flags = 0);

    // The format detected from the content at the position (-1 when none).
    FIFormat Format() const;
    FIMEMORY* Memory() const noexcept { return memory_; }

private:
    FIMEMORY* memory_ = nullptr;
};

} // namespace codelib
