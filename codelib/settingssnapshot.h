#pragma once
// A copy of the settings document and the current section, taken on the
// user-interface thread and handed to a worker, which reads it without
// touching the live store. Reads follow the store's rules but create nothing.

#include "codelib/xmldocument.h"

#include <QString>
#include <cstdint>
#include <memory>

namespace codelib {

class SettingsSnapshot {
public:
    SettingsSnapshot(std::unique_ptr<XmlDocument> doc, QString section);
    SettingsSnapshot(SettingsSnapshot&&) noexcept;
    SettingsSnapshot& operator=(SettingsSnapshot&&) noexcept;
    ~SettingsSnapshot();

    // The section the snapshot was taken in ("Application" for the program's).
    const QString& section() const { return section_; }

    QString readStr(const QString& path, const QString& key, const QString& def) const;
    int32_t readInt(const QString& path, const QString& key, int32_t def) const;
    int64_t readInt64(const QString& path, const QString& key, int64_t def) const;
    double readFloat(const QString& path, const QString& key, double def) const;
    bool readBool(const QString& path, const QString& key, bool def) const;
    QString readStrAttr(const QString& path, const QString& key, const QString& attr,
                        const QString& def) const;
    int32_t readIntAttr(const QString& path, const QString& key, const QString& attr,
                        int32_t def) const;
    int64_t readInt64Attr(const QString& path, const QString& key, const QString& attr,
                          int64_t def) const;
    double readFloatAttr(const QString& path, const QString& key, const QString& attr,
                         double def) const;
    bool readBoolAttr(const QString& path, const QString& key, const QString& attr, bool def) const;

private:
    // The key element, or a null node when any part of the path is missing.
    XmlNode find(const QString& path, const QString& key) const;
    QVariant value(const QString& path, const QString& key) const;
    QVariant attribute(const QString& path, const QString& key, const QString& attr) const;

    std::unique_ptr<XmlDocument> doc_;
    QString section_;
};

} // namespace codelib
