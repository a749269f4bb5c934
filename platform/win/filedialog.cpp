#include "platform/win/filedialog.h"

#include "platform/win/filedialogqt.h"

namespace win {

namespace {
IFileDialog* installed = nullptr;
}

IFileDialog& fileDialog() {
    static FileDialogQt qtDialogs;
    return installed ? *installed : qtDialogs;
}

void setFileDialog(IFileDialog* dialog) {
    installed = dialog;
}

} // namespace win
