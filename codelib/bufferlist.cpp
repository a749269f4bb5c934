/*
 * Keeps named buffers in creation order as owning pointers, found by a linear search with
 * rtl::sameText, so case is ignored and the first match wins. AddBuffer returns an existing buffer
 * before making a new one, so a name gets only one buffer through it. A listed buffer is marked
 * program-owned; removal unlinks it, clears the mark, then frees it. Buffers() makes the shared
 * list on first call.
 */
#include "codelib/bufferlist.h"

#include "platform/rtl/lifecycle.h"
#include "platform/rtl/textcase.h"

#include <algorithm>

namespace codelib {

TBufferList::~TBufferList() {
    DeleteAllBuffers();
}

std::vector<std::unique_ptr<TBuffer>>::const_iterator TBufferList::find(QStringView name) const {
    return std::find_if(buffers_.begin(), buffers_.end(),
                        [name](const auto& b) { return rtl::sameText(b->Name(), name); });
}

TBuffer* TBufferList::AddBuffer(QStringView name) {
    if (TBuffer* b = GetBuffer(name)) return b;
    auto b = std::make_unique<TBuffer>(name.toString());
    b->setProgramOwned(true);
    buffers_.push_back(std::move(b));
    return buffers_.back().get();
}

TBuffer* TBufferList::GetBuffer(QStringView name) const {
    auto it = find(name);
    return it == buffers_.end() ? nullptr : it->get();
}

void TBufferList::DeleteBuffer(QStringView name) {
    auto it = find(name);
    if (it == buffers_.end()) return;
    // Out of the list before it is freed.
    auto pos = buffers_.begin() + (it - buffers_.cbegin());
    std::unique_ptr<TBuffer> gone = std::move(*pos);
    buffers_.erase(pos);
    gone->setProgramOwned(false);
}

void TBufferList::DeleteAllBuffers() {
    while (!buffers_.empty()) {
        // Moved out before pop_back, so the buffer is destroyed only after it has already left
        // buffers_.
        std::unique_ptr<TBuffer> last = std::move(buffers_.back());
        buffers_.pop_back();
        last->setProgramOwned(false);
    }
}

TBufferList* Buffers() {
    static std::unique_ptr<TBufferList> instance;
    if (!instance) {
        instance = std::make_unique<TBufferList>();
        instance->setProgramOwned(true);
        // The clean-up step moves instance out, so the static is null before the list is
        // destroyed; a later Buffers() call would make and register a new list.
        rtl::registerModule(rtl::rank::BufferList, QStringLiteral("BufferList"), {},
                            [] { std::unique_ptr<TBufferList> last = std::move(instance); });
    }
    return instance.get();
}

} // namespace codelib
