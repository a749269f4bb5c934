#pragma once
// The clipboard seam: the program's clipboard is reached through the
// installed ClipboardService, in the platform's terms: numbered formats
// (CF_TEXT 8-bit text, CF_UNICODETEXT UTF-16 text, both with their
// terminating zero; CF_DIB a device-independent bitmap, dib.h), opened and
// closed around every use. The Qt service maps the text formats to the
// desktop's text and CF_DIB to its pictures (offered as image/png and
// image/bmp; any image/* type is read back), so other programs see them,
// and other formats to private types; tests install ClipboardDouble, which
// keeps the formats in memory and can play another program holding the
// clipboard.

#include <QByteArray>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace win {

enum : std::uint16_t {
    CF_TEXT = 1,
    CF_DIB = 8,
    CF_UNICODETEXT = 13,
    // The program's own format for components (a registered format's number).
    CF_COMPONENT = 0xC0A1,
};

class ClipboardService {
public:
    virtual ~ClipboardService() = default;
    // False when another program holds the clipboard.
    virtual bool open() = 0;
    virtual void close() = 0;
    // Empties the clipboard (between open and close).
    virtual void clear() = 0;
    virtual std::vector<std::uint16_t> formats() = 0;
    virtual std::optional<QByteArray> data(std::uint16_t format) = 0;
    virtual void setData(std::uint16_t format, const QByteArray& bytes) = 0;
    // Starts telling notifyClipboardChanged() (clipboardwatch.h) of every
    // change of the content; false when the service cannot watch.
    virtual bool watchChanges() { return true; }

    // The installed service (the Qt one until another is installed).
    static ClipboardService& current();
    // Installs a service for the whole program; nullptr puts the Qt one back.
    static void install(std::unique_ptr<ClipboardService> service);
};

// The desktop's clipboard through Qt. Changes made while open are published
// when the clipboard is closed.
class QtClipboardService final : public ClipboardService {
public:
    bool open() override;
    void close() override;
    void clear() override;
    std::vector<std::uint16_t> formats() override;
    std::optional<QByteArray> data(std::uint16_t format) override;
    void setData(std::uint16_t format, const QByteArray& bytes) override;
    // Follows QClipboard::dataChanged (needs a QGuiApplication).
    bool watchChanges() override;

private:
    std::map<std::uint16_t, QByteArray> pending_;
    bool changed_ = false;
};

// An in-memory clipboard for tests. Closing it after a change reports the
// change; changeByOther plays another program putting data on it.
class ClipboardDouble final : public ClipboardService {
public:
    bool open() override { return !heldByOther; }
    void close() override;
    void clear() override {
        store.clear();
        changed_ = true;
    }
    std::vector<std::uint16_t> formats() override;
    std::optional<QByteArray> data(std::uint16_t format) override;
    void setData(std::uint16_t format, const QByteArray& bytes) override {
        store[format] = bytes;
        changed_ = true;
    }
    void changeByOther(std::uint16_t format, const QByteArray& bytes);

    std::map<std::uint16_t, QByteArray> store;
    bool heldByOther = false;

private:
    bool changed_ = false;
};

} // namespace win
