#pragma once
// Operating-system files the program opens on a script's behalf. Each open
// file is an entry of kind File in the handle table; the number a script sees
// (THandleStream.Handle, and what THandleStream.Create accepts) is that table
// handle, never a raw descriptor, so a script can only reach files the program
// itself opened.
//
// Opening follows the platform's file-mode word: access in the low two bits
// (fmOpenRead 0, fmOpenWrite 1, fmOpenReadWrite 2) and sharing in bits 4..6
// (fmShareCompat 0x00 and fmShareExclusive 0x10 share nothing, fmShareDenyWrite
// 0x20 lets others read, fmShareDenyRead 0x30 lets others write,
// fmShareDenyNone 0x40 lets others do both); fmCreate 0xFFFF creates or
// empties the file for reading and writing, sharing nothing. Sharing is
// enforced among the files this process opens (Linux has no mandatory share
// locks between processes).

#include "platform/rtl/handles.h"

#include <QString>
#include <cstdint>

namespace rtl {

inline constexpr std::uint16_t fmCreate = 0xFFFF;
inline constexpr std::uint16_t fmOpenRead = 0x0000;
inline constexpr std::uint16_t fmOpenWrite = 0x0001;
inline constexpr std::uint16_t fmOpenReadWrite = 0x0002;
inline constexpr std::uint16_t fmShareCompat = 0x0000;
inline constexpr std::uint16_t fmShareExclusive = 0x0010;
inline constexpr std::uint16_t fmShareDenyWrite = 0x0020;
inline constexpr std::uint16_t fmShareDenyRead = 0x0030;
inline constexpr std::uint16_t fmShareDenyNone = 0x0040;

class FileHandle {
public:
    ~FileHandle();
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;

    // Opens (or with fmCreate creates) the file; "\" in path counts as "/".
    // Returns the handle, or kNoHandle with the system's reason in *error.
    static Handle open(const QString& path, std::uint16_t mode, QString* error);
    // The open file behind a handle, or nullptr for anything else.
    static FileHandle* fromHandle(Handle h) noexcept {
        return static_cast<FileHandle*>(HandleTable::global().lookup(h, HandleKind::File));
    }
    // Closes the file; false when the handle is not an open file.
    static bool close(Handle h);

    // -1 on failure, as the platform's FileRead/FileWrite/FileSeek answer.
    std::int64_t read(void* buffer, std::int64_t count);
    std::int64_t write(const void* buffer, std::int64_t count);
    std::int64_t seek(std::int64_t offset, int whence);
    // Sets the end of the file at size; 0, or the system's error number.
    int truncate(std::int64_t size);

    Handle handle() const noexcept { return handle_; }
    const QString& path() const noexcept { return path_; }

    // The text of a system error number as the error messages quote it.
    static QString systemErrorText(int err);

private:
    FileHandle() = default;
    int fd_ = -1;
    Handle handle_ = kNoHandle;
    QString path_;
    unsigned access_ = 0; // bit 0 read, bit 1 write
    unsigned share_ = 0;  // bit 0 others may read, bit 1 others may write
    std::uint64_t device_ = 0, inode_ = 0;
};

} // namespace rtl
