/*
 * Holds nine typed arrays under a name; objects and streams are kept through weak references and
 * become the buffer's own. Each indexed getter and setter calls checkIndex first and raises
 * EListError outside 0 .. Length - 1. Object and stream elements go through store, which takes a
 * new value over and frees the one it replaces. release and releaseVariants drop elements from an
 * index up to the end; SetLength, Clear and the destructor use them to shrink. The destructor runs
 * Clear, so whatever is still held is freed with the buffer.
 */
#include "codelib/buffer.h"

#include "platform/rtl/exceptions.h"

#include <utility>

namespace codelib {

TBuffer::TBuffer(QString name) : name_(std::move(name)) {}

TBuffer::~TBuffer() {
    Clear();
}

void TBuffer::Clear() {
    booleans_.clear();
    cardinals_.clear();
    doubles_.clear();
    integers_.clear();
    int64s_.clear();
    // Index 0 drops every element, freeing each held object and stream.
    release(objects_, 0);
    release(streams_, 0);
    strings_.clear();
    releaseVariants(variants_, 0);
}

std::int32_t TBuffer::Length(TBufferType type) const {
    std::size_t n = 0;
    switch (type) {
    case TBufferType::btBooleans:
        n = booleans_.size();
        break;
    case TBufferType::btCardinals:
        n = cardinals_.size();
        break;
    case TBufferType::btDoubles:
        n = doubles_.size();
        break;
    case TBufferType::btIntegers:
        n = integers_.size();
        break;
    case TBufferType::btInt64s:
        n = int64s_.size();
        break;
    case TBufferType::btObjects:
        n = objects_.size();
        break;
    case TBufferType::btStreams:
        n = streams_.size();
        break;
    case TBufferType::btStrings:
        n = strings_.size();
        break;
    case TBufferType::btVariants:
        n = variants_.size();
        break;
    }
    // Every length is set through SetLength's int32 argument, so the size always fits back into
    // int32.
    return static_cast<std::int32_t>(n);
}

void TBuffer::SetLength(TBufferType type, std::int32_t length) {
    // Tested before the cast below, which would otherwise turn -1 into a huge size_t.
    if (length < 0)
        throw rtl::EListError(QStringLiteral("List count out of bounds (%1)").arg(length));
    const auto n = static_cast<std::size_t>(length);
    switch (type) {
    case TBufferType::btBooleans:
        booleans_.resize(n);
        break;
    case TBufferType::btCardinals:
        cardinals_.resize(n);
        break;
    case TBufferType::btDoubles:
        doubles_.resize(n);
        break;
    case TBufferType::btIntegers:
        integers_.resize(n);
        break;
    case TBufferType::btInt64s:
        int64s_.resize(n);
        break;
    case TBufferType::btObjects:
        // When shrinking, release frees the elements beyond n and resize changes nothing. When
        // growing, release does nothing and resize adds empty references, which read as nullptr.
        release(objects_, n);
        objects_.resize(n);
        break;
    case TBufferType::btStreams:
        release(streams_, n);
        streams_.resize(n);
        break;
    case TBufferType::btStrings:
        strings_.resize(n);
        break;
    case TBufferType::btVariants:
        // Clears the variants beyond n before the vector shrinks to n.
        releaseVariants(variants_, n);
        variants_.resize(n); // value-initialised: varEmpty
        break;
    }
}

void TBuffer::checkIndex(std::int32_t index, std::size_t count) const {
    // With count 3, indexes 0 to 2 pass, while 3 and -1 raise "List index out of bounds (3)" and
    // "(-1)".
    if (index < 0 || static_cast<std::size_t>(index) >= count)
        throw rtl::EListError(QStringLiteral("List index out of bounds (%1)").arg(index));
}

bool TBuffer::Booleans(std::int32_t i) const {
    checkIndex(i, booleans_.size());
    return booleans_[i];
}
void TBuffer::SetBooleans(std::int32_t i, bool v) {
    checkIndex(i, booleans_.size());
    booleans_[i] = v;
}
std::uint32_t TBuffer::Cardinals(std::int32_t i) const {
    checkIndex(i, cardinals_.size());
    return cardinals_[i];
}
void TBuffer::SetCardinals(std::int32_t i, std::uint32_t v) {
    checkIndex(i, cardinals_.size());
    cardinals_[i] = v;
}
double TBuffer::Doubles(std::int32_t i) const {
    checkIndex(i, doubles_.size());
    return doubles_[i];
}
void TBuffer::SetDoubles(std::int32_t i, double v) {
    checkIndex(i, doubles_.size());
    doubles_[i] = v;
}
std::int32_t TBuffer::Integers(std::int32_t i) const {
    checkIndex(i, integers_.size());
    return integers_[i];
}
void TBuffer::SetIntegers(std::int32_t i, std::int32_t v) {
    checkIndex(i, integers_.size());
    integers_[i] = v;
}
std::int64_t TBuffer::Int64s(std::int32_t i) const {
    checkIndex(i, int64s_.size());
    return int64s_[i];
}
void TBuffer::SetInt64s(std::int32_t i, std::int64_t v) {
    checkIndex(i, int64s_.size());
    int64s_[i] = v;
}
QString TBuffer::Strings(std::int32_t i) const {
    checkIndex(i, strings_.size());
    return strings_[i];
}
void TBuffer::SetStrings(std::int32_t i, const QString& v) {
    checkIndex(i, strings_.size());
    strings_[i] = v;
}
const pascal::Variant& TBuffer::Variants(std::int32_t i) const {
    checkIndex(i, variants_.size());
    return variants_[i];
}
void TBuffer::SetVariants(std::int32_t i, const pascal::Variant& v) {
    checkIndex(i, variants_.size());
    // Handles a reference to this very element, such as one taken from Variants(i), so the copy
    // never reads from its own destination.
    if (&variants_[i] == &v) return;
    pascal::variantCopy(&variants_[i], &v);
}

rtl::TObject* TBuffer::Objects(std::int32_t i) const {
    checkIndex(i, objects_.size());
    return objects_[i].get();
}
rtl::TStream* TBuffer::Streams(std::int32_t i) const {
    checkIndex(i, streams_.size());
    // The cast holds because only SetStreams, which takes a TStream, writes into streams_.
    return static_cast<rtl::TStream*>(streams_[i].get());
}
void TBuffer::SetObjects(std::int32_t i, rtl::TObject* v) {
    checkIndex(i, objects_.size());
    store(objects_, i, v);
}
void TBuffer::SetStreams(std::int32_t i, rtl::TStream* v) {
    checkIndex(i, streams_.size());
    store(streams_, i, v);
}

void TBuffer::store(Held& list, std::int32_t i, rtl::TObject* value) {
    rtl::TObject* old = list[i].get();
    // Storing the element's current object again would otherwise free that object. Storing nullptr
    // into an empty element also ends here.
    if (value == old) return;
    if (value) {
        // Program-owned covers both refusals: the program's own objects, and
        // every object a buffer holds (marked so below).
        if (value->programOwned() || value->destroying())
            throw rtl::EInvalidOperation(
                QStringLiteral("Cannot store %1: the object belongs to the program or a buffer")
                    .arg(value->ClassName()));
        // Once marked, a later store in any buffer refuses this object, and a script's Free of it
        // is refused.
        value->setProgramOwned(true);
        if (value->existingHandle() == rtl::kNoHandle) {
            // No handle, no weak reference: the table is full.
            throw rtl::EOutOfResources(QStringLiteral("Out of system resources"));
        }
    }
    // The old object is replaced before it is freed, so a destructor that looks at the buffer no
    // longer finds it. A null value leaves the element empty.
    list[i] = rtl::TWeak<rtl::TObject>(value);
    if (old) {
        old->setProgramOwned(false);
        old->Free();
    }
}

// For a list of 5 with from 2, elements 4, 3 and 2 are freed in that order, and 2 remain.
void TBuffer::release(Held& list, std::size_t from) {
    // Last first; each reference is dropped before its object is freed, so a
    // destructor that looks at the buffer finds it gone.
    while (list.size() > from) {
        rtl::TObject* o = list.back().get();
        list.pop_back();
        if (o) {
            // The mark is cleared before Free, so the free is not refused as a program-owned
            // object's would be.
            o->setProgramOwned(false);
            o->Free();
        }
    }
}

void TBuffer::releaseVariants(std::vector<pascal::Variant>& list, std::size_t from) {
    for (std::size_t k = from; k < list.size(); ++k)
        pascal::variantClear(&list[k]);
    // The variants from index from onward were cleared above, so resize only drops emptied
    // elements.
    list.resize(from);
}

} // namespace codelib
