#pragma once
// Global-memory blocks (HGLOBAL): byte blocks behind Memory handles of the
// process-wide table, as the clipboard and the packed-DIB exchange hand
// them between parts of the program and scripts. A block is made zero-filled
// (the flags are accepted; every block is movable and zero-filled), lives
// until GlobalFree, and is reached through GlobalLock, which counts locks as
// the system does. A stale, forged or foreign handle is refused (0, nullptr,
// false), never dereferenced.

#include "platform/rtl/handles.h"

#include <QByteArray>
#include <cstddef>
#include <cstdint>

namespace win {

enum : std::uint32_t { GMEM_FIXED = 0, GMEM_MOVEABLE = 2, GMEM_ZEROINIT = 0x40, GHND = 0x42 };

// The largest block: 1 GiB (the limit of the program's pictures).
constexpr std::size_t kGlobalMaxSize = std::size_t{1} << 30;

// A new block of size bytes; 0 when size is beyond kGlobalMaxSize or the
// table is full.
rtl::Handle GlobalAlloc(std::uint32_t flags, std::size_t size);
// A new block holding a copy of bytes.
rtl::Handle GlobalAllocBytes(const QByteArray& bytes);
// The block's memory (its lock count raised); nullptr for a handle that is
// not a live block.
void* GlobalLock(rtl::Handle h);
// Lowers the lock count; true while the block stays locked.
bool GlobalUnlock(rtl::Handle h);
// The block's size; 0 for a handle that is not a live block.
std::size_t GlobalSize(rtl::Handle h);
// Frees the block; 0 on success, the handle itself when it is not a live
// block.
rtl::Handle GlobalFree(rtl::Handle h);
// A copy of the block's bytes (empty for a handle that is not a live block).
QByteArray GlobalBytes(rtl::Handle h);

} // namespace win
