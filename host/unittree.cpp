#include "host/unittree.h"

#include "platform/win/findfiles.h"
#include "platform/win/paths.h"

#include <QByteArray>
#include <algorithm>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <vector>

namespace host {

namespace {

struct DirCloser {
    void operator()(DIR* d) const { ::closedir(d); }
};

// The letters A to Z folded, every other byte compared as it is: on UTF-8
// names this is the comparison of their UTF-16 forms that folds only A to Z.
bool sameNameBytes(const char* a, const QByteArray& b) {
    qsizetype i = 0;
    for (; a[i] && i < b.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'a' && x <= 'z') x = char(x - 32);
        if (y >= 'a' && y <= 'z') y = char(y - 32);
        if (x != y) return false;
    }
    return !a[i] && i == b.size();
}

class Walk {
public:
    explicit Walk(const QStringList& names) : found(names.size()) {
        for (const QString& n : names)
            wanted_.push_back(win::encodePath(n));
    }
    // Walks folder (with a trailing "/"); true once names[0] is found.
    bool folder(const QString& path) {
        std::unique_ptr<DIR, DirCloser> dir(::opendir(win::encodePath(path).constData()));
        if (!dir) return false;
        const int fd = ::dirfd(dir.get());
        std::vector<QString> folders;
        // Per wanted name, the matching regular files of this folder.
        std::vector<std::vector<QString>> files(wanted_.size());
        while (struct dirent* d = ::readdir(dir.get())) {
            const char* n = d->d_name;
            if (n[0] == '.' && (!n[1] || (n[1] == '.' && !n[2]))) continue;
            unsigned char type = d->d_type;
            if (type == DT_UNKNOWN) {
                struct stat st;
                if (::fstatat(fd, n, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
                type = S_ISDIR(st.st_mode) ? DT_DIR : S_ISLNK(st.st_mode) ? DT_LNK : DT_REG;
            }
            if (type == DT_DIR) {
                folders.push_back(win::decodePath(n));
                continue;
            }
            for (size_t k = 0; k < wanted_.size(); ++k) {
                if (!found[k].isEmpty() || !sameNameBytes(n, wanted_[k])) continue;
                struct stat st; // a link counts when it leads to a regular file
                if (::fstatat(fd, n, &st, 0) == 0 && S_ISREG(st.st_mode))
                    files[k].push_back(win::decodePath(n));
            }
        }
        dir.reset();
        std::sort(folders.begin(), folders.end(), win::fileSystemNameLess);
        for (const QString& f : folders)
            if (folder(path + f + u'/')) return true;
        for (size_t k = 0; k < wanted_.size(); ++k) {
            if (files[k].empty() || !found[k].isEmpty()) continue;
            found[k] =
                path + *std::min_element(files[k].begin(), files[k].end(), win::fileSystemNameLess);
        }
        return !found[0].isEmpty();
    }

    QStringList found;

private:
    std::vector<QByteArray> wanted_;
};

} // namespace

QStringList FirstFilesBelow(const QString& root, const QStringList& names) {
    Walk walk(names);
    if (!root.isEmpty() && !names.isEmpty()) walk.folder(win::includeDelimiter(root));
    return walk.found;
}

} // namespace host
