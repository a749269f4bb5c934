/*
 * Opens the file through FileHandle::open and raises EFCreateError for fmCreate, or EFOpenError
 * otherwise, with the reason it reports; the destructor closes the handle.
 */
#include "platform/rtl/streamfile.h"

#include "platform/rtl/exceptions.h"

namespace rtl {

TFileStream::TFileStream(const QString& fileName, std::uint16_t mode)
    : THandleStream(kNoHandle), fileName_(fileName) {
    QString why;
    handle_ = FileHandle::open(fileName, mode, &why);
    if (handle_ != kNoHandle) return;
    if (mode == fmCreate)
        throw EFCreateError(QStringLiteral("Cannot create file \"%1\". %2").arg(fileName, why));
    throw EFOpenError(QStringLiteral("Cannot open file \"%1\". %2").arg(fileName, why));
}

TFileStream::~TFileStream() {
    FileHandle::close(handle_);
}

} // namespace rtl
