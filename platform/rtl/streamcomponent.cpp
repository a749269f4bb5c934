// TStream's component members: the binary component format through TReader
// and TWriter, and the 16-bit resource header around it.
#include "platform/rtl/component.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/stream.h"
#include "platform/rtl/streamreader.h"
#include "platform/rtl/streamwriter.h"
#include "platform/rtl/textcase.h"

#include <cstring>

namespace rtl {

TComponent* TStream::ReadComponent(TComponent* instance) {
    // The TReader is local to this call and reads from this stream's current position.
    TReader reader(this);
    return reader.ReadRootComponent(instance);
}

TComponent* TStream::ReadComponentRes(TComponent* instance) {
    ReadResHeader();
    return ReadComponent(instance);
}

void TStream::WriteDescendent(TComponent* instance, TComponent* ancestor) {
    TWriter writer(this);
    writer.WriteDescendent(instance, ancestor);
}

void TStream::WriteDescendentRes(const std::string& resName, TComponent* instance,
                                 TComponent* ancestor) {
    std::int32_t fixup = 0;
    // The header is written with a zero size and the component data follows it.
    // FixupResourceHeader then patches the size, using the data start saved in fixup.
    WriteResourceHeader(resName, fixup);
    WriteDescendent(instance, ancestor);
    FixupResourceHeader(fixup);
}

void TStream::WriteResourceHeader(const std::string& resName, std::int32_t& fixupInfo) {
    // FF, type 10 (RCDATA), the name in upper case with its NUL, flags 0x1030,
    // then the data size (0 until fixed up).
    std::string name = asciiUpperCase(std::string_view(resName).substr(0, 63));
    // The name is cut at any embedded NUL, so the header's name field ends at its own terminator.
    const std::size_t nul = name.find('\0');
    if (nul != std::string::npos) name.resize(nul);
    std::string header;
    header.push_back('\xFF');
    header.append("\x0A\x00", 2);
    header.append(name);
    header.push_back('\0');
    header.append("\x30\x10", 2);
    header.append(4, '\0');
    WriteBuffer(header.data(), static_cast<std::int64_t>(header.size()));
    // fixupInfo is the offset just after the header, where the data starts; the size field is the
    // header's last four bytes.
    fixupInfo = static_cast<std::int32_t>(Position());
}

void TStream::FixupResourceHeader(std::int32_t fixupInfo) {
    // The size is the number of bytes written since the data start; afterwards the position goes
    // back to the end of the data.
    const auto imageSize = static_cast<std::int32_t>(Position() - fixupInfo);
    SetPosition(fixupInfo - 4);
    WriteBuffer(&imageSize, 4);
    SetPosition(std::int64_t{fixupInfo} + imageSize);
}

void TStream::ReadResHeader() {
    unsigned char header[80] = {};
    // At most 79 bytes are read, so header[79] stays zero and strlen stops inside the array.
    const std::int64_t read = Read(header, sizeof header - 1);
    if (read < 3 || header[0] != 0xFF || header[1] != 10 || header[2] != 0)
        throw EInvalidImage(QStringLiteral("Invalid stream format"));
    const std::size_t nameLength = std::strlen(reinterpret_cast<const char*>(header + 3));
    // The header is FF, two type bytes, the name and its NUL, two flag bytes and four size bytes,
    // so its size is the name length + 10: "FORM1" gives 15.
    const std::int64_t headerSize = static_cast<std::int64_t>(nameLength) + 10;
    if (headerSize > read) throw EInvalidImage(QStringLiteral("Invalid stream format"));
    // Seeks back over the bytes read past the header, leaving the position at the data.
    Seek(headerSize - read, TSeekOrigin::soCurrent);
}

} // namespace rtl
