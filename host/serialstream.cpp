/*
 * Presents a read-only file to a plug-in as a C-style interface: a static function table whose
 * entries recover the owning TSerialStream from the interface pointer and forward to it. The
 * constructor opens the path through openRegularFile and hands the descriptor to a QFile; the
 * count of references starts at one and the Release that takes it to zero deletes the object.
 * size, position, read's file access and reset each take mutex_, so reads from several threads
 * share one position, while read checks the shared cancel flag first and reports progress after
 * releasing the lock. A process-wide counter tracks live streams.
 */
#include "host/serialstream.h"

#include "platform/rtl/sourcefile.h"

#include <algorithm>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace host {

namespace {
// Raised by every constructor and lowered by every destructor; liveCount reads it.
std::atomic<int> g_live{0};

// A null iid never matches; otherwise the whole GUID is compared byte for byte.
bool sameGuid(const ks_guid* a, const ks_guid& b) {
    return a && std::memcmp(a, &b, sizeof b) == 0;
}
} // namespace

// Aggregate initialisation is positional, so this order must follow the member order of
// IUploadStreamVtbl.
const IUploadStreamVtbl TSerialStream::table_ = {
    &TSerialStream::queryInterface, &TSerialStream::addRef,   &TSerialStream::release,
    &TSerialStream::size,           &TSerialStream::position, &TSerialStream::read,
    &TSerialStream::reset};

TSerialStream* TSerialStream::create(const QString& path, std::shared_ptr<UploadSignals> signals) {
    return new TSerialStream(path, std::move(signals));
}

// header_ pairs the table with this, which is how self() finds the object again from the interface
// pointer.
TSerialStream::TSerialStream(const QString& path, std::shared_ptr<UploadSignals> signals)
    : header_{{&table_}, this}, signals_(std::move(signals)), file_(path) {
    // Through the open for named files: the user may have picked a FIFO,
    // whose open would hold the upload thread where Cancel cannot reach.
    const rtl::OpenedFile opened = rtl::openRegularFile(path, O_RDONLY);
    // open_ is true only when the open succeeded and the QFile took the descriptor;
    // AutoCloseHandle makes the QFile close it from then on.
    open_ = opened && file_.open(opened.fd, QIODevice::ReadOnly | QIODevice::Unbuffered,
                                 QFileDevice::AutoCloseHandle);
    // When the QFile refused the descriptor it is still this code's to close, or it would stay
    // open.
    if (opened && !open_) ::close(opened.fd);
    // Counted even when the open failed, since the destructor always lowers the count.
    ++g_live;
}

TSerialStream::~TSerialStream() {
    --g_live;
}

int TSerialStream::liveCount() noexcept {
    return g_live;
}

TSerialStream* TSerialStream::self(IUploadStream* s) noexcept {
    // Header is standard-layout and base its first member, so the pointer the
    // plug-in holds is the header's.
    return s ? reinterpret_cast<Header*>(s)->owner : nullptr;
}

std::uint32_t TSerialStream::AddRef() noexcept {
    return ++refs_;
}

std::uint32_t TSerialStream::Release() noexcept {
    const std::uint32_t left = --refs_;
    // refs_ is atomic, so of two racing releases exactly one sees zero and deletes; left is a
    // local copy, read after the delete.
    if (left == 0) delete this;
    return left;
}

int32_t TSerialStream::queryInterface(IUploadStream* s, const ks_guid* iid, void** object) {
    if (!object) return -1;
    if (sameGuid(iid, KS_IID_IUploadStream) || sameGuid(iid, KS_IID_IUnknown)) {
        // Each pointer handed out carries a reference the caller must give back with release.
        self(s)->AddRef();
        *object = s;
        return 0;
    }
    *object = nullptr;
    return static_cast<int32_t>(0x80004002u); // E_NOINTERFACE
}

uint32_t TSerialStream::addRef(IUploadStream* s) {
    return self(s)->AddRef();
}

uint32_t TSerialStream::release(IUploadStream* s) {
    return self(s)->Release();
}

int64_t TSerialStream::size(IUploadStream* s) {
    TSerialStream* t = self(s);
    std::lock_guard lock(t->mutex_);
    // -1 tells an unopened file apart from an empty one, which answers 0.
    return t->open_ ? t->file_.size() : -1;
}

int64_t TSerialStream::position(IUploadStream* s) {
    TSerialStream* t = self(s);
    std::lock_guard lock(t->mutex_);
    // position_ counts bytes handed to the plug-in; the QFile's own position runs ahead by
    // whatever sits in the read-ahead buffer.
    return t->open_ ? t->position_ : 0;
}

int32_t TSerialStream::read(IUploadStream* s, void* buffer, int32_t count) {
    TSerialStream* t = self(s);
    // Checked before every read, so a plug-in still reading after Cancel gets -1; a stream without
    // signals also fails.
    if (!t->signals_ || t->signals_->cancelled) return -1;
    // A file that could not be opened fails every read rather than passing
    // for an empty file.
    if (!t->open_ || (!buffer && count > 0)) return -1;
    // A zero or negative count reads nothing and reports no progress.
    if (count <= 0) return 0;
    std::int64_t got = 0, pos;
    {
        std::lock_guard lock(t->mutex_);
        got = t->readLocked(static_cast<char*>(buffer), count);
        // The position is copied under the lock, so the callback, run outside it, reports this
        // read's position even if another thread reads next.
        pos = t->position_;
    }
    if (got < 0) return -1;
    // Whole KiB, truncated: after 5000 bytes the callback gets 4.
    if (t->signals_->progress) t->signals_->progress(pos / 1024);
    return static_cast<int32_t>(got);
}

std::int64_t TSerialStream::readLocked(char* out, std::int64_t count) {
    std::int64_t total = 0;
    while (total < count) {
        if (bufferPos_ == bufferLen_) {
            const std::int64_t want = count - total;
            // With the buffer empty, a 300 KiB request goes straight to the caller, while a 4 KiB
            // one fills the 256 KiB buffer and the next 63 such reads are only copies.
            if (want >= kBufferSize) {
                // A large read goes straight to the caller's memory.
                const std::int64_t got = file_.read(out + total, want);
                // Bytes already delivered win over the error; -1 only when nothing was read.
                if (got < 0) return total > 0 ? total : -1;
                total += got;
                // A direct read ends the request whether or not it filled it.
                break;
            }
            // The buffer is allocated lazily, on the first small read.
            if (!buffer_) buffer_ = std::make_unique<char[]>(kBufferSize);
            const std::int64_t got = file_.read(buffer_.get(), kBufferSize);
            if (got < 0) {
                if (total == 0) return -1;
                break;
            }
            bufferPos_ = 0;
            bufferLen_ = got;
            // Zero bytes is end of file: the request returns short.
            if (got == 0) break;
        }
        const std::int64_t n = std::min(bufferLen_ - bufferPos_, count - total);
        std::memcpy(out + total, buffer_.get() + bufferPos_, static_cast<size_t>(n));
        bufferPos_ += n;
        total += n;
    }
    position_ += total;
    return total;
}

void TSerialStream::reset(IUploadStream* s) {
    TSerialStream* t = self(s);
    std::lock_guard lock(t->mutex_);
    if (!t->open_) return;
    // Dropping the buffered bytes as well is required, or the next read would copy data from
    // before the seek.
    t->file_.seek(0);
    t->position_ = 0;
    t->bufferPos_ = t->bufferLen_ = 0;
}

} // namespace host
