/*
 * Records every request first, then answers from the front of the matching queue.
 */
#include "platform/win/filedialogdouble.h"

namespace win {

FileDialogDouble& FileDialogDouble::install() {
    auto dbl = std::make_unique<FileDialogDouble>();
    // The reference is taken before ownership moves into the seam. It stays valid only until
    // another service is installed.
    FileDialogDouble& ref = *dbl;
    setFileDialogService(std::move(dbl));
    return ref;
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
