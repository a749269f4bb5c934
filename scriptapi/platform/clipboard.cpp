/*
 * Wraps the system clipboard service in a script-facing TClipboard singleton. Every operation
 * brackets its service calls in Open and Close, which are counted, so nested calls open the system
 * clipboard once and release it at the outermost Close. Writes go through setBuffer, which empties
 * the clipboard only on the first write after emptied_ is reset. This lets SetAsText store CF_TEXT
 * and then CF_UNICODETEXT without the second write erasing the first. Text, raw memory handles,
 * components streamed through a memory stream, and DIB images of graphics are the supported kinds
 * of data. Memory handles given out by GetAsHandle stay owned in blocks_ until the clipboard is
 * cleared or destroyed.
 */
#include "scriptapi/platform/clipboard.h"

#include "platform/win/clipboardservice.h"
#include "platform/win/dib.h"
#include "platform/win/globalmemory.h"

#include "platform/rtl/codepage.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/streammemory.h"
#include "platform/vcl/bitmap.h"
#include "platform/vcl/control.h"
#include "platform/vcl/picture.h"
#include "platform/vcl/wincontrol.h"

namespace scriptapi {

using win::CF_COMPONENT;
using win::CF_DIB;
using win::CF_TEXT;
using win::CF_UNICODETEXT;
using win::ClipboardService;

// A memory block handed out by GetAsHandle: a global-memory block of the
// system layer, so every part that takes memory handles reads it (and none
// takes one kind of block for another).
struct TClipboard::Block {
    // Each Block copies the bytes into one global allocation and frees it on destruction, so the
    // handle a script receives stays valid exactly as long as its Block is kept.
    rtl::Handle handle = rtl::kNoHandle;
    explicit Block(const QByteArray& bytes) : handle(win::GlobalAllocBytes(bytes)) {}
    ~Block() { win::GlobalFree(handle); }
};

TClipboard::TClipboard() = default;

TClipboard::~TClipboard() {
    // Frees every block still held, which invalidates any handle GetAsHandle returned.
    dropBlocks();
}

TClipboard* TClipboard::instance() {
    // Built on the first call through function-local static initialization and marked
    // program-owned.
    static TClipboard* clipboard = [] {
        auto* c = new TClipboard;
        c->setProgramOwned(true);
        return c;
    }();
    return clipboard;
}

void TClipboard::dropBlocks() {
    blocks_.clear();
}

void TClipboard::Open() {
    // Only the outermost Open touches the service. If opening fails, it throws before openCount_
    // changes, so no Close is owed. Resetting emptied_ makes the first write of this session clear
    // the old contents.
    if (openCount_ == 0) {
        if (!ClipboardService::current().open())
            throw rtl::Exception(QStringLiteral("Cannot open clipboard"));
        emptied_ = false;
    }
    ++openCount_;
}

void TClipboard::Close() {
    // An unmatched Close is ignored, so the count never drops below zero.
    if (openCount_ == 0) return;
    if (--openCount_ == 0) ClipboardService::current().close();
}

void TClipboard::Clear() {
    Open();
    ClipboardService::current().clear();
    // Clearing also frees the GetAsHandle blocks, so handles a script still holds become invalid.
    dropBlocks();
    emptied_ = true;
    Close();
}

bool TClipboard::HasFormat(std::uint16_t format) {
    Open();
    const bool has = ClipboardService::current().data(format).has_value();
    Close();
    return has;
}

int TClipboard::FormatCount() {
    Open();
    const int n = static_cast<int>(ClipboardService::current().formats().size());
    Close();
    return n;
}

std::uint16_t TClipboard::Formats(int index) {
    Open();
    const std::vector<std::uint16_t> f = ClipboardService::current().formats();
    Close();
    // The list is read in full and the index is checked after Close. With three formats, index 3
    // raises "List index out of bounds (3)".
    if (index < 0 || index >= static_cast<int>(f.size()))
        throw rtl::EListError(QStringLiteral("List index out of bounds (%1)").arg(index));
    return f[static_cast<size_t>(index)];
}

// Storing data the first time while open empties the clipboard, as the
// platform's SetBuffer does.
void TClipboard::setBuffer(std::uint16_t format, const QByteArray& bytes) {
    Open();
    if (!emptied_) {
        ClipboardService::current().clear();
        dropBlocks();
        emptied_ = true;
    }
    ClipboardService::current().setData(format, bytes);
    Close();
}

QString TClipboard::AsText() {
    Open();
    QString text;
    if (auto w = ClipboardService::current().data(CF_UNICODETEXT)) {
        // The buffer is UTF-16, so size/2 code units are decoded and the text is cut at the first
        // NUL. A 6-byte buffer holding h, i and NUL gives "hi".
        text = QString::fromUtf16(reinterpret_cast<const char16_t*>(w->constData()), w->size() / 2);
        const qsizetype zero = text.indexOf(QChar(0));
        if (zero >= 0) text.truncate(zero);
    }
    // CF_TEXT is tried only when Unicode text is missing or empty. It is cut at its first zero
    // byte, or taken whole when there is none, then converted from the ANSI code page.
    if (text.isEmpty()) {
        if (auto a = ClipboardService::current().data(CF_TEXT)) {
            const qsizetype zero = a->indexOf('\0');
            text = rtl::fromAnsi(std::string_view(
                a->constData(), static_cast<size_t>(zero >= 0 ? zero : a->size())));
        }
    }
    Close();
    return text;
}

void TClipboard::SetAsText(const QString& text) {
    Open();
    // Clearing emptied_ makes the first setBuffer below empty the clipboard even inside an outer
    // Open. The second setBuffer then adds to it.
    emptied_ = false;
    const std::string ansi = rtl::toAnsi(text);
    // Each format gets its terminator: one zero byte for ANSI and two for UTF-16.
    setBuffer(CF_TEXT,
              QByteArray(ansi.data(), static_cast<qsizetype>(ansi.size())) + QByteArray(1, '\0'));
    setBuffer(CF_UNICODETEXT,
              QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2) +
                  QByteArray(2, '\0'));
    Close();
}

void TClipboard::SetTextBuf(const std::string& text) {
    Open();
    emptied_ = false;
    setBuffer(CF_TEXT,
              QByteArray(text.data(), static_cast<qsizetype>(text.size())) + QByteArray(1, '\0'));
    Close();
}

rtl::Handle TClipboard::GetAsHandle(std::uint16_t format) {
    Open();
    auto bytes = ClipboardService::current().data(format);
    Close();
    // Missing data yields handle 0. Otherwise the script gets the handle, while the Block that
    // frees it stays in blocks_.
    if (!bytes) return 0;
    auto block = std::make_unique<Block>(*bytes);
    const rtl::Handle h = block->handle;
    blocks_.push_back(std::move(block));
    return h;
}

void TClipboard::SetAsHandle(std::uint16_t format, rtl::Handle value) {
    // The value must be a registered memory handle. This is checked before the clipboard is
    // opened, and the bytes are copied, so the caller keeps its own block.
    if (!rtl::HandleTable::global().lookup(value, rtl::HandleKind::Memory))
        throw rtl::EInvalidOperation(QStringLiteral("Invalid clipboard data handle"));
    const QByteArray bytes = win::GlobalBytes(value);
    Open();
    emptied_ = false;
    setBuffer(format, bytes);
    Close();
}

void TClipboard::SetComponent(rtl::TComponent* component) {
    if (!component) throw rtl::EInvalidOperation(QStringLiteral("No component to copy"));
    rtl::TMemoryStream stream;
    // The component is serialized into a local stream, whose whole contents become the
    // CF_COMPONENT data.
    stream.WriteComponent(component);
    Open();
    emptied_ = false;
    setBuffer(CF_COMPONENT, QByteArray(static_cast<const char*>(stream.Memory()),
                                       static_cast<qsizetype>(stream.Size())));
    Close();
}

rtl::TComponent* TClipboard::GetComponent(rtl::TComponent* owner, rtl::TComponent* parent) {
    Open();
    auto bytes = ClipboardService::current().data(CF_COMPONENT);
    Close();
    if (!bytes) return nullptr;
    rtl::TMemoryStream stream;
    stream.WriteBuffer(bytes->constData(), bytes->size());
    // The stream's position is rewound to 0 after writing; otherwise ReadComponent would start at
    // the end and find nothing.
    stream.SetPosition(0);
    rtl::TComponent* c = stream.ReadComponent(nullptr);
    if (!c) return nullptr;
    // The component is inserted into the owner when one is given. The parent is applied only when
    // the component is a control and the parent a windowed control; otherwise the parent is
    // ignored.
    if (owner) owner->InsertComponent(c);
    auto* control = dynamic_cast<vcl::TControl*>(c);
    auto* container = dynamic_cast<vcl::TWinControl*>(parent);
    if (control && container) control->SetParent(container);
    return c;
}

void TClipboard::Assign(rtl::TPersistent* source) {
    vcl::TGraphic* graphic = dynamic_cast<vcl::TGraphic*>(source);
    // A picture counts through its Graphic. Anything that is neither a graphic nor a picture falls
    // back to the inherited Assign.
    if (auto* picture = dynamic_cast<vcl::TPicture*>(source)) graphic = picture->Graphic();
    if (!graphic) {
        rtl::TPersistent::Assign(source);
        return;
    }
    const QByteArray dib = win::dibFromImage(graphic->toImage());
    // An image that cannot be encoded as a DIB goes to AssignError instead of being stored.
    if (dib.isEmpty()) AssignError(source);
    Open();
    emptied_ = false;
    setBuffer(CF_DIB, dib);
    Close();
}

void TClipboard::AssignTo(rtl::TPersistent* dest) {
    auto* bitmap = dynamic_cast<vcl::TBitmap*>(dest);
    auto* picture = dynamic_cast<vcl::TPicture*>(dest);
    if (!bitmap && !picture) {
        rtl::TPersistent::AssignTo(dest);
        return;
    }
    Open();
    const std::optional<QByteArray> dib = ClipboardService::current().data(CF_DIB);
    Close();
    const QImage img = dib ? win::imageFromDib(*dib) : QImage();
    // A missing or undecodable DIB gives a null image and raises EConvertError. Otherwise the
    // image goes to the bitmap, or else to the picture's Bitmap.
    if (img.isNull())
        throw rtl::EConvertError(
            QStringLiteral("Cannot assign a %1 to a %2").arg(ClassName(), dest->ClassName()));
    (bitmap ? bitmap : picture->Bitmap())->setImage(img);
}

} // namespace scriptapi
