#pragma once
// The exceptions of pictures: a picture file or stream that is not valid,
// and an operation a picture class does not offer.

#include "platform/rtl/exceptions.h"

namespace vcl {

class EInvalidGraphic : public rtl::Exception {
public:
    using rtl::Exception::Exception;
    const char* className() const noexcept override { return "EInvalidGraphic"; }
    const char* parentClassName() const noexcept override { return "Exception"; }
};

class EInvalidGraphicOperation : public rtl::Exception {
public:
    using rtl::Exception::Exception;
    const char* className() const noexcept override { return "EInvalidGraphicOperation"; }
    const char* parentClassName() const noexcept override { return "Exception"; }
};

} // namespace vcl
