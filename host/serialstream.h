#pragma once
// TSerialStream: a file as the plug-in sees it (IUploadStream), read-only.
// Reference counted: it is made holding one reference for the upload
// thread, which keeps it across Upload and gives it back afterwards, so a
// plug-in that takes no reference of its own cannot leave the program with
// a freed stream, and one that keeps a reference keeps the file open. Read
// may be called from any thread; it answers -1 once the upload is cancelled
// and reports each new position to the upload's progress callback. The file
// is read ahead in 256 KiB blocks.

#include "sdk/kestrune_upload.h"

#include <QFile>
#include <QString>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

namespace host {

// What a stream shares with its upload: the cancel flag and where progress
// goes. Shared, so a stream a plug-in keeps after the upload still answers.
struct UploadSignals {
    std::atomic<bool> cancelled{false};
    // The position in KiB after a read; called on the reading thread.
    std::function<void(std::int64_t positionKiB)> progress;
};

class TSerialStream {
public:
    // A new stream holding one reference (the caller's).
    static TSerialStream* create(const QString& path, std::shared_ptr<UploadSignals> signals);

    IUploadStream* stream() noexcept { return &header_.base; }
    bool isOpen() const noexcept { return open_; }
    std::uint32_t AddRef() noexcept;
    std::uint32_t Release() noexcept;

    // The number of streams alive (tests: every reference given back).
    static int liveCount() noexcept;

private:
    TSerialStream(const QString& path, std::shared_ptr<UploadSignals> signals);
    ~TSerialStream();
    static TSerialStream* self(IUploadStream* s) noexcept;

    static int32_t queryInterface(IUploadStream* s, const ks_guid* iid, void** object);
    static uint32_t addRef(IUploadStream* s);
    static uint32_t release(IUploadStream* s);
    static int64_t size(IUploadStream* s);
    static int64_t position(IUploadStream* s);
    static int32_t read(IUploadStream* s, void* buffer, int32_t count);
    static void reset(IUploadStream* s);
    static const IUploadStreamVtbl table_;

    // The object the plug-in points at: the table first, then its owner.
    struct Header {
        IUploadStream base;
        TSerialStream* owner;
    } header_;
    std::atomic<std::uint32_t> refs_{1};
    std::shared_ptr<UploadSignals> signals_;
    // Reads count bytes (fewer at the end) through the read-ahead buffer;
    // -1 when the file fails before anything was read. mutex_ held.
    std::int64_t readLocked(char* out, std::int64_t count);
    // Plug-ins read in small blocks (4 KiB is common): the file is read in
    // large ones, so a small read costs a copy, not a system call.
    static constexpr std::int64_t kBufferSize = 256 * 1024;

    std::mutex mutex_;
    QFile file_;
    bool open_ = false;
    std::unique_ptr<char[]> buffer_;
    std::int64_t bufferPos_ = 0, bufferLen_ = 0;
    std::int64_t position_ = 0; // what the plug-in has read
};

} // namespace host
