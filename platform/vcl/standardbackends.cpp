// The table of backends: which control family's Qt side serves which
// component class. A class without an entry uses its nearest ancestor's.

#include "platform/vcl/customform.h"
#include "platform/vcl/formbackend.h"
#include "platform/vcl/widgetbackend.h"

namespace vcl {

void registerStandardBackends() {
    static const FormBackend form;
    registerBackend(TCustomForm::staticClassInfo(), &form);
}

} // namespace vcl
