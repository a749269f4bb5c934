/*
 * The root constructor runs FIInitialise; the root itself never reports valid.
 */
#include "codelib/fiobject.h"

#include "codelib/fimessages.h"

namespace codelib {

TFIObject::TFIObject() {
    FIInitialise();
}

bool TFIObject::IsValid() const {
    return false;
}

} // namespace codelib
