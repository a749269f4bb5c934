#pragma once
// Volume information of the mount that holds a path, read from
// /proc/self/mountinfo (the mount with the path's device, deepest mount point
// first) and from the label links in /dev/disk/by-label.

#include <QString>

namespace win {

struct VolumeInfo {
    QString mountPoint; // "/" or "/media/user/STICK"
    QString fileSystem; // as the kernel names it: "ext4", "vfat", "tmpfs"
    QString source;     // the mounted device or the file system's source name
    QString label;      // empty when the volume has none
};

// Fills info for the mount holding path; false with the last error set when
// the path does not exist or no mount can be found for it.
bool volumeInformation(const QString& path, VolumeInfo& info);

// Reads a mountinfo text (the format of /proc/self/mountinfo) and finds the
// entry of the device major:minor with the longest mount point that is a
// prefix of path. Split out so the parser can be tested on fixed text.
bool findMount(const QByteArray& mountinfo, unsigned major, unsigned minor, const QString& path,
               VolumeInfo& info);

} // namespace win
