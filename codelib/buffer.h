#pragma once
// TBuffer: a named store of nine typed arrays that one script fills and a
// later script reads (through Buffers()). Objects and streams put into a
// buffer become the buffer's: it frees them when they are dropped (a shrink,
// a replacement, Clear, the buffer's end), and a script's Free of one is
// refused while the buffer holds it. Everything here runs on the
// user-interface thread; there is no lock.

#include "platform/pascal/value.h"
#include "platform/rtl/object.h"
#include "platform/rtl/stream.h"

#include <QString>
#include <cstdint>
#include <vector>

namespace codelib {

enum class TBufferType : std::uint8_t {
    btBooleans,
    btCardinals,
    btDoubles,
    btIntegers,
    btInt64s,
    btObjects,
    btStreams,
    btStrings,
    btVariants,
};
inline constexpr int kBufferTypeCount = 9;

class TBuffer : public rtl::TObject {
    KS_RTL_CLASS(TBuffer, "TBuffer", rtl::TObject)
public:
    explicit TBuffer(QString name);
    ~TBuffer() override;

    const QString& Name() const noexcept { return name_; }

    // Empties all nine arrays, freeing every object and stream held.
    void Clear();

    // The length of one array. Setting it keeps the elements below the new
    // length, gives new elements their empty value and frees the objects and
    // streams beyond it. A negative length raises EListError.
    std::int32_t Length(TBufferType type) const;
    void SetLength(TBufferType type, std::int32_t length);

    // Elements 0 .. Length - 1; any other index raises EListError
    // "List index out of bounds (%d)".
    bool Booleans(std::int32_t index) const;
    void SetBooleans(std::int32_t index, bool value);
    std::uint32_t Cardinals(std::int32_t index) const;
    void SetCardinals(std::int32_t index, std::uint32_t value);
    double Doubles(std::int32_t index) const;
    void SetDoubles(std::int32_t index, double value);
    std::int32_t Integers(std::int32_t index) const;
    void SetIntegers(std::int32_t index, std::int32_t value);
    std::int64_t Int64s(std::int32_t index) const;
    void SetInt64s(std::int32_t index, std::int64_t value);
    QString Strings(std::int32_t index) const;
    void SetStrings(std::int32_t index, const QString& value);
    // The variant stays the buffer's; copy it to keep it.
    const pascal::Variant& Variants(std::int32_t index) const;
    void SetVariants(std::int32_t index, const pascal::Variant& value);

    // A stored object or stream, or nullptr (never stored, or freed since
    // by the program).
    rtl::TObject* Objects(std::int32_t index) const;
    rtl::TStream* Streams(std::int32_t index) const;
    // Takes the object over and frees the one it replaces. Storing the
    // element's own object again changes nothing. An object the program
    // owns, or one a buffer already holds (here or elsewhere), raises
    // EInvalidOperation and the element stays as it was.
    void SetObjects(std::int32_t index, rtl::TObject* value);
    void SetStreams(std::int32_t index, rtl::TStream* value);

private:
    using Held = std::vector<rtl::TWeak<rtl::TObject>>;
    void checkIndex(std::int32_t index, std::size_t count) const;
    void store(Held& list, std::int32_t index, rtl::TObject* value);
    static void release(Held& list, std::size_t from);
    static void releaseVariants(std::vector<pascal::Variant>& list, std::size_t from);

    QString name_;
    std::vector<bool> booleans_;
    std::vector<std::uint32_t> cardinals_;
    std::vector<double> doubles_;
    std::vector<std::int32_t> integers_;
    std::vector<std::int64_t> int64s_;
    Held objects_;
    Held streams_;
    std::vector<QString> strings_;
    std::vector<pascal::Variant> variants_;
};

} // namespace codelib
