#pragma once
// TExtList: the cache from a file extension to the shell's type name and
// small system icon index, so list controls ask the shell at most once per
// extension for each value. Names are kept sorted and matched without regard
// to case (rtl::compareNames, the one rule for extensions); an entry's index
// is what callers hold, and deleting an entry moves the later ones down by
// one. A failed fetch is cached like a good one (an empty name, -1).
// User-interface thread only; no lock.

#include "platform/rtl/object.h"

#include <QString>
#include <QStringView>
#include <functional>
#include <utility>
#include <vector>

namespace codelib {

class TExtList : public rtl::TObject {
    KS_RTL_CLASS(TExtList, "TExtList", rtl::TObject)
public:
    // Where the values come from: the type name and the small icon index of
    // an extension alone (no file is touched).
    struct Shell {
        std::function<QString(const QString& ext)> fileType;
        std::function<int(const QString& ext)> sysIndex;
    };
    // Over GetFileType and GetShellFileIcon.
    TExtList();
    explicit TExtList(Shell shell);

    // The entry index of Ext, adding an entry when it is absent.
    int Add(QStringView ext);
    // Removes Ext and its entry; false when absent.
    bool Delete(QStringView ext);
    // Removes the entry at index and its name; false out of range.
    bool DeleteI(int index);
    int Count() const noexcept { return static_cast<int>(entries_.size()); }
    void Clear();
    // The entry index of Ext, -1 when absent.
    int Find(QStringView ext) const;

    QString FileType(QStringView ext) { return FileTypeI(Add(ext)); }
    int SysIndex(QStringView ext) { return SysIndexI(Add(ext)); }
    // Empty / -1 for an index out of range.
    QString FileTypeI(int index);
    int SysIndexI(int index);

private:
    struct Entry {
        bool typeLoaded = false;
        bool indexLoaded = false;
        QString ext;
        QString typeName;
        int sysIndex = -1;
    };
    using Name = std::pair<QString, int>; // extension, entry index
    std::vector<Name>::const_iterator lowerBound(QStringView ext) const;
    void removeEntry(int index);

    Shell shell_;
    std::vector<Name> names_;
    std::vector<Entry> entries_;
};

// The shared cache: made on first call, freed by the program's clean-up.
TExtList* ExtList();

} // namespace codelib
