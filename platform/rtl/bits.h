#pragma once
// TBits: a growable array of bits. Reading past Size raises EBitsError
// "Bits index out of range"; writing past it grows the array.

#include "platform/rtl/object.h"

#include <vector>

namespace rtl {

class TBits : public TObject {
    KS_RTL_CLASS(TBits, "TBits", TObject)
public:
    bool Bits(int index) const;
    void SetBits(int index, bool value);
    int Size() const noexcept { return size_; }
    // Raises EBitsError for a negative size.
    void SetSize(int size);
    // Index of the first clear bit, or Size when every bit is set.
    int OpenBit() const;

private:
    std::vector<std::uint64_t> words_;
    int size_ = 0;
};

} // namespace rtl
