#include "platform/win/filedialogdouble.h"

namespace win {

FileDialogDouble::FileDialogDouble() : previous_(&fileDialog()) {
    setFileDialog(this);
}

FileDialogDouble::~FileDialogDouble() {
    setFileDialog(previous_);
}

FileDialogAnswer FileDialogDouble::runFileDialog(const FileDialogRequest& request) {
    fileRequests.append(request);
    return fileAnswers.isEmpty() ? FileDialogAnswer{} : fileAnswers.takeFirst();
}

FolderDialogAnswer FileDialogDouble::runFolderDialog(const FolderDialogRequest& request) {
    folderRequests.append(request);
    return folderAnswers.isEmpty() ? FolderDialogAnswer{} : folderAnswers.takeFirst();
}

} // namespace win
