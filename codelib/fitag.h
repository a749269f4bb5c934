#pragma once
// TFITag: one FreeImage metadata tag, owned by the object and deleted with
// it. Every TFITag owns its handle: the metadata lookups of TFIBitmap store a
// copy of the tag they find, never the bitmap's own tag, so a tag object can
// outlive the bitmap or a change of its metadata without dangling. Editing a
// tag therefore changes the bitmap only through TFIBitmap::SetMetadata.
//
// FreeImage trusts a tag's Count, Length and type to describe its value
// buffer; the setters here let them drift apart (as scripts may), so the
// operations that read the value (ToString, Clone, SetMetadata) first check
// that they still describe the buffer the tag holds and refuse otherwise.

#include "codelib/fiobject.h"

#include <cstdint>
#include <memory>
#include <string>

namespace codelib {

class TFITag : public TFIObject {
    KS_RTL_CLASS(TFITag, "TFITag", TFIObject)
public:
    // Wraps ATag (taking it over) or, for nullptr, a new tag from
    // FreeImage_CreateTag.
    explicit TFITag(FITAG* ATag = nullptr);
    ~TFITag() override;

    bool IsValid() const override { return tag_ != nullptr; }

    // A new tag holding FreeImage_CloneTag of this one; nullptr when empty
    // or when the tag's sizes do not describe its value.
    std::unique_ptr<TFITag> Clone() const;
    // FreeImage_TagToString; "" when empty or inconsistent. Make names the
    // camera maker for maker-note tags ("" for none).
    std::string ToString(FIMDModel Model, const std::string& Make = {}) const;

    std::string Key() const;
    void SetKey(const std::string& Value);
    std::string Description() const;
    void SetDescription(const std::string& Value);
    std::uint16_t ID() const;
    void SetID(std::uint16_t Value);
    FIMDType TagType() const;
    void SetTagType(FIMDType Value);
    std::uint32_t Count() const;
    void SetCount(std::uint32_t Value);
    std::uint32_t Length() const;
    void SetLength(std::uint32_t Value);
    // The value bytes. SetValue copies Length bytes from Value; FreeImage
    // refuses (false) unless Count times the type's width equals Length.
    const void* Value() const;
    bool SetValue(const void* Value);
    FITAG* Tag() const noexcept { return tag_; }

    // True when Count, Length and the type describe the value buffer.
    bool IsConsistent() const;

    // Replaces the handle by tag (taken over; nullptr empties the object).
    void Attach(FITAG* tag);

private:
    void noteValue();

    FITAG* tag_ = nullptr;
    std::uint32_t valueBytes_ = 0; // size of the value buffer FreeImage allocated
    bool valueAscii_ = false;      // that buffer carries a terminating zero
};

} // namespace codelib
