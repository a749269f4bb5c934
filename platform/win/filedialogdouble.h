#pragma once
// Test double of the dialog seam: records each request and answers it from a
// queue; an empty queue answers Cancel. Installs itself while it lives.

#include "platform/win/filedialog.h"

#include <QList>

namespace win {

class FileDialogDouble : public IFileDialog {
public:
    FileDialogDouble();
    ~FileDialogDouble() override;

    void queueFiles(const QStringList& files) { fileAnswers.append(FileDialogAnswer{true, files}); }
    void queueFolder(const QString& folder) {
        folderAnswers.append(FolderDialogAnswer{true, folder});
    }
    void queueCancel() { fileAnswers.append(FileDialogAnswer{}); }
    void queueFolderCancel() { folderAnswers.append(FolderDialogAnswer{}); }

    FileDialogAnswer runFileDialog(const FileDialogRequest& request) override;
    FolderDialogAnswer runFolderDialog(const FolderDialogRequest& request) override;

    QList<FileDialogAnswer> fileAnswers;
    QList<FolderDialogAnswer> folderAnswers;
    QList<FileDialogRequest> fileRequests;
    QList<FolderDialogRequest> folderRequests;

private:
    IFileDialog* previous_;
};

} // namespace win
