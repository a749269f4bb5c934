#pragma once
// The system image list: one process-wide list of the icons of file types,
// folders and drives, addressed by index, so that list controls draw file
// icons by the shell's index without copying pictures. Here an entry is a
// freedesktop icon-theme name; an image list built over this list draws each
// index with the theme's icon of that name.

#include <QString>
#include <QStringList>
#include <mutex>

namespace win {

class SystemIconList {
public:
    // The one list of the process (the shell's list is shared the same way).
    static SystemIconList& instance();

    // The index of the icon name, added at the end when it is new.
    int indexOf(const QString& iconName);
    // The icon name at index, empty when the index is out of range.
    QString iconName(int index) const;
    int count() const;

private:
    SystemIconList() = default;
    mutable std::mutex mutex_;
    QStringList names_;
};

} // namespace win
