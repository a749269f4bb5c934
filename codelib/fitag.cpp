/*
 * Wraps one owned FreeImage metadata tag, forwarding each property to FreeImage and answering
 * empty values when no handle is held. After each step that may replace the value buffer
 * (construction, Attach, a successful SetValue), noteValue records the buffer's size and whether
 * it ends in a zero; the Count, Length and type setters leave that record alone. Clone and
 * ToString read the value only after IsConsistent has checked the tag's current sizes against that
 * record.
 */
#include "codelib/fitag.h"

#include "codelib/fiapi.h"

#include <iterator>
#include <mutex>

namespace codelib {

namespace {

// Bytes per element of each FIMDType, as FreeImage counts them (0: unknown).
unsigned typeWidth(FIMDType type) {
    static constexpr unsigned widths[] = {0, 1, 1, 2, 4, 8, 1, 1, 2, 4, 8, 4, 8, 4, 4, 0, 8, 8, 8};
    // Types outside the table, negative ones included, give 0, which IsConsistent treats as an
    // unknown width; with 19 entries, type 19 gives 0.
    return type >= 0 && type < static_cast<int>(std::size(widths)) ? widths[type] : 0;
}

std::string text(const char* s) {
    // A null pointer becomes an empty string, since constructing std::string from null is
    // undefined.
    return s ? std::string(s) : std::string();
}

// FreeImage_TagToString answers a pointer into one static buffer shared by
// all threads.
std::mutex& tagToStringMutex() {
    static std::mutex m;
    return m;
}

} // namespace

// When FreeImage_CreateTag gives null, tag_ stays null, which every accessor tolerates.
TFITag::TFITag(FITAG* ATag) : tag_(ATag ? ATag : FreeImage_CreateTag()) {
    noteValue();
}

TFITag::~TFITag() {
    if (tag_) FreeImage_DeleteTag(tag_);
}

void TFITag::noteValue() {
    // A tag FreeImage made or filled keeps Length bytes (plus a zero for
    // ASCII text) behind its value.
    valueBytes_ = tag_ && FreeImage_GetTagValue(tag_) ? FreeImage_GetTagLength(tag_) : 0;
    // Recorded so that a tag whose type is later set to ASCII, over a buffer without the
    // terminating zero, fails IsConsistent.
    valueAscii_ = tag_ && FreeImage_GetTagType(tag_) == FIDT_ASCII;
}

void TFITag::Attach(FITAG* tag) {
    // Re-attaching the handle already held must not free it.
    if (tag_ && tag_ != tag) FreeImage_DeleteTag(tag_);
    tag_ = tag;
    noteValue();
}

bool TFITag::IsConsistent() const {
    if (!tag_) return false;
    const FIMDType type = FreeImage_GetTagType(tag_);
    const std::uint64_t count = FreeImage_GetTagCount(tag_);
    const std::uint64_t length = FreeImage_GetTagLength(tag_);
    if (!FreeImage_GetTagValue(tag_)) return count == 0 && length == 0;
    if (type == FIDT_ASCII && !valueAscii_) return false;
    const unsigned width = typeWidth(type);
    if (width == 0 && count > 0) return false;
    // Example: width 4 and Count 3 need 12 bytes; after SetLength(100) on a 12-byte buffer, 100
    // exceeds valueBytes_ and the tag is refused. Widening Count to 64 bits keeps the product from
    // overflowing.
    return count * width <= length && length <= valueBytes_;
}

std::unique_ptr<TFITag> TFITag::Clone() const {
    if (!IsConsistent()) return nullptr;
    FITAG* copy = FreeImage_CloneTag(tag_);
    if (!copy) return nullptr;
    return std::make_unique<TFITag>(copy);
}

std::string TFITag::ToString(FIMDModel Model, const std::string& Make) const {
    if (!IsConsistent()) return {};
    std::string make = Make;
    // The lock is held until text() has copied FreeImage's shared buffer into the returned string.
    std::lock_guard lock(tagToStringMutex());
    return text(FreeImage_TagToString(static_cast<FREE_IMAGE_MDMODEL>(Model), tag_,
                                      make.empty() ? nullptr : make.data()));
}

std::string TFITag::Key() const {
    return tag_ ? text(FreeImage_GetTagKey(tag_)) : std::string();
}

void TFITag::SetKey(const std::string& Value) {
    if (tag_) FreeImage_SetTagKey(tag_, Value.c_str());
}

std::string TFITag::Description() const {
    return tag_ ? text(FreeImage_GetTagDescription(tag_)) : std::string();
}

void TFITag::SetDescription(const std::string& Value) {
    if (tag_) FreeImage_SetTagDescription(tag_, Value.c_str());
}

std::uint16_t TFITag::ID() const {
    return tag_ ? FreeImage_GetTagID(tag_) : 0;
}

void TFITag::SetID(std::uint16_t Value) {
    if (tag_) FreeImage_SetTagID(tag_, Value);
}

FIMDType TFITag::TagType() const {
    return tag_ ? FreeImage_GetTagType(tag_) : 0;
}

void TFITag::SetTagType(FIMDType Value) {
    if (tag_) FreeImage_SetTagType(tag_, static_cast<FREE_IMAGE_MDTYPE>(Value));
}

std::uint32_t TFITag::Count() const {
    return tag_ ? FreeImage_GetTagCount(tag_) : 0;
}

void TFITag::SetCount(std::uint32_t Value) {
    if (tag_) FreeImage_SetTagCount(tag_, Value);
}

std::uint32_t TFITag::Length() const {
    return tag_ ? FreeImage_GetTagLength(tag_) : 0;
}

void TFITag::SetLength(std::uint32_t Value) {
    if (tag_) FreeImage_SetTagLength(tag_, Value);
}

const void* TFITag::Value() const {
    return tag_ ? FreeImage_GetTagValue(tag_) : nullptr;
}

bool TFITag::SetValue(const void* Value) {
    if (!tag_ || !FreeImage_SetTagValue(tag_, Value)) return false;
    noteValue();
    return true;
}

} // namespace codelib
