/*
 * Stores TBits in 64-bit words, bit i in word i/64 at position i%64, and keeps bits past Size
 * zero; reads check the range, writes grow it.
 */
#include "platform/rtl/bits.h"

#include "platform/rtl/exceptions.h"

#include <bit>

namespace rtl {

namespace {
[[noreturn]] void bitsError() {
    throw EBitsError(QStringLiteral("Bits index out of range"));
}
} // namespace

bool TBits::Bits(int index) const {
    if (index < 0 || index >= size_) bitsError();
    // Example: index 70 reads word 1, bit 6.
    return (words_[static_cast<std::size_t>(index) / 64] >> (index % 64)) & 1u;
}

void TBits::SetBits(int index, bool value) {
    if (index < 0) bitsError();
    if (index >= size_) SetSize(index + 1);
    std::uint64_t& w = words_[static_cast<std::size_t>(index) / 64];
    const std::uint64_t mask = std::uint64_t{1} << (index % 64);
    w = value ? (w | mask) : (w & ~mask);
}

void TBits::SetSize(int size) {
    if (size < 0) bitsError();
    // Example: size 70 needs (70+63)/64 = 2 words, and the mask keeps only the low 6 bits of the
    // last word.
    words_.resize((static_cast<std::size_t>(size) + 63) / 64, 0);
    // Bits beyond the new size are cleared, so growing again shows zeros.
    if (size % 64 && !words_.empty()) words_.back() &= (std::uint64_t{1} << (size % 64)) - 1;
    size_ = size;
}

int TBits::OpenBit() const {
    for (std::size_t w = 0; w < words_.size(); ++w) {
        if (words_[w] != ~std::uint64_t{0}) {
            // countr_one counts the set bits below the first clear one; because bits past Size are
            // zero, the clamp turns a hit in that zero tail into Size.
            const int bit = static_cast<int>(w * 64) + std::countr_one(words_[w]);
            return bit < size_ ? bit : size_;
        }
    }
    return size_;
}

} // namespace rtl
