#pragma once
// TFileStream: a handle stream that opens its file by a UTF-16 name and
// closes it when freed. Scripts see it as TFileStream; it runs as the
// platform's "TTntFileStream". Mode is the file-mode word of filehandle.h.

#include "platform/rtl/filehandle.h"
#include "platform/rtl/streamhandle.h"

namespace rtl {

class TFileStream : public THandleStream {
    KS_RTL_CLASS(TFileStream, "TTntFileStream", THandleStream)
public:
    // Raises EFCreateError "Cannot create file "%s". %s" (fmCreate) or
    // EFOpenError "Cannot open file "%s". %s" with the system's reason.
    TFileStream(const QString& fileName, std::uint16_t mode);
    ~TFileStream() override;

    const QString& FileName() const noexcept { return fileName_; }

private:
    QString fileName_;
};

} // namespace rtl
