#pragma once
// The process-wide handle table. Every object, window, device context, bitmap,
// icon, menu, library, file or memory block that a script can hold is a 32-bit
// handle into this table:
//
//   bit 31..28  kind    (HandleKind; 0 is never issued, so 0 is "nil")
//   bit 27..10  index   (slot number, up to 262,143 live handles)
//   bit  9..0   generation (1..1023, bumped each time the slot is reused)
//
// A lookup checks kind and generation, so a handle whose target died, a handle
// of another kind and an invented number all fail cleanly. Freed slots wait in
// a first-in first-out queue and are reused only once kQuarantine others wait
// behind them, so one slot comes round at most once per kQuarantine
// allocations: a stale handle would match again only after about a million
// allocations, however tight a script's create-and-free loop.
//
// Lookups take no lock: slots live in chunks that are allocated once and never
// moved, and each slot's tag is re-read after its target so a lookup racing a
// release sees either the old live entry or a failure, never a torn one. Adding
// and releasing take one mutex.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>

namespace rtl {

using Handle = std::uint32_t;
constexpr Handle kNoHandle = 0;

enum class HandleKind : std::uint8_t {
    Invalid = 0,
    Object = 1,        // rtl::TObject and everything derived from it
    Window = 2,        // HWND
    DeviceContext = 3, // HDC
    Bitmap = 4,        // HBITMAP
    Icon = 5,          // HICON / HCURSOR
    Menu = 6,          // HMENU
    Library = 7,       // HMODULE of a loaded shared library
    Memory = 8,        // HGLOBAL memory blocks
    File = 9,          // operating-system file opened by the program (rtl::FileHandle)
    Font = 10,
    Pen = 11,
    Brush = 12,
    Region = 13,
    Palette = 14,
    Other = 15,
};

enum class HandleStatus : std::uint8_t {
    Ok,
    Null,      // the handle is 0
    Forged,    // no such slot or kind was ever issued
    Stale,     // the slot exists but its target is gone or was replaced
    WrongKind, // a live handle of another kind
    Refused,   // a script may not free this target (it belongs to the program)
};

const char* handleStatusText(HandleStatus s) noexcept;

// Flags kept with a live entry.
enum HandleFlag : std::uint32_t {
    kProgramOwned = 1u << 0,   // the program owns the target: a script's Free is refused
    kIssuedToScript = 1u << 1, // informational: the handle has been passed to a script
};

class HandleTable {
public:
    static constexpr unsigned kKindBits = 4;
    static constexpr unsigned kIndexBits = 18;
    static constexpr unsigned kGenerationBits = 10;
    static constexpr std::uint32_t kQuarantine = 1024;
    static constexpr std::uint32_t kMaxSlots = (1u << kIndexBits) - 1; // index 0 is unused

    HandleTable();
    ~HandleTable();
    HandleTable(const HandleTable&) = delete;
    HandleTable& operator=(const HandleTable&) = delete;

    // The one table of the process, which TObject and the script engine use.
    static HandleTable& global();

    // Issues a handle for target (not null). Returns kNoHandle when the table is full.
    Handle add(HandleKind kind, void* target, std::uint32_t flags = 0);

    // The target of a live handle of that kind, or nullptr. Lock-free.
    void* lookup(Handle h, HandleKind kind) const noexcept {
        void* target = nullptr;
        return check(h, kind, &target) == HandleStatus::Ok ? target : nullptr;
    }
    // Like lookup, but says why a handle is not usable.
    HandleStatus check(Handle h, HandleKind kind, void** target) const noexcept;
    // Kind-agnostic check; kind is written when the handle is live.
    HandleStatus checkAny(Handle h, HandleKind* kind, void** target) const noexcept;

    // Releases a live handle of that kind; its slot is reused with a new generation.
    HandleStatus remove(Handle h, HandleKind kind);
    // As remove, but refuses entries marked kProgramOwned: the path a script's
    // Free takes. Nothing is released when the result is not Ok.
    HandleStatus removeForScript(Handle h, HandleKind kind);

    HandleStatus setFlags(Handle h, std::uint32_t set, std::uint32_t clear = 0);
    // Flags of a live handle (0 when it is not live).
    std::uint32_t flags(Handle h) const noexcept;

    std::size_t liveCount() const noexcept { return live_.load(std::memory_order_relaxed); }

    static HandleKind kindOf(Handle h) noexcept {
        return static_cast<HandleKind>(h >> (kIndexBits + kGenerationBits));
    }
    static std::uint32_t indexOf(Handle h) noexcept {
        return (h >> kGenerationBits) & ((1u << kIndexBits) - 1);
    }
    static std::uint32_t generationOf(Handle h) noexcept {
        return h & ((1u << kGenerationBits) - 1);
    }
    static Handle compose(HandleKind kind, std::uint32_t index, std::uint32_t generation) noexcept {
        return (static_cast<std::uint32_t>(kind) << (kIndexBits + kGenerationBits)) |
               (index << kGenerationBits) | generation;
    }

private:
    // tag: bit 31 live, bits 30..27 kind, bits 26..16 generation, bits 15..0 flags.
    struct Slot {
        std::atomic<std::uint32_t> tag{0};
        std::atomic<void*> target{nullptr};
        std::uint32_t nextFree = 0;   // guarded by mutex_
        std::uint16_t generation = 0; // guarded by mutex_: last generation issued
    };
    static constexpr std::uint32_t kChunkBits = 10;
    static constexpr std::uint32_t kChunkSize = 1u << kChunkBits;
    static constexpr std::uint32_t kChunkCount = (kMaxSlots >> kChunkBits) + 1;
    static constexpr std::uint32_t kLive = 1u << 31;

    static std::uint32_t makeTag(HandleKind kind, std::uint32_t gen, std::uint32_t flags) noexcept {
        return kLive | (static_cast<std::uint32_t>(kind) << 27) | (gen << 16) | (flags & 0xFFFF);
    }
    const Slot* slotOf(std::uint32_t index) const noexcept;
    Slot* slotOf(std::uint32_t index) noexcept {
        return const_cast<Slot*>(static_cast<const HandleTable*>(this)->slotOf(index));
    }
    HandleStatus removeLocked(Handle h, HandleKind kind, bool forScript);

    std::atomic<Slot*> chunks_[kChunkCount];
    mutable std::mutex mutex_;
    std::uint32_t nextUnused_ = 1; // first index never handed out
    std::uint32_t freeHead_ = 0;   // FIFO of released slots (0 = empty)
    std::uint32_t freeTail_ = 0;
    std::uint32_t freeCount_ = 0;
    std::atomic<std::size_t> live_{0};
};

} // namespace rtl
