/*
 * Shows an HTML or plain text page in a QTextDocument and answers the component's loading,
 * history, search, position and picture calls from it. Every load goes through show, which resets
 * selection and scroll, lets OnParseBegin rewrite the source, reports the prescan's metas, links,
 * sounds and refresh through events, and then rebuilds the document. Pictures reach the document
 * only through ViewerDocument::loadResource, which asks imageFor: first the images_ cache, then
 * the request events in turn, then a local file below the page's folder. Positions and sizes are
 * measured on the laid-out document, or on a copy laid out at a chosen width. History and visited
 * links are string lists with the newest entry first, trimmed to their maximum counts.
 */
#include "platform/html/htmlviewer.h"

#include "platform/rtl/codepage.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/stream.h"
#include "platform/rtl/streammemory.h"
#include "platform/rtl/stringlist.h"
#include "platform/rtl/textfile.h"
#include "platform/vcl/bitmap.h"
#include "platform/vcl/metafile.h"
#include "platform/win/clipboardservice.h"

#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPicture>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QUrl>

#include <algorithm>
#include <cmath>

namespace html {

void registerViewerBackend(); // htmlwidget.cpp

namespace {

// The viewer's document: every resource it needs is asked of the viewer,
// so nothing is read from anywhere the viewer did not allow. Qt's default
// would read a local file by itself.
class ViewerDocument : public QTextDocument {
public:
    // viewer_ may be null; every picture then comes back as the transparent pixel below.
    explicit ViewerDocument(THTMLViewer* viewer) : viewer_(viewer) {}

protected:
    // Only image resources are answered. Any other type gets an empty QVariant and the base class
    // is never called, so nothing else is loaded.
    QVariant loadResource(int type, const QUrl& name) override {
        if (type != QTextDocument::ImageResource) return {};
        QImage image = viewer_ ? viewer_->imageFor(name.toString()) : QImage();
        if (image.isNull()) {
            // Never null: for a null answer Qt's image handler would read the
            // address as a file name itself.
            image = QImage(1, 1, QImage::Format_ARGB32);
            image.fill(Qt::transparent);
        }
        return image;
    }

private:
    THTMLViewer* viewer_;
};

// Reads from the stream's current position to its end. A null stream, or one already at its end,
// gives an empty array. The array is cut to the count Read reports, so a short read leaves no
// uninitialized tail. E.g. Size 100 and Position 40 asks for 60 bytes; if Read returns 50, the
// result holds 50.
QByteArray streamBytes(rtl::TStream* stream) {
    if (!stream) return {};
    const std::int64_t size = stream->Size() - stream->Position();
    if (size <= 0) return {};
    QByteArray bytes(static_cast<qsizetype>(size), Qt::Uninitialized);
    const std::int64_t n = stream->Read(bytes.data(), size);
    bytes.resize(static_cast<qsizetype>(n < 0 ? 0 : n));
    return bytes;
}

// Reads the whole file. A missing path or a folder throws EFOpenError, just as an open failure
// does.
QByteArray readLocalFile(const QString& fileName) {
    QFile f(fileName);
    if (!QFileInfo(fileName).isFile() || !f.open(QIODevice::ReadOnly))
        throw rtl::EFOpenError(QStringLiteral("Cannot open file \"%1\"").arg(fileName));
    return f.readAll();
}

// Decides by suffix only, with case ignored: Logo.PNG counts, but a PNG named logo.dat does not.
bool isImageName(const QString& name) {
    static const char* const kExt[] = {"png", "jpg", "jpeg", "gif", "bmp", "ico", "webp"};
    const QString ext = QFileInfo(name).suffix().toLower();
    for (const char* e : kExt)
        if (ext == QLatin1String(e)) return true;
    return false;
}
// Only these suffixes are parsed as HTML by LoadFromFile; any other non-image suffix is loaded as
// plain text.
bool isHtmlName(const QString& name) {
    const QString ext = QFileInfo(name).suffix().toLower();
    return ext == QLatin1String("htm") || ext == QLatin1String("html") ||
           ext == QLatin1String("xhtml") || ext == QLatin1String("shtml") ||
           ext == QLatin1String("php") || ext == QLatin1String("asp");
}

std::string ansi(const QString& s) {
    return rtl::toAnsi(s);
}

// Rejects a side of zero or less, a side above kMaxBitmapSide, or an area above kMaxBitmapPixels.
// The area is multiplied in 64 bits, so two large sides cannot overflow int before the check.
void checkSize(int width, int height) {
    if (width <= 0 || height <= 0 || width > kMaxBitmapSide || height > kMaxBitmapSide ||
        std::int64_t(width) * height > kMaxBitmapPixels)
        throw rtl::EInvalidOperation(
            QStringLiteral("Invalid page picture size %1 x %2").arg(width).arg(height));
}
// MakeBitmap, MakeMetaFile and FullDisplaySize check the width here before any layout work is
// done.
void checkFormatWidth(int width) {
    if (width <= 0 || width > kMaxFormatWidth)
        throw rtl::EInvalidOperation(QStringLiteral("Invalid format width %1").arg(width));
}

} // namespace

// The document and every owned list are created here, so no member pointer is null afterwards. The
// document is given this viewer, so its picture requests come back to imageFor.
THTMLViewer::THTMLViewer(rtl::TComponent* owner)
    : vcl::TWinControl(owner), doc_(std::make_unique<ViewerDocument>(this)),
      history_(std::make_unique<rtl::TStringList>()),
      titleHistory_(std::make_unique<rtl::TStringList>()),
      visited_(std::make_unique<rtl::TStringList>()),
      linkAttributes_(std::make_unique<rtl::TStringList>()),
      nameList_(std::make_unique<rtl::TStringList>()), charFont_(std::make_unique<vcl::TFont>()) {
    registerViewerBackend();
    SetTabStop(true);
}

THTMLViewer::~THTMLViewer() {
    // The widget shows doc_: it goes first.
    DestroyWidget();
}

// --- loading ---------------------------------------------------------------------

void THTMLViewer::show(const QString& text, bool plainText, const QString& file) {
    source_ = text;
    isText_ = plainText;
    currentFile_ = file;
    // A new page starts with no selection, the caret at 0 and the scroll at the top, before any
    // event sees it.
    selStart_ = selLength_ = caretPos_ = 0;
    vPos_ = hPos_ = 0;
    if (!plainText && OnParseBegin) {
        // The handler may change the source it is shown (8-bit, as the pack).
        std::string s = ansi(source_);
        OnParseBegin(this, s);
        // Whatever the handler leaves in s becomes source_, so the prescan, the document and a
        // later Reload all see the rewritten text.
        source_ = rtl::fromAnsi(s);
    }
    // The page's events fire before the document is rebuilt; OnParseEnd fires only after both
    // steps.
    prescanAndReport();
    buildDocument();
    if (!plainText && OnParseEnd) OnParseEnd(this);
}

void THTMLViewer::prescanAndReport() {
    // Plain text gets an empty result, so a text page reports no metas, links, sounds, refresh or
    // names, and PositionTo finds nothing in it.
    scan_ = isText_ ? PrescanResult{} : PrescanHTML(source_);
    // nameList_ is replaced on every load, not merged.
    nameList_->Clear();
    for (const QString& n : scan_.names)
        nameList_->Add(ansi(n));
    if (OnMeta)
        for (const PrescanMeta& m : scan_.metas)
            OnMeta(this, ansi(m.httpEquiv), ansi(m.name), ansi(m.content));
    if (OnLink)
        for (const PrescanLink& l : scan_.links)
            OnLink(this, ansi(l.rel), ansi(l.rev), ansi(l.href));
    if (OnSoundRequest)
        for (const PrescanSound& s : scan_.sounds)
            OnSoundRequest(this, ansi(s.src), s.loop, false);
    // The refresh is only reported and never followed: the handler decides what to do with the
    // delay and the address.
    if (scan_.refresh && OnMetaRefresh)
        OnMetaRefresh(this, scan_.refreshDelay, ansi(scan_.refreshUrl));
}

// Re-parses from source_ on every call. Picture, setting and visited-link changes all come through
// here.
void THTMLViewer::buildDocument() {
    doc_->clear();
    if (isText_)
        doc_->setPlainText(source_);
    else
        doc_->setHtml(source_);
    pushAspect(kAspectHtmlSource);
}

void THTMLViewer::LoadFromString(const QString& html) {
    LoadFromString(html, QString());
}

void THTMLViewer::LoadFromString(const QString& html, const QString& reference) {
    show(html, false, reference);
}

void THTMLViewer::LoadTextFromString(const QString& text) {
    show(text, true, QString());
}

// Puts file at the front and makes it current. An empty name, the name already current, or a
// maximum of 0 leaves the history unchanged and fires no event. The stored title is scan_.title of
// the page just shown, so this call must follow show. E.g. with a maximum of 3 and history
// [c,b,a], loading d gives [d,c,b].
void THTMLViewer::pushHistory(const QString& file) {
    if (file.isEmpty()) return;
    const std::string name = ansi(file);
    if (historyIndex_ >= 0 && historyIndex_ < history_->Count() &&
        history_->Strings(historyIndex_) == name)
        return;
    if (historyMaxCount_ <= 0) return;
    history_->Insert(0, name);
    titleHistory_->Insert(0, ansi(scan_.title));
    // Both lists are trimmed together, so a title's index always matches its file's index.
    while (history_->Count() > historyMaxCount_) {
        history_->Delete(history_->Count() - 1);
        titleHistory_->Delete(titleHistory_->Count() - 1);
    }
    historyIndex_ = 0;
    if (OnHistoryChange) OnHistoryChange(this);
}

// Dispatches by suffix after expanding the name: an image suffix goes to LoadImageFile, an unknown
// suffix to LoadTextFile, and only HTML suffixes are parsed here. Each of these file loads adds to
// the history; the stream and string loads do not.
void THTMLViewer::LoadFromFile(const QString& fileName) {
    const QString file = HTMLExpandFilename(fileName);
    if (isImageName(file)) return LoadImageFile(file);
    if (!isHtmlName(file)) return LoadTextFile(file);
    show(rtl::decodeText(readLocalFile(file)).text, false, file);
    pushHistory(file);
}

void THTMLViewer::LoadTextFile(const QString& fileName) {
    const QString file = HTMLExpandFilename(fileName);
    show(rtl::decodeText(readLocalFile(file)).text, true, file);
    pushHistory(file);
}

// A picture that fails to decode throws before the current page is touched. Otherwise it is cached
// under the expanded name, and the one-tag page is built from the escaped name, so a quote or & in
// the path stays inside the src value.
void THTMLViewer::LoadImageFile(const QString& fileName) {
    const QString file = HTMLExpandFilename(fileName);
    QImage image;
    if (!image.loadFromData(readLocalFile(file)))
        throw rtl::EFOpenError(QStringLiteral("Cannot open file \"%1\"").arg(file));
    images_[file] = image;
    QString src = file.toHtmlEscaped();
    show(QStringLiteral("<img src=\"%1\">").arg(src), false, file);
    pushHistory(file);
}

void THTMLViewer::LoadFromStream(rtl::TStream* stream, const QString& reference) {
    show(rtl::decodeText(streamBytes(stream)).text, false, reference);
}

// Unlike LoadImageFile, a picture that fails to decode is still cached as a null image, which
// loadResource shows as a transparent pixel. OtherType leaves the current page as it was, and no
// load here adds to the history.
void THTMLViewer::LoadStream(const QString& url, rtl::TStream* stream, THTMLFileType type) {
    const QByteArray bytes = streamBytes(stream);
    switch (type) {
    case THTMLFileType::ImgType: {
        QImage image;
        image.loadFromData(bytes);
        images_[url] = image;
        show(QStringLiteral("<img src=\"%1\">").arg(url.toHtmlEscaped()), false, url);
        break;
    }
    case THTMLFileType::TextType:
        show(rtl::decodeText(bytes).text, true, url);
        break;
    case THTMLFileType::HTMLType:
        show(rtl::decodeText(bytes).text, false, url);
        break;
    case THTMLFileType::OtherType:
        break; // nothing this viewer can show
    }
}

// A null list shows an empty page rather than keeping the old one.
void THTMLViewer::LoadStrings(const rtl::TStrings* strings, const QString& reference) {
    show(strings ? rtl::fromAnsi(strings->Text()) : QString(), false, reference);
}

void THTMLViewer::LoadTextStrings(const rtl::TStrings* strings) {
    show(strings ? rtl::fromAnsi(strings->Text()) : QString(), true, QString());
}

// A current file that still exists is read from disk again, keeping its text or HTML mode.
// Otherwise the held source is shown again, and OnParseBegin then runs on the already rewritten
// text.
void THTMLViewer::Reload() {
    if (!currentFile_.isEmpty() && QFileInfo(currentFile_).isFile()) {
        const QString file = currentFile_;
        show(rtl::decodeText(readLocalFile(file)).text, isText_, file);
        return;
    }
    show(source_, isText_, currentFile_);
}

// Pictures are dropped before the empty page is shown; history and visited links are kept.
void THTMLViewer::Clear() {
    images_.clear();
    show(QString(), false, QString());
}

QString THTMLViewer::HTMLExpandFilename(const QString& fileName) const {
    QString name = fileName;
    name.replace(u'\\', u'/');
    if (name.startsWith(QLatin1String("file://"))) name = QUrl(name).toLocalFile();
    if (name.isEmpty() || QDir::isAbsolutePath(name)) return QDir::cleanPath(name);
    QString folder = !base_.isEmpty()
                         ? QString(base_).replace(u'\\', u'/')
                         : (currentFile_.isEmpty() ? QString() : QFileInfo(currentFile_).path());
    if (folder.startsWith(QLatin1String("file://"))) folder = QUrl(folder).toLocalFile();
    if (folder.isEmpty() || folder.contains(QLatin1String("://"))) return name;
    return QDir::cleanPath(folder + u'/' + name);
}

// --- pictures --------------------------------------------------------------------

void THTMLViewer::AddImage(const QString& src, const QImage& image) {
    images_[src] = image;
    buildDocument(); // shown again with the picture
}

// With the cache empty, imageFor asks the events again for every picture during the rebuild.
void THTMLViewer::ClearImages() {
    images_.clear();
    buildDocument();
}

// A stream that does not decode as a picture leaves the cache and the page untouched and returns
// false.
bool THTMLViewer::InsertImage(const QString& src, rtl::TStream* stream) {
    QImage image;
    if (!image.loadFromData(streamBytes(stream))) return false;
    AddImage(src, image);
    return true;
}

// Same as InsertImage under nameId, but the result is not passed on to the caller.
void THTMLViewer::ReplaceImage(const QString& nameId, rtl::TStream* newImage) {
    InsertImage(nameId, newImage);
}

// The page is rebuilt either way. With v false, imageFor answers nothing and every picture shows
// as a transparent pixel.
void THTMLViewer::SetViewImages(bool v) {
    viewImages_ = v;
    buildDocument();
}

// A picture from a local file: only below the folder pictures are looked up
// in (Base, else the current file's), never through an address of a scheme
// other than file.
QImage THTMLViewer::localImage(const QString& src) const {
    const QUrl url(src);
    // A one-letter scheme is taken as a Windows drive, as in C:/x.png, and passes. Any longer
    // scheme other than file gives no picture.
    if (!url.scheme().isEmpty() && url.scheme().size() > 1 && url.scheme() != QLatin1String("file"))
        return {};
    QString folder = !base_.isEmpty()
                         ? base_
                         : (currentFile_.isEmpty() ? QString() : QFileInfo(currentFile_).path());
    folder.replace(u'\\', u'/');
    if (folder.startsWith(QLatin1String("file://"))) folder = QUrl(folder).toLocalFile();
    if (folder.isEmpty() || folder.contains(QLatin1String("://"))) return {};
    // Both paths are made absolute and cleaned, so a src with .. segments is judged by where it
    // ends up. With root /docs, ../etc/x.png resolves to /etc/x.png and fails the prefix test.
    const QString root = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    const QString file = QDir::cleanPath(QFileInfo(HTMLExpandFilename(src)).absoluteFilePath());
    // The added slash keeps a sibling such as /docs2 from matching the root /docs.
    if (!file.startsWith(root + u'/')) return {};
    QImage image;
    QFile f(file);
    // A file of 64 MiB or more, a folder, a file that will not open, or one that does not decode
    // gives a null picture.
    if (QFileInfo(file).isFile() && f.size() < (qint64{64} << 20) && f.open(QIODevice::ReadOnly))
        image.loadFromData(f.readAll());
    return image;
}

// Answers the document's picture requests in a fixed order and stops at the first non-null
// picture: cache, OnImageStreamRequest, OnHTStreamRequest, OnBitmapRequest, OnImageRequest, then a
// local file. With ViewImages off, nothing is asked at all.
QImage THTMLViewer::imageFor(const QString& src) {
    if (!viewImages_) return {};
    // A cached entry is returned even when null, so a picture that LoadStream stored as null is
    // not requested again.
    if (auto it = images_.find(src); it != images_.end()) return it->second;
    QImage image;
    if (OnImageStreamRequest) {
        rtl::TMemoryStream* stream = nullptr;
        OnImageStreamRequest(this, ansi(src), stream);
        // The stream is read from its current position; this code neither rewinds nor frees it.
        if (stream) image.loadFromData(streamBytes(stream));
    }
    if (image.isNull() && OnHTStreamRequest) {
        rtl::TMemoryStream* stream = nullptr;
        OnHTStreamRequest(this, ansi(src), stream);
        if (stream) image.loadFromData(streamBytes(stream));
    }
    if (image.isNull() && OnBitmapRequest) {
        vcl::TBitmap* bitmap = nullptr;
        // color goes in as -1, and its returned value is not used here.
        int color = -1;
        OnBitmapRequest(this, ansi(src), bitmap, color);
        if (bitmap) image = bitmap->toImage();
    }
    if (image.isNull() && OnImageRequest) OnImageRequest(this, src, image);
    if (image.isNull()) image = localImage(src);
    // Only pictures that were found are cached; a picture nobody supplies is requested again on
    // every rebuild.
    if (!image.isNull()) images_[src] = image; // asked once per page
    return image;
}

// --- history and links -------------------------------------------------------------

rtl::TStrings* THTMLViewer::History() const noexcept {
    // The lists stay owned by the viewer through unique_ptr, so callers must not free them.
    return history_.get();
}
rtl::TStrings* THTMLViewer::TitleHistory() const noexcept {
    return titleHistory_.get();
}

// Moves within the history without reordering it. An index out of range, or equal to the current
// one, does nothing. If the file no longer exists, the index still changes and OnHistoryChange
// still fires, but the shown page stays.
void THTMLViewer::SetHistoryIndex(int index) {
    if (index < 0 || index >= history_->Count() || index == historyIndex_) return;
    historyIndex_ = index;
    const QString file = rtl::fromAnsi(history_->Strings(index));
    if (QFileInfo(file).isFile()) {
        // Calls show rather than LoadFromFile, so this visit does not push the history again.
        show(rtl::decodeText(readLocalFile(file)).text, !isHtmlName(file), file);
    }
    if (OnHistoryChange) OnHistoryChange(this);
}

// A negative count becomes 0, which empties both lists. The index is then pulled back to the last
// entry, or to -1 when the lists are empty. E.g. a maximum of 2 with index 4 of 5 entries gives
// index 1.
void THTMLViewer::SetHistoryMaxCount(int v) {
    historyMaxCount_ = v < 0 ? 0 : v;
    while (history_->Count() > historyMaxCount_) {
        history_->Delete(history_->Count() - 1);
        titleHistory_->Delete(titleHistory_->Count() - 1);
    }
    if (historyIndex_ >= history_->Count()) historyIndex_ = history_->Count() - 1;
}

// OnHistoryChange fires only if there was something to clear.
void THTMLViewer::ClearHistory() {
    const bool had = history_->Count() > 0;
    history_->Clear();
    titleHistory_->Clear();
    historyIndex_ = -1;
    if (had && OnHistoryChange) OnHistoryChange(this);
}

// Newest first: a link already in the list moves to the front instead of appearing twice. The list
// is then cut to visitedMaxCount_, so a maximum of 0 keeps nothing.
void THTMLViewer::AddVisitedLink(const QString& s) {
    const std::string name = ansi(s);
    const int at = visited_->IndexOf(name);
    if (at >= 0) visited_->Delete(at);
    visited_->Insert(0, name);
    while (visited_->Count() > visitedMaxCount_)
        visited_->Delete(visited_->Count() - 1);
}

void THTMLViewer::CheckVisitedLinks() {
    buildDocument();
}

void THTMLViewer::SetVisitedMaxCount(int v) {
    visitedMaxCount_ = v < 0 ? 0 : v;
    while (visited_->Count() > visitedMaxCount_)
        visited_->Delete(visited_->Count() - 1);
}

// Accepts only a name the prescan found, with a leading # dropped. The document is laid out first
// so block positions are current. The first fragment carrying the name then scrolls its block's
// top into view. A name the scan knows but the layout marks nowhere still returns true, with the
// position unchanged.
bool THTMLViewer::PositionTo(const QString& dest) {
    QString name = dest;
    if (name.startsWith(u'#')) name.remove(0, 1);
    if (name.isEmpty() || !scan_.names.contains(name)) return false;
    pendingAnchor_ = name;
    // Where the anchor is in the laid-out page: that is the new position,
    // with or without a widget.
    layoutAt(ClientWidth());
    for (QTextBlock b = doc_->begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            if (!f.isValid() || !f.charFormat().anchorNames().contains(name)) continue;
            const QRectF r = doc_->documentLayout()->blockBoundingRect(b);
            // Clamped to the scroll range, so an anchor near the end scrolls only as far as the
            // last screenful: a top of 900 with a range of 600 gives 600.
            vPos_ = std::clamp(int(r.top()), 0, std::max(0, VScrollBarRange()));
            pushAspect(kAspectHtmlAnchor);
            return true;
        }
    pushAspect(kAspectHtmlAnchor);
    return true;
}

// --- finding and selecting ---------------------------------------------------------

bool THTMLViewer::FindEx(const QString& s, bool matchCase, bool reverse) {
    if (s.isEmpty()) return false;
    QTextDocument::FindFlags flags;
    if (matchCase) flags |= QTextDocument::FindCaseSensitively;
    if (reverse) flags |= QTextDocument::FindBackward;
    QTextCursor from(doc_.get());
    // E.g. with selection 10..15, a forward search starts at 15 and a backward one at 10.
    from.setPosition(reverse ? selStart_ : selStart_ + selLength_);
    const QTextCursor found = doc_->find(s, from, flags);
    if (found.isNull()) return false;
    selStart_ = found.selectionStart();
    selLength_ = found.selectionEnd() - found.selectionStart();
    caretPos_ = found.position();
    pushAspect(kAspectHtmlSelection);
    return true;
}

// The length is the document's character count; the caret stays where it was.
void THTMLViewer::SelectAll() {
    QTextCursor c(doc_.get());
    c.movePosition(QTextCursor::End);
    selStart_ = 0;
    selLength_ = c.position();
    pushAspect(kAspectHtmlSelection);
}

// The bounds are clamped because SetSelStart and SetSelLength accept values past the end. Qt's
// paragraph and line separators become CRLF.
QString THTMLViewer::SelText() const {
    if (selLength_ <= 0) return {};
    QTextCursor c(doc_.get());
    QTextCursor end(doc_.get());
    end.movePosition(QTextCursor::End);
    const int last = end.position();
    c.setPosition(std::clamp(selStart_, 0, last));
    c.setPosition(std::clamp(selStart_ + selLength_, 0, last), QTextCursor::KeepAnchor);
    QString text = c.selectedText();
    text.replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"));
    text.replace(QChar::LineSeparator, QStringLiteral("\r\n"));
    return text;
}

// Puts the selection on the clipboard as its UTF-16 units, 2 bytes each, plus a two-byte zero
// terminator; e.g. Hi gives 6 bytes. An empty selection, or a clipboard that will not open, leaves
// the clipboard as it was.
void THTMLViewer::CopyToClipboard() {
    const QString text = SelText();
    if (text.isEmpty()) return;
    win::ClipboardService& clip = win::ClipboardService::current();
    if (!clip.open()) return;
    clip.clear();
    QByteArray bytes(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    bytes.append(2, '\0');
    clip.setData(win::CF_UNICODETEXT, bytes);
    clip.close();
}

// Setting the start drops the length, so a start must be set before its length.
void THTMLViewer::SetSelStart(int v) {
    selStart_ = std::max(0, v);
    selLength_ = 0;
    pushAspect(kAspectHtmlSelection);
}
void THTMLViewer::SetSelLength(int v) {
    selLength_ = std::max(0, v);
    pushAspect(kAspectHtmlSelection);
}
// Only the value is stored; no aspect is pushed.
void THTMLViewer::SetCaretPos(int v) {
    caretPos_ = std::max(0, v);
}

// Values are stored as the widget gives them, unclamped and without pushAspect; the caret goes to
// the selection's end.
void THTMLViewer::selectionFromWidget(int start, int length) {
    selStart_ = start;
    selLength_ = length;
    caretPos_ = start + length;
}

// Source and display positions: the visible characters of the source (tags
// and comments skipped, an entity one character, white space runs one
// blank) lined up with the document's text.
namespace {
struct PosMap {
    std::vector<int> sourceOf; // display position -> source position
};
// Plain text maps position to position, capped at the source length. For HTML, the source and
// shown text are walked together, and each visible source character claims the next equal shown
// character. Shown characters passed over on the way map to that same source character, and shown
// positions left after the source ends map to the source length.
PosMap mapPositions(const QString& source, const QString& shown, bool plain) {
    PosMap m;
    // No entry stays -1: both paths below fill every slot.
    m.sourceOf.assign(static_cast<size_t>(shown.size()) + 1, -1);
    if (plain) {
        for (qsizetype i = 0; i <= shown.size(); ++i)
            m.sourceOf[size_t(i)] = int(std::min(i, source.size()));
        return m;
    }
    qsizetype d = 0;
    const qsizetype n = source.size();
    // Starts as if after a blank, so leading white space in the source maps to nothing.
    bool lastSpace = true;
    // E.g. source <p>a b</p> and shown text a b: a maps to 3, the blank to 4, b to 5, and the end
    // entry 3 gets the source length 10.
    for (qsizetype i = 0; i < n && d < shown.size();) {
        const QChar ch = source[i];
        if (ch == u'<') {
            const qsizetype end = source.startsWith(QLatin1String("<!--"), Qt::CaseSensitive)
                                      ? source.indexOf(QLatin1String("-->"), i)
                                      : source.indexOf(u'>', i);
            i = end < 0 ? n : end + 1;
            continue;
        }
        QChar visible = ch;
        qsizetype next = i + 1;
        if (ch == u'&') {
            const qsizetype semi = source.indexOf(u';', i);
            // The ; must come within 10 characters, so &amp; is tried as a reference, while a lone
            // & in running text stays itself.
            if (semi > i && semi - i <= 10) {
                const QString decoded = DecodeEntities(source.mid(i, semi - i + 1));
                // Anything that does not decode to a single UTF-16 unit stays a plain &.
                if (decoded.size() == 1) {
                    visible = decoded[0];
                    next = semi + 1;
                }
            }
        }
        // A no-break space is visible text and is never collapsed.
        if (visible.isSpace() && visible != QChar(0xA0)) {
            if (lastSpace) {
                i = next;
                continue;
            }
            lastSpace = true;
        } else {
            lastSpace = false;
        }
        // Move on in the shown text to the matching character (block breaks
        // and collapsed blanks in between map to this source character).
        while (d < shown.size() && shown[d] != visible &&
               !(visible.isSpace() && shown[d].isSpace()))
            m.sourceOf[size_t(d++)] = int(i);
        if (d < shown.size()) m.sourceOf[size_t(d++)] = int(i);
        i = next;
    }
    for (; d <= shown.size(); ++d)
        m.sourceOf[size_t(d)] = int(n);
    return m;
}
} // namespace

// The whole map is rebuilt from the raw document text on every call. A position outside 0 to the
// shown length gives -1.
int THTMLViewer::FindSourcePos(int displayPos) const {
    const QString shown = doc_->toRawText();
    if (displayPos < 0 || displayPos > shown.size()) return -1;
    return mapPositions(source_, shown, isText_).sourceOf[size_t(displayPos)];
}

// The map never decreases, so the first entry larger than sourcePos ends the scan. Without prev,
// that entry's position is returned, or -1 at the end. With prev, the last position mapped before
// sourcePos is returned. E.g. with the example map above, source 1 gives display 0, or -1 with
// prev.
int THTMLViewer::FindDisplayPos(int sourcePos, bool prev) const {
    const QString shown = doc_->toRawText();
    if (sourcePos < 0 || sourcePos > source_.size()) return -1;
    const PosMap m = mapPositions(source_, shown, isText_);
    int best = -1;
    for (size_t d = 0; d < m.sourceOf.size(); ++d) {
        if (m.sourceOf[d] == sourcePos) return int(d);
        if (m.sourceOf[d] < sourcePos)
            best = int(d);
        else if (!prev)
            return int(d) < int(shown.size()) ? int(d) : -1;
        else
            break;
    }
    return prev ? best : -1;
}

// Lays the shown document out for positions and ranges. With a widget the
// widget keeps it laid out at its viewport's width; without one, at width.
void THTMLViewer::layoutAt(int width) const {
    if (widgetExists()) return;
    // A width of 0 or less falls back to the client width, and never below 1.
    doc_->setTextWidth(width > 0 ? width : std::max(1, ClientWidth()));
}

// Gives the top-left of the character's line in client coordinates, with the scroll taken off.
// Returns false for a position in no block or on no laid-out line.
bool THTMLViewer::DisplayPosToXY(int displayPos, int& x, int& y) const {
    layoutAt(ClientWidth());
    const QTextBlock block = doc_->findBlock(displayPos);
    if (!block.isValid()) return false;
    const QTextLayout* layout = block.layout();
    const QPointF origin = doc_->documentLayout()->blockBoundingRect(block).topLeft();
    const int inBlock = displayPos - block.position();
    const QTextLine line = layout ? layout->lineForTextPosition(inBlock) : QTextLine();
    if (!line.isValid()) return false;
    x = int(origin.x() + line.cursorToX(inBlock)) - hPos_;
    y = int(origin.y() + line.y()) - vPos_;
    return true;
}

int THTMLViewer::XYToDisplayPos(int x, int y) const {
    layoutAt(ClientWidth());
    // FuzzyHit gives the nearest position even for a point outside the text, rather than -1.
    return doc_->documentLayout()->hitTest(QPointF(x + hPos_, y + vPos_), Qt::FuzzyHit);
}

bool THTMLViewer::PtInObject(int, int, rtl::TObject*& obj) const {
    obj = nullptr; // pages show no form objects here
    return false;
}

// Reads one character's format by selecting it. The font handed back is the viewer's own
// charFont_, overwritten on the next call, so it must be neither kept nor freed. A font without a
// point size keeps the previous size.
bool THTMLViewer::GetCharAtPos(int pos, QChar& ch, vcl::TFont*& font) const {
    const QString shown = doc_->toRawText();
    if (pos < 0 || pos >= shown.size()) return false;
    ch = shown[pos];
    QTextCursor c(doc_.get());
    c.setPosition(pos);
    c.setPosition(pos + 1, QTextCursor::KeepAnchor);
    const QFont f = c.charFormat().font();
    charFont_->SetName(f.family());
    if (f.pointSize() > 0) charFont_->SetSize(f.pointSize());
    font = charFont_.get();
    return true;
}

// The range is start up to but not including last, clamped to the text. An empty or inverted range
// gives an empty string.
QString THTMLViewer::GetTextByIndices(int start, int last) const {
    const QString shown = doc_->toRawText();
    start = std::max(0, start);
    last = std::min<int>(last, int(shown.size()));
    if (last <= start) return {};
    return shown.mid(start, last - start);
}

void THTMLViewer::ControlMouseMove(rtl::TObject*, vcl::TShiftState, int x, int y) {
    // The scroll is added to turn client coordinates into document ones. An empty anchor, meaning
    // no link under the point, is reported too.
    const QString anchor = doc_->documentLayout()->anchorAt(QPointF(x + hPos_, y + vPos_));
    hotSpotCovered(anchor);
}

// --- size and pictures of the page ---------------------------------------------------

// A document of its own laid out at a width (the shown one keeps the
// widget's width); its pictures come through imageFor like the shown ones.
std::unique_ptr<QTextDocument> THTMLViewer::renderCopy(int formatWidth) const {
    // The const_cast lets the copy's picture requests reach imageFor, which fills the cache.
    auto copy = std::make_unique<ViewerDocument>(const_cast<THTMLViewer*>(this));
    // The font and margin are copied so the copy measures like the shown page.
    copy->setDefaultFont(doc_->defaultFont());
    copy->setDocumentMargin(doc_->documentMargin());
    if (isText_)
        copy->setPlainText(source_);
    else
        copy->setHtml(source_);
    copy->setTextWidth(formatWidth);
    return copy;
}

// Each side is rounded up: 612.3 x 1800.5 gives 613 x 1801.
vcl::TSize THTMLViewer::FullDisplaySize(int formatWidth) const {
    checkFormatWidth(formatWidth);
    std::unique_ptr<QTextDocument> copy = renderCopy(formatWidth);
    const QSizeF size = copy->size();
    return vcl::TSize{int(std::ceil(size.width())), int(std::ceil(size.height()))};
}

// Draws the band starting at document row yTop onto a picture filled with the background colour.
// The caller owns the new TBitmap.
vcl::TBitmap* THTMLViewer::MakeBitmap(int yTop, int formatWidth, int width, int height) const {
    checkFormatWidth(formatWidth);
    checkSize(width, height);
    std::unique_ptr<QTextDocument> copy = renderCopy(formatWidth);
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(vcl::toQColor(defBackground_));
    {
        QPainter p(&image);
        // Shifting by -yTop puts document row yTop at picture row 0, so yTop 500 shows rows 500 up
        // to 500 plus height.
        p.translate(0, -yTop);
        copy->drawContents(&p, QRectF(0, yTop, width, height));
    }
    auto* bitmap = new vcl::TBitmap;
    bitmap->setImage(image);
    return bitmap;
}

// Draws the same band as MakeBitmap, recorded as drawing commands and clipped to the size, with no
// background fill. The caller owns the result.
vcl::TMetafile* THTMLViewer::MakeMetaFile(int yTop, int formatWidth, int width, int height) const {
    checkFormatWidth(formatWidth);
    checkSize(width, height);
    std::unique_ptr<QTextDocument> copy = renderCopy(formatWidth);
    QPicture picture;
    {
        QPainter p(&picture);
        p.setClipRect(QRect(0, 0, width, height));
        p.translate(0, -yTop);
        copy->drawContents(&p, QRectF(0, yTop, width, height));
    }
    auto* meta = new vcl::TMetafile;
    meta->setRecording(picture, QString(), QString());
    meta->SetSize(width, height);
    return meta;
}

void THTMLViewer::Reformat() {
    buildDocument();
}

// --- scrolling ----------------------------------------------------------------------

void THTMLViewer::SetVScrollBarPosition(int v) {
    // The range itself lays out the page, so setting a position can cost a layout.
    vPos_ = std::clamp(v, 0, std::max(0, VScrollBarRange()));
    pushAspect(kAspectHtmlScroll);
}
void THTMLViewer::SetHScrollBarPosition(int v) {
    hPos_ = std::clamp(v, 0, std::max(0, HScrollBarRange()));
    pushAspect(kAspectHtmlScroll);
}
int THTMLViewer::MaxVertical() const {
    layoutAt(ClientWidth());
    return int(std::ceil(doc_->size().height()));
}
int THTMLViewer::VScrollBarRange() const {
    // Content height minus client height, never below 0: a page 1500 high in a 400 client gives
    // 1100.
    return std::max(0, MaxVertical() - ClientHeight());
}
int THTMLViewer::HScrollBarRange() const {
    layoutAt(ClientWidth());
    return std::max(0, int(std::ceil(doc_->size().width())) - ClientWidth());
}
void THTMLViewer::SetScrollBars(vcl::TScrollStyle v) {
    scrollBars_ = v;
    pushAspect(kAspectHtmlDefaults);
}
void THTMLViewer::scrolledByWidget(int h, int v) {
    // Stored as given, with no aspect pushed back to the widget.
    hPos_ = h;
    vPos_ = v;
}

// --- progress -------------------------------------------------------------------------

void THTMLViewer::HTProgressInit() {
    processing_ = true;
    if (OnProcessing) OnProcessing(this, true);
    if (OnProgress) OnProgress(this, vcl::TProgressStage::psStarting, 0);
}
void THTMLViewer::HTProgress(int percent) {
    // Percent is clamped: 150 reports 100, and -5 reports 0.
    if (OnProgress) OnProgress(this, vcl::TProgressStage::psRunning, std::clamp(percent, 0, 100));
}
void THTMLViewer::HTProgressEnd() {
    processing_ = false;
    if (OnProgress) OnProgress(this, vcl::TProgressStage::psEnding, 100);
    if (OnProcessing) OnProcessing(this, false);
}

// --- appearance -----------------------------------------------------------------------

void THTMLViewer::SetDefFontName(const QString& name) {
    defFontName_ = name;
    pushAspect(kAspectHtmlDefaults);
}
void THTMLViewer::SetDefFontSize(int points) {
    // A size of 0 or less becomes 9 points.
    defFontSize_ = points > 0 ? points : 9;
    pushAspect(kAspectHtmlDefaults);
}
void THTMLViewer::SetDefFontColor(vcl::TColor c) {
    defFontColor_ = c;
    pushAspect(kAspectHtmlDefaults);
}
void THTMLViewer::SetDefBackground(vcl::TColor c) {
    defBackground_ = c;
    pushAspect(kAspectHtmlDefaults);
}
void THTMLViewer::SetDefHotSpotColor(vcl::TColor c) {
    defHotSpotColor_ = c;
    pushAspect(kAspectHtmlDefaults);
}
void THTMLViewer::SetNoSelect(bool v) {
    noSelect_ = v;
    pushAspect(kAspectHtmlDefaults);
}
void THTMLViewer::SetBorderStyle(THTMLBorderStyle v) {
    borderStyle_ = v;
    pushAspect(kAspectHtmlDefaults);
}
void THTMLViewer::SetHTOptions(THTMLViewerOptions v) {
    options_ = v;
    pushAspect(kAspectHtmlDefaults);
}
void THTMLViewer::SetMarginHeight(int v) {
    marginHeight_ = std::max(0, v);
    pushAspect(kAspectHtmlDefaults);
}
void THTMLViewer::SetMarginWidth(int v) {
    marginWidth_ = std::max(0, v);
    pushAspect(kAspectHtmlDefaults);
}

// An id with no entry counts as shown; only an explicit false hides it.
bool THTMLViewer::IDDisplay(const QString& id) const {
    auto it = idDisplay_.find(id);
    return it == idDisplay_.end() ? true : it->second;
}

// --- the widget's side --------------------------------------------------------------

void THTMLViewer::hotSpotClicked(const QString& src) {
    // linkText_ is set before OnHotSpotClick runs, and setting handled to true makes the handler
    // the only one to act on the click.
    bool handled = false;
    linkText_ = src;
    if (OnHotSpotClick) OnHotSpotClick(this, src, handled);
    if (handled) return;
    // A local anchor is followed; anything else is the owner's to open.
    if (src.startsWith(u'#')) PositionTo(src);
}

void THTMLViewer::hotSpotCovered(const QString& src) {
    // titleAttr_ is cleared on every report, including one with an empty src.
    titleAttr_.clear();
    if (OnHotSpotCovered) OnHotSpotCovered(this, ansi(src));
}

void THTMLViewer::rightClicked(int x, int y, const QString& url, const QString& word) {
    if (!OnRightClick) return;
    // Lives only while the handler runs: a reference a script keeps is stale.
    TRightClickParameters params;
    params.setProgramOwned(true); // never a script's to free
    params.URL = ansi(url);
    // Target comes from target_, not from the clicked link.
    params.Target = ansi(target_);
    params.ImageX = x;
    params.ImageY = y;
    params.ClickWord = word;
    OnRightClick(this, &params);
}

void THTMLViewer::mouseDouble(vcl::TMouseButton button, vcl::TShiftState shift, int x, int y) {
    if (OnMouseDouble) OnMouseDouble(this, button, shift, x, y);
}

} // namespace html
