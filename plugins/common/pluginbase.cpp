/*
 * Adapts C++ plugin classes to a C function-table interface. PluginBase shares one static table
 * whose entries recover the object from the interface pointer through header_, call its virtual
 * number, text, initialize, finalize or upload, convert ks_string values to QString and back, and
 * catch exceptions so that none leave the entries. Reference counts are kept in refs_, and the
 * object deletes itself on its last release. ownLibraryPath finds the library's own file through
 * the memory map, with dladdr as a fallback, and ownIniPath names an .ini beside it.
 */
#include "plugins/common/pluginbase.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cstring>
#include <dlfcn.h>

namespace plugins {

QString fromKs(const ks_string s) {
    // The length is capped at KS_UPLOAD_MAX_TEXT_BYTES divided by the character size, i.e. counted
    // in characters, not bytes.
    const std::uint32_t n =
        std::min<std::uint32_t>(ks_string_length(s), KS_UPLOAD_MAX_TEXT_BYTES / sizeof(ks_char));
    // An empty text returns a null QString.
    if (n == 0) return {};
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(s), n);
}

// Allocates a new string of text.size() UTF-16 units.
ks_string toKs(const QString& text) {
    return ks_string_alloc(reinterpret_cast<const ks_char*>(text.utf16()),
                           static_cast<std::uint32_t>(text.size()));
}

void assignKs(ks_string* var, const QString& text) {
    // A null target is ignored.
    if (var) ks_string_assign(var, toKs(text));
}

QString ownLibraryPath() {
    // The program may load us through a descriptor (/proc/self/fd/N), which
    // is what the loader then records; the mapping of our code names the
    // file itself.
    const auto here = reinterpret_cast<std::uintptr_t>(&ownLibraryPath);
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (maps.open(QIODevice::ReadOnly)) {
        // Each line reads "start-end perms offset dev inode path"; readLine returns empty at the
        // end.
        for (QByteArray line; !(line = maps.readLine()).isEmpty();) {
            const qsizetype dash = line.indexOf('-'), space = line.indexOf(' ');
            if (dash < 0 || space < dash) continue;
            bool ok1 = false, ok2 = false;
            const auto from = line.left(dash).toULongLong(&ok1, 16);
            const auto to = line.mid(dash + 1, space - dash - 1).toULongLong(&ok2, 16);
            // Ranges are half open, so an address equal to the end belongs to the next mapping.
            if (!ok1 || !ok2 || here < from || here >= to) continue;
            const qsizetype slash = line.indexOf('/');
            // A matching mapping without a path ends the search and falls back to dladdr.
            if (slash < 0) break;
            QByteArray path = line.mid(slash).trimmed();
            // The kernel marks a removed file with " (deleted)", ten characters, which are cut
            // off.
            if (path.endsWith(" (deleted)")) path.chop(10);
            return QFile::decodeName(path);
        }
    }
    Dl_info info{};
    if (!dladdr(reinterpret_cast<void*>(&ownLibraryPath), &info) || !info.dli_fname) return {};
    return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absoluteFilePath();
}

QString ownIniPath() {
    const QFileInfo lib(ownLibraryPath());
    // Only the last suffix is replaced: "/opt/p/libup.so.1" gives "/opt/p/libup.so.ini".
    return lib.path() + u'/' + lib.completeBaseName() + QStringLiteral(".ini");
}

// The entries must follow the field order of IUploadPluginVtbl.
const IUploadPluginVtbl PluginBase::table_ = {
    &PluginBase::queryInterface, &PluginBase::addRef,      &PluginBase::release,
    &PluginBase::getInteger,     &PluginBase::getString,   &PluginBase::initializeEntry,
    &PluginBase::finalizeEntry,  &PluginBase::uploadEntry,
};

// header_ pairs the shared table with this object, so self can read the owner back from an
// interface pointer that points at the Header.
PluginBase::PluginBase() : header_{{&table_}, this} {}

PluginBase* PluginBase::self(IUploadPlugin* p) noexcept {
    return p ? reinterpret_cast<Header*>(p)->owner : nullptr;
}

// Only the IUnknown id is accepted; object is cleared first, so a failing call leaves it null, and
// success adds a reference.
int32_t PluginBase::queryInterface(IUploadPlugin* p, const ks_guid* iid, void** object) {
    if (!object) return -1;
    *object = nullptr;
    if (!p || !iid || std::memcmp(iid, &KS_IID_IUnknown, sizeof *iid) != 0) return -1;
    addRef(p);
    *object = p;
    return 0;
}

uint32_t PluginBase::addRef(IUploadPlugin* p) {
    PluginBase* b = self(p);
    // fetch_add returns the old count, so one is added to report the new one; a null pointer gives
    // 0.
    return b ? b->refs_.fetch_add(1) + 1 : 0;
}

uint32_t PluginBase::release(IUploadPlugin* p) {
    PluginBase* b = self(p);
    if (!b) return 0;
    // The object is deleted when the count reaches zero, and p must not be used after that.
    const std::uint32_t left = b->refs_.fetch_sub(1) - 1;
    if (left == 0) delete b;
    return left;
}

int64_t PluginBase::getInteger(IUploadPlugin* p, int32_t index) {
    try {
        // Indexes 0 to 10 reach number; others, or an exception, give 0.
        return index >= 0 && index <= 10 ? self(p)->number(index) : 0;
    } catch (...) {
        return 0;
    }
}

void PluginBase::getString(ks_string* result, IUploadPlugin* p, int32_t index) {
    try {
        // Indexes 0 to 6 reach text; others write an empty string.
        if (result) assignKs(result, index >= 0 && index <= 6 ? self(p)->text(index) : QString());
    } catch (...) {
    }
}

// The log is read, passed to initialize for editing and written back; the window value is 0 unless
// initialize sets it.
int32_t PluginBase::initializeEntry(IUploadPlugin* p, int32_t, ks_string* log, int32_t* pluginWnd) {
    try {
        QString text = log ? fromKs(*log) : QString();
        std::int32_t wnd = 0;
        const bool ok = self(p)->initialize(text, wnd);
        if (log) assignKs(log, text);
        if (pluginWnd) *pluginWnd = wnd;
        return ok ? 1 : 0;
    } catch (...) {
        // On an exception the log is replaced by the error text.
        if (log) assignKs(log, QStringLiteral("Error=internal error"));
        return 0;
    }
}

int32_t PluginBase::finalizeEntry(IUploadPlugin* p, int32_t, ks_string* log) {
    try {
        QString text = log ? fromKs(*log) : QString();
        const bool ok = self(p)->finalize(text);
        if (log) assignKs(log, text);
        return ok ? 1 : 0;
    } catch (...) {
        // Unlike initialization, an exception here leaves the log unchanged.
        return 0;
    }
}

int32_t PluginBase::uploadEntry(IUploadPlugin* p, IUploadStream* stream, const ks_string fileName,
                                ks_string* extraInfo, ks_string* result) {
    try {
        // A stream without a table is rejected before extraInfo or result are touched.
        if (!stream || !stream->vtbl) return 0;
        QString extra = extraInfo ? fromKs(*extraInfo) : QString();
        QString out;
        const bool ok = self(p)->upload(stream, fromKs(fileName), extra, out);
        // extraInfo is written back after the upload, so the plugin can change it.
        if (extraInfo) assignKs(extraInfo, extra);
        if (result) assignKs(result, out);
        return ok ? 1 : 0;
    } catch (...) {
        if (extraInfo) assignKs(extraInfo, QStringLiteral("Error=internal error"));
        return 0;
    }
}

} // namespace plugins
