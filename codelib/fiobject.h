#pragma once
// TFIObject: the root of the FreeImage wrapper classes. Each wrapper holds
// one FreeImage handle; IsValid says whether it is assigned (the root has
// none and answers false). Constructing any wrapper installs the layer's
// FreeImage message callback (fimessages.h).

#include "codelib/fitypes.h"

#include "platform/rtl/object.h"

namespace codelib {

class TFIObject : public rtl::TObject {
    KS_RTL_CLASS(TFIObject, "TFIObject", rtl::TObject)
public:
    TFIObject();
    virtual bool IsValid() const;
};

} // namespace codelib
