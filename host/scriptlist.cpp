/*
 * Builds and draws the script catalogue tree. A recursive scan of the catalogue folder turns each
 * folder and each .kss file into a node whose TItem copies the TScriptInfo header, refusing
 * scripts without an ID or with a taken one and hiding folders with no visible script below them.
 * Each node is painted with its picture and caption, plus forum and help links when it is
 * selected; when no node is visible, a message is painted instead. Hints are sized and painted
 * from one layout, with the logo kept between hints. Lookups by file name, ID and required version
 * walk the tree, and the constructor installs the data module's IsShippedCompiled callback, which
 * the destructor removes.
 */
#include "host/scriptlist.h"

#include "codelib/fibitmap.h"
#include "codelib/fibitmapexchange.h"
#include "codelib/product.h"
#include "host/data.h"
#include "host/resourcelibrary.h"
#include "host/scriptinfo.h"
#include "host/scriptlog.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/oserror.h"
#include "platform/rtl/textcase.h"
#include "platform/vcl/bitmap.h"
#include "platform/vcl/brush.h"
#include "platform/vcl/canvas.h"
#include "platform/vcl/color.h"
#include "platform/vcl/cursors.h"
#include "platform/vcl/customimagelist.h"
#include "platform/vcl/font.h"
#include "platform/vcl/screen.h"
#include "platform/vtree/vtroutines.h"
#include "platform/win/findfiles.h"
#include "platform/win/paths.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace host {

using vtree::PVirtualNode;

// Painted by paintEmpty, word-wrapped, whenever the tree has no visible node.
const QString TScriptList::EmptyText =
    QStringLiteral("К сожалению, программе не удалось обнаружить ни одного сценария\r\n\r\n"
                   "Для практического использования Kestrune необходимо доустановить "
                   "интересующие Вас сценарии");
const QString TScriptList::UndefinedValue = QStringLiteral("<не определено>");
const QString TScriptList::ForumLinkText = QStringLiteral("Форум");
const QString TScriptList::HelpLinkText = QStringLiteral("Справка");
// One label per hint line, in the order HintValues gives its five values; hintLayout and paintHint
// rely on that pairing.
const QStringList TScriptList::HintLabels = {
    QStringLiteral("Описание:"), QStringLiteral("Автор:"), QStringLiteral("Версия:"),
    QStringLiteral("Требования:"), QStringLiteral("Сценарий:")};

namespace {

// Wraps a lambda in the event type's stored function, so each handler below can be written inline.
template <class E, class F> E listEvent(F f) {
    return E(typename E::Function(std::move(f)));
}

// FreeImage's Lanczos3 filter (FILTER_LANCZOS3).
constexpr codelib::FIFilter kFilterLanczos3 = 5;

// Script IDs are compared by this key alone (the duplicate check and
// GetFileByID): every character case-mapped on its own, so "пост" and "ПОСТ"
// are one ID as "post" and "POST" are.
QString idKey(const QString& id) {
    return rtl::upperCase(id);
}

// A folder being scanned, by its device and inode: a link that leads back
// to one of them is a loop.
struct FolderId {
    dev_t dev;
    ino_t ino;
    bool operator==(const FolderId&) const = default;
};

// stat follows links, so a link to a folder yields its target's device and inode, which is what
// the loop check compares. Returns false when stat fails, and id is then left as it was.
bool folderIdOf(const QString& path, FolderId& id) {
    struct stat st;
    if (::stat(win::encodePath(path).constData(), &st) != 0) return false;
    id = FolderId{st.st_dev, st.st_ino};
    return true;
}

// The integer at the start of a version part: optional sign and digits,
// saturating (a number too large for the type is still larger than any
// version the program has). False when the part is no integer.
bool versionNumber(QStringView part, long long& value) {
    qsizetype i = 0;
    bool negative = false;
    // A leading sign is consumed; a part that is only a sign, or is empty, has no digits left and
    // is refused by the next line.
    if (i < part.size() && (part[i] == u'-' || part[i] == u'+')) negative = part[i++] == u'-';
    if (i == part.size()) return false;
    long long v = 0;
    for (; i < part.size(); ++i) {
        const char16_t c = part[i].unicode();
        if (c < u'0' || c > u'9') return false;
        // Once v reaches 2 to the 58th, further digits are dropped, so v stays far below the long
        // long limit. "-12" traces to v 12 and value -12; "3b" is refused at the b.
        if (v < (1LL << 58)) v = v * 10 + (c - u'0');
    }
    value = negative ? -v : v;
    return true;
}

// The program's own version as major and minor ("v0.8.2" gives 0 and 8).
std::pair<long long, long long> programVersion() {
    QStringView text = codelib::VersionText;
    if (text.startsWith(u'v')) text = text.mid(1);
    const QList<QStringView> parts = text.split(u'.');
    long long major = 0, minor = 0;
    // A missing part is an empty view, which versionNumber refuses, so major or minor then stays
    // 0.
    versionNumber(parts.value(0), major);
    versionNumber(parts.value(1), minor);
    return {major, minor};
}

} // namespace

// The state of one LoadList run, shared by every scanFolder and addNode call of that run.
struct TScriptList::Scan {
    QHash<QString, PVirtualNode> ids; // the script nodes listed so far, by idKey
    std::vector<FolderId> folders;    // the folders being scanned, outermost first
};

TScriptList::TScriptList(rtl::TComponent* owner, TData& data)
    : vtree::TVirtualDrawTree(owner), data_(data), catalogPath_(data.CatalogPath()),
      scriptImages_(std::make_unique<vcl::TCustomImageList>(16, 16)) {
    // Each node's data is a TItem, which Item and GetNodeData read back.
    SetNodeDataType<TItem>();
    applyTreeSettings();
    installHandlers();
    // A script the catalogue does not list (one run by its file name, as
    // ksrun --host runs it) says in its own header whether it is compiled.
    data_.IsShippedCompiled = [this](const QString& fileName) {
        // A file the tree lists as a script answers from its stored flag; any other file, folders
        // included, has its header read anew on each call.
        if (const TItem* item = Item(FindNode(fileName)); item && !item->IsGroup)
            return item->Compiled;
        TScriptInfo header;
        header.LoadFromFile(fileName);
        return header.Compiled;
    };
    LoadList();
}

TScriptList::~TScriptList() {
    // The callback captures this, so it must be cleared here before the list is destroyed.
    data_.IsShippedCompiled = nullptr;
}

void TScriptList::applyTreeSettings() {
    using AO = vtree::TVTAutoOption;
    using MO = vtree::TVTMiscOption;
    using PO = vtree::TVTPaintOption;
    using SO = vtree::TVTSelectionOption;
    SetAutoOptions({AO::toAutoScroll, AO::toAutoDeleteMovedNodes, AO::toDisableAutoscrollOnFocus});
    SetMiscOptions({MO::toFullRepaintOnResize, MO::toInitOnSave, MO::toReportMode,
                    MO::toToggleOnDblClick, MO::toWheelPanning});
    SetPaintOptions({PO::toHideFocusRect, PO::toShowButtons, PO::toShowDropmark, PO::toShowRoot,
                     PO::toShowTreeLines, PO::toThemeAware, PO::toUseBlendedImages});
    SetSelectionOptions(
        {SO::toLevelSelectConstraint, SO::toMiddleClickSelect, SO::toRightClickSelect});
    SetDefaultNodeHeight(20);
    SetIndent(20);
    SetShowHint(true);
    SetHintMode(vtree::THintMode::hmHintAndDefault);
    // The data module's images supply the folder and script pictures for nodes without an icon of
    // their own.
    SetImages(&data_.Images());
}

void TScriptList::installHandlers() {
    using vtree::TBaseVirtualTree;
    OnGetNodeLinks = listEvent<vtree::TVTGetLinksEvent>(
        [](TBaseVirtualTree* tree, PVirtualNode node, vtree::TColumnIndex, vcl::TRect row,
           std::vector<vtree::TVTLink>& links) {
            // These handlers are installed by this list on itself, which the cast relies on.
            auto* self = static_cast<TScriptList*>(tree);
            // Only the selected node shows its links.
            if (!self->Selected(node)) return;
            const TLinkRects r = self->LinkRects(node, row);
            // Both handlers take their areas from LinkRects, so clicks land on the same rectangles
            // that DoPaintContent paints the labels in.
            if (!r.Forum.IsEmpty()) links.push_back({lnForum, r.Forum});
            if (!r.Help.IsEmpty()) links.push_back({lnHelp, r.Help});
        });
    OnLinkClick = listEvent<vtree::TVTLinkClickEvent>(
        [](TBaseVirtualTree* tree, PVirtualNode node, int link) {
            auto* self = static_cast<TScriptList*>(tree);
            const TItem* item = self->Item(node);
            // Without node data or an OpenLink handler, a click does nothing; an empty address is
            // ignored too.
            if (!item || !self->OpenLink) return;
            // Any link id other than lnForum opens the help address.
            const QString& url = link == lnForum ? item->Forum : item->Help;
            if (!url.isEmpty()) self->OpenLink(url);
        });
    OnPaintBackground = listEvent<vtree::TVTBackgroundPaintEvent>(
        [](TBaseVirtualTree* tree, vcl::TCanvas* canvas, vcl::TRect r, bool& handled) {
            auto* self = static_cast<TScriptList*>(tree);
            // The background is taken over only when no node is visible; otherwise the tree paints
            // it as usual.
            if (self->VisibleCount() != 0) return;
            self->paintEmpty(canvas, r);
            handled = true;
        });
    OnGetHintSize = listEvent<vtree::TVTGetHintSizeEvent>(
        [](TBaseVirtualTree* tree, PVirtualNode node, vtree::TColumnIndex, vcl::TRect& r) {
            // HintRect and paintHint both derive from hintLayout, so the hint window is sized to
            // what paintHint draws.
            r = static_cast<TScriptList*>(tree)->HintRect(node);
        });
    OnDrawHint = listEvent<vtree::TVTDrawHintEvent>(
        [](TBaseVirtualTree* tree, vcl::TCanvas* canvas, PVirtualNode node, vcl::TRect r,
           vtree::TColumnIndex) { static_cast<TScriptList*>(tree)->paintHint(canvas, node, r); });
}

// --- painting ---------------------------------------------------------------------------------

namespace {

// The picture's column: pictures start 2 pixels in, captions after it.
constexpr int kPictureSpace = 20;
// The gap between the help and the forum link.
constexpr int kLinkGap = 10;
// The data module's pictures.
constexpr int kImageGroupClosed = 0;
constexpr int kImageGroupOpen = 1;
constexpr int kImageScript = 3;

constexpr vcl::TTextFormat kCaptionFormat{
    vcl::TTextFormats::tfSingleLine, vcl::TTextFormats::tfVerticalCenter,
    vcl::TTextFormats::tfEndEllipsis, vcl::TTextFormats::tfNoPrefix};

} // namespace

// Starts from the tree's font each time and sets only the requested styles, so bold or underline
// from an earlier call never carries over.
void TScriptList::useFont(vcl::TCanvas* canvas, bool bold, bool underline) const {
    canvas->Font()->Assign(Font());
    vcl::TFontStyles style;
    if (bold) style.include(vcl::TFontStyle::fsBold);
    if (underline) style.include(vcl::TFontStyle::fsUnderline);
    canvas->Font()->SetStyle(style);
}

// Lays the link labels out from the row's right edge: forum rightmost, help to its left. With
// margin 4, forum text 30 and help text 40 pixels wide, forumWidth is 34, helpWidth 50 and
// LinksWidth 114; the forum rect spans Right-34 to Right-4 and the help rect Right-84 to Right-44.
// With no links, LinksWidth is just the margin.
TScriptList::TLinkRects TScriptList::LinkRects(PVirtualNode node, const vcl::TRect& row) {
    TLinkRects r;
    const TItem* item = Item(node);
    if (!item) return r;
    vcl::TCanvas* c = Canvas();
    useFont(c, false, true);
    const int m = Margin();
    const int forumWidth = item->Forum.isEmpty() ? 0 : c->TextWidth(ForumLinkText) + m;
    const int helpWidth =
        item->Help.isEmpty() ? 0 : c->TextWidth(HelpLinkText) + (forumWidth == 0 ? m : kLinkGap);
    // LinksWidth is what DoPaintContent takes off the caption's room: the links plus 30 pixels
    // when there are any, otherwise the margin.
    r.LinksWidth = forumWidth + helpWidth != 0 ? forumWidth + helpWidth + 30 : m;
    if (forumWidth != 0)
        r.Forum = vcl::TRect{row.Right - forumWidth, row.Top, row.Right - m, row.Bottom};
    if (helpWidth != 0) {
        const int right = row.Right - forumWidth - (forumWidth == 0 ? m : kLinkGap);
        r.Help = vcl::TRect{right - c->TextWidth(HelpLinkText), row.Top, right, row.Bottom};
    }
    return r;
}

// The caption's width in the node's font (bold for folders), plus two margins and the picture
// column, capped at the client width less level+3 indents.
int TScriptList::NodeWidth(PVirtualNode node, vtree::TColumnIndex) {
    const TItem* item = Item(node);
    if (!item) return 0;
    vcl::TCanvas* c = Canvas();
    useFont(c, item->IsGroup);
    const int width = c->TextWidth(item->Caption) + 2 * Margin() + kPictureSpace;
    return std::min(width, ClientWidth() - (GetNodeLevel(node) + 3) * Indent());
}

void TScriptList::DoPaintContent(const vtree::TVTPaintInfo& info) {
    const TItem* item = Item(info.Node);
    if (!item) return;
    vcl::TCanvas* c = info.Canvas;
    const int m = Margin();
    // The node's own cell starts where the base would have put its margin.
    const vcl::TRect cell{info.ContentRect.Left - m, info.CellRect.Top, info.CellRect.Right,
                          info.CellRect.Bottom};
    const bool selected = Selected(info.Node);
    c->Brush()->SetStyle(vcl::TBrushStyle::bsSolid);
    c->Brush()->SetColor(vcl::clWindow);
    c->FillRect(cell);

    // Computed for every node, though the link rects only matter when the node is selected.
    const TLinkRects links = LinkRects(info.Node, cell);
    useFont(c, item->IsGroup);
    const int captionWidth = c->TextWidth(item->Caption);
    // The highlight covers the caption plus a margin on either side, cut short before the link
    // area.
    const vcl::TRect back{
        cell.Left + kPictureSpace, cell.Top,
        std::min(cell.Left + kPictureSpace + captionWidth + 2 * m, cell.Right - links.LinksWidth),
        cell.Bottom};
    c->Brush()->SetColor(selected ? vcl::clHighlight : vcl::clWindow);
    if (!back.IsEmpty()) c->FillRect(back);
    c->Font()->SetColor(selected ? vcl::clHighlightText : vcl::clWindowText);

    // A node with its own icon draws from scriptImages_ at its ImageIndex. Otherwise the data
    // module's list supplies the script picture, or for a folder the open or closed picture
    // according to its expansion state.
    vcl::TCustomImageList* list = item->ImageIndex >= 0 ? scriptImages_.get() : Images();
    int index = item->ImageIndex;
    if (index < 0)
        index = !item->IsGroup        ? kImageScript
                : Expanded(info.Node) ? kImageGroupOpen
                                      : kImageGroupClosed;
    // Nothing is drawn when the list holds fewer pictures than the index needs.
    if (list && index < list->Count())
        list->DrawEx(c, cell.Left + 2, cell.Top + 2, index,
                     selected ? vcl::TDrawingStyle::dsSelected : vcl::TDrawingStyle::dsNormal,
                     vcl::TImageType::itImage, true);

    // Only the selected node leaves room for the links; other captions run to the cell's right
    // edge and are cut with an ellipsis by kCaptionFormat.
    vcl::TRect text{cell.Left + m + kPictureSpace, cell.Top,
                    selected ? cell.Right - links.LinksWidth : cell.Right, cell.Bottom};
    if (!text.IsEmpty()) {
        QString caption = item->Caption;
        c->Brush()->SetStyle(vcl::TBrushStyle::bsClear);
        c->TextRect(text, caption, kCaptionFormat);
        c->Brush()->SetStyle(vcl::TBrushStyle::bsSolid);
    }

    // Links are painted only for the selected node, as OnGetNodeLinks reports them only for that
    // node.
    if (!selected || (links.Forum.IsEmpty() && links.Help.IsEmpty())) return;
    useFont(c, false, true);
    c->Font()->SetColor(vcl::clBlue);
    c->Brush()->SetColor(vcl::clWindow);
    const vcl::TTextFormat linkFormat{vcl::TTextFormats::tfSingleLine,
                                      vcl::TTextFormats::tfVerticalCenter,
                                      vcl::TTextFormats::tfRight, vcl::TTextFormats::tfNoPrefix};
    auto paintLink = [&](vcl::TRect r, QString label) {
        if (!r.IsEmpty()) c->TextRect(r, label, linkFormat);
    };
    paintLink(links.Forum, ForumLinkText);
    paintLink(links.Help, HelpLinkText);
}

void TScriptList::paintEmpty(vcl::TCanvas* canvas, const vcl::TRect& r) {
    canvas->Brush()->SetStyle(vcl::TBrushStyle::bsSolid);
    canvas->Brush()->SetColor(Color());
    canvas->FillRect(r);
    useFont(canvas, false);
    canvas->Font()->SetColor(vcl::clWindowText);
    // The message keeps a 10-pixel margin on each side and wraps at word boundaries.
    vcl::TRect box{r.Left + 10, r.Top + 10, r.Right - 10, r.Bottom - 10};
    QString text = EmptyText;
    canvas->Brush()->SetStyle(vcl::TBrushStyle::bsClear);
    canvas->TextRect(box, text, {vcl::TTextFormats::tfWordBreak, vcl::TTextFormats::tfNoPrefix});
    canvas->Brush()->SetStyle(vcl::TBrushStyle::bsSolid);
}

// --- the hint ---------------------------------------------------------------------------------

namespace {

constexpr int kHintMaxWidth = 300;
constexpr int kLogoMaxSize = 128;
constexpr int kValueMinWidth = 160;

} // namespace

// Everything a hint needs for sizing and painting, rebuilt by hintLayout on each call.
struct TScriptList::HintLayout {
    int logoWidth = 0, logoHeight = 0;
    int textLeft = 5;
    int labelWidth = 0; // the widest label in bold
    int lineHeight = 0;
    QStringList values;
    std::vector<vcl::TRect> valueSizes; // each value word-wrapped, from (0, 0)
    vcl::TRect size;
};

TScriptList::HintLayout TScriptList::hintLayout(PVirtualNode node, vcl::TCanvas* canvas) {
    HintLayout l;
    l.values = HintValues(node);
    // HintValues gives five values or none, so from here on indices 0 to 4 of values and
    // valueSizes exist.
    if (l.values.isEmpty()) return l;
    // HintLogo also prepares logoBitmap_, which paintHint draws; its picture is already scaled to
    // at most kLogoMaxSize.
    if (const codelib::TFIBitmap* logo = HintLogo(node)) {
        l.logoWidth = static_cast<int>(logo->Width());
        l.logoHeight = static_cast<int>(logo->Height());
        l.textLeft = 5 + l.logoWidth + 10;
    }
    useFont(canvas, true);
    // The line height is that of a sample text in bold; half of it separates the value lines.
    l.lineHeight = canvas->TextHeight(QStringLiteral("LOL"));
    for (const QString& label : HintLabels)
        l.labelWidth = std::max(l.labelWidth, canvas->TextWidth(label));
    useFont(canvas, false);
    // Values wrap in the room the width limit leaves them (the text's left
    // edge, the labels, a gap, a right margin of 5), so that what is painted
    // is what was measured; a large logo would leave them too little, so
    // they always get kValueMinWidth and the hint grows past the limit.
    const int fixed = l.textLeft + l.labelWidth + 5 + 5;
    // With no logo and labels 80 pixels wide, fixed is 5+80+10 = 95 and the room is 205. A
    // 128-pixel logo gives textLeft 143 and fixed 233, so the room would be 67; it becomes 160
    // instead, and the hint grows to up to 393 pixels wide.
    const int valueRoom = std::max(kValueMinWidth, kHintMaxWidth - fixed);
    int widest = 0;
    for (QString v : l.values) {
        vcl::TRect r{0, 0, valueRoom, 0};
        canvas->TextRect(r, v,
                         {vcl::TTextFormats::tfCalcRect, vcl::TTextFormats::tfWordBreak,
                          vcl::TTextFormats::tfNoPrefix});
        // A word longer than the room can measure wider, so the width is clamped and the box
        // painted later is no wider than the room.
        r.Right = std::min(r.Right, valueRoom);
        l.valueSizes.push_back(r);
        widest = std::max(widest, r.Width());
    }
    // 5 pixels above and 5 below, then each of the first four values plus a half-line gap, then
    // the last value without one; the total height is at least the logo plus its 10 pixels of
    // margin.
    int textHeight = 10;
    for (int i = 0; i < 4; ++i)
        textHeight += l.lineHeight / 2 + l.valueSizes[std::size_t(i)].Height();
    textHeight += l.valueSizes[4].Height();
    l.size = vcl::TRect{0, 0, fixed + widest, std::max(10 + l.logoHeight, textHeight)};
    return l;
}

vcl::TRect TScriptList::HintRect(PVirtualNode node) {
    if (!Item(node)) return {};
    return hintLayout(node, Canvas()).size;
}

void TScriptList::paintHint(vcl::TCanvas* canvas, PVirtualNode node, const vcl::TRect& r) {
    // The layout is measured again on the painting canvas, so the boxes match that canvas's fonts.
    const HintLayout l = hintLayout(node, canvas);
    canvas->Brush()->SetStyle(vcl::TBrushStyle::bsSolid);
    canvas->Brush()->SetColor(vcl::clInfoBk);
    canvas->FillRect(r);
    // logoBitmap_ is the logo that HintLogo prepared in the hintLayout call just above; a node
    // without a logo has logoWidth 0, so nothing is drawn.
    if (logoBitmap_ && l.logoWidth) canvas->Draw(r.Left + 5, r.Top + 5, logoBitmap_.get());
    canvas->Brush()->SetStyle(vcl::TBrushStyle::bsClear);
    int y = r.Top + 5;
    const int x = r.Left + l.textLeft;
    for (int i = 0; i < l.values.size() && i < HintLabels.size(); ++i) {
        useFont(canvas, true);
        canvas->Font()->SetColor(vcl::clInfoText);
        canvas->TextOut(x, y, HintLabels[i]);
        useFont(canvas, false);
        canvas->Font()->SetColor(vcl::clInfoText);
        const vcl::TRect& size = l.valueSizes[std::size_t(i)];
        // Each value box starts after the widest label and a 5-pixel gap and has the size measured
        // in hintLayout.
        vcl::TRect box{x + l.labelWidth + 5, y, x + l.labelWidth + 5 + size.Width() + 1,
                       y + size.Height()};
        QString value = l.values[i];
        canvas->TextRect(box, value,
                         {vcl::TTextFormats::tfWordBreak, vcl::TTextFormats::tfNoPrefix});
        // The same step that hintLayout summed: the value's height plus half a line.
        y += l.lineHeight / 2 + size.Height();
    }
    canvas->Brush()->SetStyle(vcl::TBrushStyle::bsSolid);
}

// --- scanning -------------------------------------------------------------------------------

void TScriptList::LoadList() {
    // Finish's destructor ends the update, restores the cursor and logs the counts on every exit
    // below, including the early one for a missing catalogue.
    BeginUpdate();
    // When there is no Screen, the cursor is neither changed nor restored.
    const bool cursorSet = vcl::Screen != nullptr;
    const vcl::TCursor cursorBefore =
        cursorSet ? vcl::Screen->Cursor() : vcl::TCursor(vcl::crDefault);
    if (cursorSet) vcl::Screen->SetCursor(vcl::crHourGlass);
    skipped_ = 0;
    hidden_ = 0;
    struct Finish {
        TScriptList* list;
        bool cursorSet;
        vcl::TCursor cursor;
        ~Finish() {
            if (list->data_.MainLog)
                list->data_.MainLog->AddMessage(
                    TMessageType::mtInfo,
                    QStringLiteral("Список сценариев загружен. Пропущенных сценариев: %1, "
                                   "скрытых: %2")
                        .arg(list->skipped_)
                        .arg(list->hidden_));
            if (cursorSet && vcl::Screen) vcl::Screen->SetCursor(cursor);
            list->EndUpdate();
        }
    } finish{this, cursorSet, cursorBefore};

    if (!QFileInfo(catalogPath_).isDir()) return;
    Scan scan;
    // The IDs of what the tree already holds count as taken.
    for (PVirtualNode n = GetFirst(); n; n = GetNext(n)) {
        // Refresh clears the tree before loading, so there this finds nothing; folder nodes are
        // skipped because only scripts claim IDs.
        const TItem* item = Item(n);
        if (!item->IsGroup) scan.ids.insert(idKey(item->ID), n);
    }
    FolderId root;
    // The catalogue root is the first entry of the loop check's path; if its stat fails, the scan
    // still runs without it.
    if (folderIdOf(catalogPath_, root)) scan.folders.push_back(root);
    scanFolder(scan, catalogPath_, {});
}

// Adds a node under parent for each sub-folder and each .kss file, and recurses into the
// sub-folders. Returns true only when this folder itself directly holds a .kss file; returns false
// as well when the folder cannot be listed.
bool TScriptList::scanFolder(Scan& scan, const QString& folder, PVirtualNode parent) {
    std::vector<win::FindEntry> entries;
    if (!win::findFiles(folder + u'*', entries)) return false;
    bool holdsScript = false;
    for (const win::FindEntry& e : entries) {
        const QString path = folder + e.name;
        // An entry whose link target is missing is skipped without a message.
        if (e.dangling) continue;
        if (e.isDirectory()) {
            FolderId id;
            if (!folderIdOf(path, id)) {
                if (data_.MainLog)
                    data_.MainLog->AddMessage(TMessageType::mtError,
                                              QStringLiteral("Папка \"%1\" недоступна и пропущена")
                                                  .arg(relativePath(path)));
                continue;
            }
            // scan.folders holds only the folders on the path from the root, so a link back to an
            // ancestor is skipped, while two links to one folder elsewhere are both scanned.
            if (std::find(scan.folders.begin(), scan.folders.end(), id) != scan.folders.end()) {
                if (data_.MainLog)
                    data_.MainLog->AddMessage(
                        TMessageType::mtError,
                        QStringLiteral("Папка \"%1\" ведёт по ссылке в саму себя и пропущена")
                            .arg(relativePath(path)));
                continue;
            }
            // A folder is refused only when its descript.ion gives an ID already taken by a
            // script; its contents are then scanned into parent.
            const PVirtualNode node = addNode(scan, path, true, parent);
            // The push and pop around the recursion keep scan.folders equal to the current path.
            scan.folders.push_back(id);
            // A refused folder's contents go where the folder would have been.
            const bool found = scanFolder(scan, path + u'/', node ? node : parent);
            scan.folders.pop_back();
            if (!node) continue;
            // A folder whose own listing holds a .kss file is kept, and shown only if some script
            // at any depth below it is visible; otherwise its node is removed together with
            // everything added beneath it.
            if (found) {
                bool anyVisible = false;
                // A pre-order walk confined to node's subtree that stops at the first visible
                // script; the climb stops at node, so node's siblings are never visited.
                for (PVirtualNode n = GetFirstChild(node); n && !anyVisible;) {
                    if (!Item(n)->IsGroup && IsVisible(n)) anyVisible = true;
                    // The next node in tree order below node.
                    PVirtualNode next = GetFirstChild(n);
                    if (!next) {
                        for (PVirtualNode up = n; up && up != node; up = NodeParent(up)) {
                            next = GetNextSibling(up);
                            if (next) break;
                        }
                    }
                    n = next;
                }
                SetIsVisible(node, anyVisible);
            } else {
                DeleteNode(node);
            }
            continue;
        }
        // The extension is compared without regard to case, so "Radio.KSS" counts as a script;
        // other files are ignored.
        if (!e.name.endsWith(QStringLiteral(".kss"), Qt::CaseInsensitive)) continue;
        holdsScript = true;
        addNode(scan, path, false, parent);
    }
    return holdsScript;
}

PVirtualNode TScriptList::addNode(Scan& scan, const QString& path, bool isFolder,
                                  PVirtualNode parent) {
    // Every refusal counts in skipped_, is logged when there is a main log, and makes addNode
    // return a null node.
    auto refuse = [this](const QString& text) {
        ++skipped_;
        if (data_.MainLog) data_.MainLog->AddMessage(TMessageType::mtError, text);
    };
    TScriptInfo info;
    info.LoadFromFile(path);
    // Only scripts need an ID; folders are listed without one.
    if (!isFolder && info.ID.isEmpty()) {
        // The header reader takes only regular files and reads nothing from
        // a pipe or a device; such files, and unreadable ones, have no ID.
        // Say which it was.
        const QByteArray name = win::encodePath(path);
        struct stat st;
        if (::stat(name.constData(), &st) != 0 || !S_ISREG(st.st_mode)) {
            refuse(QStringLiteral("Сценарий \"%1\" не является обычным файлом и не будет "
                                  "включён в список")
                       .arg(relativePath(path)));
            return {};
        }
        // The file is opened only to learn errno for the message, and is closed at once.
        const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            const int error = errno;
            refuse(QStringLiteral("Сценарий \"%1\" не удалось прочитать (%2) и он не будет "
                                  "включён в список")
                       .arg(relativePath(path), rtl::osErrorText(error)));
            return {};
        }
        ::close(fd);
        refuse(QStringLiteral("Сценарий \"%1\" не содержит идентификатора  и не будет включён в "
                              "список")
                   .arg(relativePath(path)));
        return {};
    }
    if (!info.ID.isEmpty()) {
        // A folder with an ID goes through this check too, but only scripts are entered into ids
        // below.
        const auto taken = scan.ids.constFind(idKey(info.ID));
        if (taken != scan.ids.constEnd()) {
            refuse(QStringLiteral("Сценарий \"%1\" содержит одинаковый идентификатор со "
                                  "сценарием \"%2\" и не будет включён в список")
                       .arg(relativePath(path), relativePath(Item(*taken)->FileName)));
            return {};
        }
    }
    const PVirtualNode node = AddChild(parent);
    TItem* item = GetNodeData<TItem>(node);
    item->IsGroup = info.IsFolder;
    item->Compiled = info.Compiled;
    // -1 when there is no icon or addIcon could not load it; DoPaintContent then uses the data
    // module's pictures.
    item->ImageIndex = info.Icon.isEmpty() ? -1 : addIcon(info.Icon);
    item->ID = info.ID;
    // Stored without a trailing delimiter; FindNode, SelectScript and relativePath work on this
    // form.
    item->FileName = win::excludeDelimiter(path);
    item->Author = info.Author;
    item->Caption = info.Caption;
    item->Description = info.Description;
    item->Forum = info.Forum;
    item->Help = info.Help;
    item->Logo = info.Logo;
    item->Required = info.Required;
    item->Version = info.Version;
    if (!info.IsFolder) scan.ids.insert(idKey(info.ID), node);
    // A folder whose descript.ion cannot be read arrives here with Visible false; scanFolder then
    // sets the visibility of a kept folder from its scripts. Only scripts count as hidden.
    if (!info.Visible) {
        SetIsVisible(node, false);
        if (!info.IsFolder) ++hidden_;
    }
    return node;
}

QString TScriptList::relativePath(const QString& path) const {
    const QString root = win::excludeDelimiter(catalogPath_);
    // Strips the catalogue root as a plain, case-sensitive prefix: root "/cat/" and "/cat/a/b.kss"
    // give "/a/b.kss", and a path outside the root is returned whole.
    return path.startsWith(root) ? path.mid(root.size()) : path;
}

// --- lookups ----------------------------------------------------------------------------------

const TItem* TScriptList::Item(PVirtualNode node) const {
    // Item is null only for a null node; the loops below read every node's item without a check.
    return node ? GetNodeData<TItem>(node) : nullptr;
}

void TScriptList::Refresh() {
    // The selected script's file is kept across Clear. Reselect's destructor runs after LoadList,
    // even if LoadList throws, and expands the whole tree, then selects that script again if it is
    // still listed.
    const QString selected = GetSelectedScript();
    struct Reselect {
        TScriptList* list;
        const QString& file;
        ~Reselect() {
            list->FullExpand();
            if (!file.isEmpty()) list->SelectScript(file);
        }
    };
    Clear();
    Reselect reselect{this, selected};
    LoadList();
}

// A selected folder gives an empty name here, unlike GetSelectedPath.
QString TScriptList::GetSelectedScript() const {
    const TItem* item = Item(GetFirstSelected());
    return item && !item->IsGroup ? item->FileName : QString();
}

QString TScriptList::GetSelectedPath() const {
    const TItem* item = Item(GetFirstSelected());
    return item ? item->FileName : QString();
}

bool TScriptList::SelectScript(const QString& fileName) {
    // Separators are converted to POSIX form to match the stored names, which are compared with
    // sameName (case of A to Z ignored); only the first matching script node is selected.
    const QString wanted = win::toPosix(fileName);
    for (PVirtualNode n = GetFirst(); n; n = GetNext(n)) {
        const TItem* item = Item(n);
        if (item->IsGroup || !rtl::sameName(item->FileName, wanted)) continue;
        vtree::SelectNode(this, n, true, true);
        return true;
    }
    return false;
}

// A linear walk that returns the first script whose ID has the same idKey, or an empty string.
QString TScriptList::GetFileByID(const QString& id) const {
    const QString key = idKey(id);
    for (PVirtualNode n = GetFirst(); n; n = GetNext(n)) {
        const TItem* item = Item(n);
        if (!item->IsGroup && idKey(item->ID) == key) return item->FileName;
    }
    return {};
}

// Unlike SelectScript, folder nodes match too.
PVirtualNode TScriptList::FindNode(const QString& fileName) const {
    const QString wanted = win::toPosix(fileName);
    for (PVirtualNode n = GetFirst(); n; n = GetNext(n))
        if (rtl::sameName(Item(n)->FileName, wanted)) return n;
    return {};
}

bool TScriptList::IsCompiledOnly(const QString& fileName) const {
    const TItem* item = Item(FindNode(fileName));
    return item && !item->IsGroup && item->Compiled;
}

// A missing or non-numeric part defaults to major 0 and minor 1. With the program at 0.8, "0.8"
// and "0.1" pass, "0.9" and "1.0" fail, "x" reads as 0.1 and passes, and parts after the second,
// as in "0.8.5", are ignored.
bool TScriptList::IsSupportedVersion(const QString& required) {
    const QList<QStringView> parts = QStringView(required).split(u'.');
    long long major = 0, minor = 1;
    if (!versionNumber(parts.value(0), major)) major = 0;
    if (parts.size() < 2 || !versionNumber(parts[1], minor)) minor = 1;
    // Computed once per run, from the product's version text.
    static const std::pair<long long, long long> program = programVersion();
    return major < program.first || (major == program.first && minor <= program.second);
}

bool TScriptList::IsSupportedVersion(PVirtualNode node) const {
    // A null node means the first selected node; a folder, or no node at all, gives false.
    const TItem* item = Item(node ? node : GetFirstSelected());
    return item && !item->IsGroup && IsSupportedVersion(item->Required);
}

QStringList TScriptList::HintValues(PVirtualNode node) const {
    const TItem* item = Item(node);
    if (!item) return {};
    // Required is shown as the product name, " v" and the version; any empty field shows
    // UndefinedValue instead.
    QStringList values{item->Description, item->Author, item->Version,
                       item->Required.isEmpty()
                           ? QString()
                           : codelib::ProductName + QStringLiteral(" v") + item->Required,
                       relativePath(item->FileName)};
    for (QString& v : values)
        if (v.isEmpty()) v = UndefinedValue;
    return values;
}

const codelib::TFIBitmap* TScriptList::HintLogo(PVirtualNode node) {
    const TItem* item = Item(node);
    if (!item) return nullptr;
    // The cache is used only for a node's own logo file loaded before; the resource fallback
    // leaves logoFile_ empty, so that picture is loaded again for each hint.
    if (logo_ && !item->Logo.isEmpty() && !logoFile_.isEmpty() &&
        rtl::sameName(item->Logo, logoFile_))
        return logo_.get();
    logo_.reset();
    logoBitmap_.reset();
    logoFile_.clear();
    auto picture = std::make_unique<codelib::TFIBitmap>();
    // Otherwise the NOLOGO picture is taken from the resource library beside the program.
    if (!item->Logo.isEmpty() && QFileInfo(item->Logo).isFile()) {
        // A logo that does not load leaves this hint without a picture.
        if (!picture->LoadFromFile(item->Logo)) return nullptr;
        logoFile_ = item->Logo;
    } else {
        try {
            picture = LoadResourcePNG(QStringLiteral("NOLOGO"),
                                      data_.AppPath() + codelib::ResourceLibName);
        } catch (const rtl::Exception&) {
            picture.reset(); // a library without the picture: no logo
        }
        if (!picture || picture->IsEmpty()) return nullptr;
    }
    const unsigned w = picture->Width(), h = picture->Height();
    if (w > kLogoMaxSize || h > kLogoMaxSize) {
        // Scales so that the larger side becomes 128: a 256 by 64 picture gets factor 2 and
        // becomes 128 by 32, and no side drops below 1.
        const double factor = std::max(double(w) / kLogoMaxSize, double(h) / kLogoMaxSize);
        const int nw = std::max(1, int(std::nearbyint(w / factor)));
        const int nh = std::max(1, int(std::nearbyint(h / factor)));
        if (!picture->Rescale(nw, nh, kFilterLanczos3)) return nullptr;
    }
    if (picture->Transparent()) {
        // ColorToRGB gives red in the low byte, then green, then blue; transparent pixels are
        // composited onto the hint's background colour.
        const std::int32_t bgr = vcl::ColorToRGB(vcl::clInfoBk);
        codelib::TRGBQuad bg;
        bg.rgbRed = std::uint8_t(bgr & 0xFF);
        bg.rgbGreen = std::uint8_t((bgr >> 8) & 0xFF);
        bg.rgbBlue = std::uint8_t((bgr >> 16) & 0xFF);
        picture->Composite(bg);
    }
    // logoBitmap_ is what paintHint draws; logo_ only supplies the size and the cache.
    logoBitmap_ = codelib::ToTBitmap(picture.get());
    if (!logoBitmap_) {
        logoFile_.clear();
        return nullptr;
    }
    logo_ = std::move(picture);
    return logo_.get();
}

// Returns the new index in scriptImages_, or -1 when the file fails to load, is empty, or cannot
// be scaled or converted to 16 by 16 pixels of 32 bits.
int TScriptList::addIcon(const QString& file) {
    // The picture layer refuses what it cannot read and what is too large.
    // Without the picture library the catalogue goes without icons instead
    // of keeping the program from starting.
    std::optional<codelib::TFIBitmap> loaded;
    try {
        loaded.emplace();
        if (!loaded->LoadFromFile(file) || loaded->IsEmpty()) return -1;
    } catch (const rtl::Exception&) {
        return -1;
    }
    codelib::TFIBitmap& picture = *loaded;
    if ((picture.Width() != 16 || picture.Height() != 16) &&
        !picture.Rescale(16, 16, kFilterLanczos3))
        return -1;
    if (!picture.ConvertTo32Bits()) return -1;
    const std::unique_ptr<vcl::TBitmap> bitmap = codelib::ToTBitmap(&picture);
    if (!bitmap) return -1;
    const QImage image = bitmap->toImage();
    if (image.isNull()) return -1;
    return scriptImages_->addImage(image.convertToFormat(QImage::Format_ARGB32));
}

} // namespace host
