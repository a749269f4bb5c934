#pragma once
// The trash seam: "delete to the recycle bin" goes through the installed
// TrashService. The desktop's service is the freedesktop trash
// (QFile::moveToTrash: $XDG_DATA_HOME/Trash, or the volume's own trash for
// files on other volumes); tests install TrashDouble to play a system where
// no trash takes the file. A refused move leaves the file where it was:
// nothing is ever deleted for good in its place.

#include <QString>
#include <QStringList>
#include <memory>

namespace win {

class TrashService {
public:
    virtual ~TrashService() = default;
    // Moves the file, link or folder (as a whole) to the trash; false (last
    // error set) when no trash takes it.
    virtual bool moveToTrash(const QString& path) = 0;
};

// The installed service (the freedesktop trash until another is installed).
TrashService& trashService();
// Installs service (nullptr puts the freedesktop one back) and returns the
// one it replaces.
std::unique_ptr<TrashService> setTrashService(std::unique_ptr<TrashService> service);

class FreedesktopTrash final : public TrashService {
public:
    bool moveToTrash(const QString& path) override;
};

// Records every path asked for; refuses them all while refuse is set, else
// passes them on to the freedesktop trash.
class TrashDouble final : public TrashService {
public:
    bool moveToTrash(const QString& path) override;

    bool refuse = true;
    QStringList asked;
};

} // namespace win
