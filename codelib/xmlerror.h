#pragma once
// The error that the XML layer raises, under the class name scripts and the
// error dialog know ("EXMLDocError").

#include "platform/rtl/exceptions.h"

namespace codelib {

class EXMLDocError : public rtl::Exception {
public:
    using rtl::Exception::Exception;
    const char* className() const noexcept override { return "EXMLDocError"; }
    const char* parentClassName() const noexcept override { return "Exception"; }
};

} // namespace codelib
