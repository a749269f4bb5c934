/*
 * Wraps one plug-in library. load opens it, checks both exports and the ABI version, and keeps the
 * object the factory returns; unload releases that object before closing the library. number and
 * text call the object's getters and return 0 or an empty text when the object or the getter is
 * missing. read, take and make convert between the contract's strings and QString.
 */
#include "host/uploadplugin.h"

#include <QStringView>

namespace host {

bool UploadPlugin::load(const QString& path, QString* error) {
    // Each failure unloads first, so a failed load leaves nothing open; error may be null.
    auto fail = [&](const QString& why) {
        unload();
        if (error) *error = why;
        return false;
    };
    // Loading again first drops any earlier object and library.
    unload();
    QString why;
    if (!library_.openTrusted(path, &why)) return fail(why);
    auto version = reinterpret_cast<Kestrune_UploadPlugin_AbiVersion_t>(
        library_.symbol(KS_UPLOAD_ABI_VERSION_EXPORT));
    auto factory = reinterpret_cast<Kestrune_UploadPlugin_CreateInterface_t>(
        library_.symbol(KS_UPLOAD_FACTORY_EXPORT));
    // Both exports are checked before the version function is called.
    if (!version) return fail(QStringLiteral("no export " KS_UPLOAD_ABI_VERSION_EXPORT));
    if (!factory) return fail(QStringLiteral("no export " KS_UPLOAD_FACTORY_EXPORT));
    const std::uint32_t v = version();
    if (v != KESTRUNE_UPLOAD_ABI_VERSION)
        return fail(QStringLiteral("interface version %1, expected %2")
                        .arg(v)
                        .arg(KESTRUNE_UPLOAD_ABI_VERSION));
    IUploadPlugin* object = nullptr;
    factory(&object);
    if (!object) return fail(QStringLiteral("the factory gave no object"));
    if (!object->vtbl) {
        // No table: not even Release can be called; the object is left alone.
        return fail(QStringLiteral("the object has no function table"));
    }
    plugin_ = object;
    return true;
}

void UploadPlugin::unload() noexcept {
    if (plugin_) {
        IUploadPlugin* p = plugin_;
        // The member is cleared before Release, so the wrapper never holds a released object;
        // Release is optional in the table.
        plugin_ = nullptr;
        if (p->vtbl->Release) p->vtbl->Release(p);
    }
    library_.close();
}

std::int64_t UploadPlugin::number(int index) const {
    if (!plugin_ || !plugin_->vtbl->GetInteger) return 0;
    return plugin_->vtbl->GetInteger(plugin_, index);
}

QString UploadPlugin::text(int index) const {
    if (!plugin_ || !plugin_->vtbl->GetString) return {};
    ks_string s = nullptr;
    plugin_->vtbl->GetString(&s, plugin_, index);
    return take(s);
}

QString UploadPlugin::read(const ks_string s) {
    if (!s) return {};
    std::uint32_t units = ks_string_length(s);
    // The cap is in two-byte units: at most half of KS_UPLOAD_MAX_TEXT_BYTES characters are
    // copied.
    units = std::min<std::uint32_t>(units, KS_UPLOAD_MAX_TEXT_BYTES / 2);
    QString text(reinterpret_cast<const QChar*>(s), static_cast<qsizetype>(units));
    // Unpaired surrogates become U+FFFD, so the text is valid UTF-16.
    QChar* d = text.data();
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A valid pair skips both units; a lone high unit, or a low unit with no high unit before
        // it, is replaced. For example, "A", high, "B" becomes "A", U+FFFD, "B".
        if (d[i].isHighSurrogate() && i + 1 < text.size() && d[i + 1].isLowSurrogate()) {
            ++i;
        } else if (d[i].isSurrogate()) {
            d[i] = QChar::ReplacementCharacter;
        }
    }
    return text;
}

QString UploadPlugin::take(ks_string& s) {
    QString text = read(s);
    ks_string_free(s);
    // The caller's variable is reset, so it never keeps the freed pointer.
    s = nullptr;
    return text;
}

ks_string UploadPlugin::make(const QString& text) {
    return ks_string_alloc(reinterpret_cast<const ks_char*>(text.utf16()),
                           static_cast<std::uint32_t>(text.size()));
}

} // namespace host
