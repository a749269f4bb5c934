#pragma once
// Test double of the dialog seam: records each request and answers it from a
// queue; an empty queue answers Cancel.

#include "platform/win/filedialog.h"

#include <QList>

namespace win {

class FileDialogDouble : public FileDialogService {
public:
    // Installs a fresh double as the process's service and returns it (owned
    // by the seam until another service is installed).
    static FileDialogDouble& install();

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
};

} // namespace win
