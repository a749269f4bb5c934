#pragma once
// The program's 16-pixel pictures (the data module's image list) for the
// program's lists that scripts make: groups and plug-ins of an uploader list
// take their pictures from it, as the program's own lists do. The data
// module is reached through the main window that runs the script; without
// one there are no program pictures (nullptr).

#include "host/data.h"
#include "host/mainform.h"

namespace scriptapi {

inline vcl::TCustomImageList* programImages() {
    auto* main = dynamic_cast<host::TMain*>(host::MainWizard());
    return main ? &main->Data().Images() : nullptr;
}

} // namespace scriptapi
