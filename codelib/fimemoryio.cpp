/*
 * Wraps one FreeImage memory stream handle, opened in the constructor and closed in the
 * destructor. Every method checks that handle first and answers 0, false or nullptr when opening
 * failed, so a failed open needs no other handling.
 */
#include "codelib/fimemoryio.h"

#include "codelib/figuard_p.h"
#include "codelib/fiinformer.h"

namespace codelib {

TFIMemoryIO::TFIMemoryIO(std::uint8_t* Data, std::uint32_t SizeInBytes)
    : memory_(FreeImage_OpenMemory(Data, SizeInBytes)) {}

TFIMemoryIO::~TFIMemoryIO() {
    if (memory_) FreeImage_CloseMemory(memory_);
}

std::uint32_t TFIMemoryIO::Read(void* Buffer, std::uint32_t Size, std::uint32_t Count) {
    if (!memory_ || !Buffer) return 0;
    return FreeImage_ReadMemory(Buffer, Size, Count, memory_);
}

std::uint32_t TFIMemoryIO::Write(const void* Buffer, std::uint32_t Size, std::uint32_t Count) {
    if (!memory_ || !Buffer) return 0;
    return FreeImage_WriteMemory(Buffer, Size, Count, memory_);
}

bool TFIMemoryIO::Acquire(std::uint8_t*& Data, std::uint32_t& SizeInBytes) {
    if (!memory_) return false;
    BYTE* data = nullptr;
    DWORD size = 0;
    // FreeImage answers through BYTE and DWORD, so the values pass through locals; Data and
    // SizeInBytes are written even when the call fails.
    const bool ok = FreeImage_AcquireMemory(memory_, &data, &size) != 0;
    Data = data;
    SizeInBytes = size;
    return ok;
}

std::int32_t TFIMemoryIO::Tell() const {
    return memory_ ? static_cast<std::int32_t>(FreeImage_TellMemory(memory_)) : 0;
}

bool TFIMemoryIO::Seek(std::int32_t Offset, std::uint16_t Origin) {
    return memory_ && FreeImage_SeekMemory(memory_, Offset, Origin) != 0;
}

FIBITMAP* TFIMemoryIO::LoadBitmap(FIFormat Format, int Flags) {
    if (!memory_) return nullptr;
    return fi::loadChecked(Format, fi::memoryIO(), memory_, Flags);
}

bool TFIMemoryIO::SaveBitmap(FIFormat Format, FIBITMAP* Bitmap, int Flags) {
    if (!memory_ || !Bitmap) return false;
    return FreeImage_SaveToMemory(static_cast<FREE_IMAGE_FORMAT>(Format), Bitmap, memory_, Flags) !=
           0;
}

FIFormat TFIMemoryIO::Format() const {
    // Informer takes a non-const stream, hence the const_cast.
    return Informer()->GetFileTypeFromMemory(const_cast<TFIMemoryIO*>(this));
}

} // namespace codelib
