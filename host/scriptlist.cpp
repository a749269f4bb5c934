#include "host/scriptlist.h"

#include "codelib/fibitmap.h"
#include "codelib/product.h"
#include "host/data.h"
#include "host/scriptinfo.h"
#include "host/scriptlog.h"
#include "platform/rtl/textcase.h"
#include "platform/vcl/cursors.h"
#include "platform/vcl/customimagelist.h"
#include "platform/vcl/screen.h"
#include "platform/vtree/vtroutines.h"
#include "platform/win/findfiles.h"
#include "platform/win/paths.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <sys/stat.h>
#include <utility>
#include <vector>

namespace host {

using vtree::PVirtualNode;

const QString TScriptList::EmptyText =
    QStringLiteral("К сожалению, программе не удалось обнаружить ни одного сценария\r\n\r\n"
                   "Для практического использования Kestrune необходимо доустановить "
                   "интересующие Вас сценарии");
const QString TScriptList::UndefinedValue = QStringLiteral("<не определено>");
const QString TScriptList::ForumLinkText = QStringLiteral("Форум");
const QString TScriptList::HelpLinkText = QStringLiteral("Справка");
const QStringList TScriptList::HintLabels = {
    QStringLiteral("Описание:"), QStringLiteral("Автор:"), QStringLiteral("Версия:"),
    QStringLiteral("Требования:"), QStringLiteral("Сценарий:")};

namespace {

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
    if (i < part.size() && (part[i] == u'-' || part[i] == u'+')) negative = part[i++] == u'-';
    if (i == part.size()) return false;
    long long v = 0;
    for (; i < part.size(); ++i) {
        const char16_t c = part[i].unicode();
        if (c < u'0' || c > u'9') return false;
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
    versionNumber(parts.value(0), major);
    versionNumber(parts.value(1), minor);
    return {major, minor};
}

} // namespace

struct TScriptList::Scan {
    QHash<QString, PVirtualNode> ids; // the script nodes listed so far, by idKey
    std::vector<FolderId> folders;    // the folders being scanned, outermost first
};

TScriptList::TScriptList(rtl::TComponent* owner, TData& data)
    : vtree::TVirtualDrawTree(owner), data_(data), catalogPath_(data.CatalogPath()),
      scriptImages_(std::make_unique<vcl::TCustomImageList>(16, 16)) {
    SetNodeDataType<TItem>();
    applyTreeSettings();
    installHandlers();
    data_.IsShippedCompiled = [this](const QString& fileName) { return IsCompiledOnly(fileName); };
    LoadList();
}

TScriptList::~TScriptList() {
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
    SetImages(&data_.Images());
}

void TScriptList::installHandlers() {}

int TScriptList::NodeWidth(PVirtualNode node, vtree::TColumnIndex column) {
    return vtree::TVirtualDrawTree::NodeWidth(node, column);
}

// --- scanning -------------------------------------------------------------------------------

void TScriptList::LoadList() {
    BeginUpdate();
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
        const TItem* item = Item(n);
        if (!item->IsGroup) scan.ids.insert(idKey(item->ID), n);
    }
    FolderId root;
    if (folderIdOf(catalogPath_, root)) scan.folders.push_back(root);
    scanFolder(scan, catalogPath_, {});
}

bool TScriptList::scanFolder(Scan& scan, const QString& folder, PVirtualNode parent) {
    std::vector<win::FindEntry> entries;
    if (!win::findFiles(folder + u'*', entries)) return false;
    bool holdsScript = false;
    for (const win::FindEntry& e : entries) {
        const QString path = folder + e.name;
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
            if (std::find(scan.folders.begin(), scan.folders.end(), id) != scan.folders.end()) {
                if (data_.MainLog)
                    data_.MainLog->AddMessage(
                        TMessageType::mtError,
                        QStringLiteral("Папка \"%1\" ведёт по ссылке в саму себя и пропущена")
                            .arg(relativePath(path)));
                continue;
            }
            const PVirtualNode node = addNode(scan, path, parent);
            scan.folders.push_back(id);
            // A refused folder's contents go where the folder would have been.
            const bool found = scanFolder(scan, path + u'/', node ? node : parent);
            scan.folders.pop_back();
            if (!node) continue;
            if (found) {
                bool anyVisible = false;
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
        if (!e.name.endsWith(QStringLiteral(".kss"), Qt::CaseInsensitive)) continue;
        holdsScript = true;
        addNode(scan, path, parent);
    }
    return holdsScript;
}

PVirtualNode TScriptList::addNode(Scan& scan, const QString& path, PVirtualNode parent) {
    const bool isFolder = QFileInfo(path).isDir();
    auto refuse = [this](const QString& text) {
        ++skipped_;
        if (data_.MainLog) data_.MainLog->AddMessage(TMessageType::mtError, text);
    };
    if (!isFolder) {
        // Only regular, readable files are read: a pipe would block the scan.
        const QFileInfo info(path);
        if (!info.isFile()) {
            refuse(QStringLiteral("Сценарий \"%1\" не является обычным файлом и не будет "
                                  "включён в список")
                       .arg(relativePath(path)));
            return {};
        }
        QFile probe(path);
        if (!probe.open(QIODevice::ReadOnly)) {
            refuse(QStringLiteral("Сценарий \"%1\" не удалось прочитать (%2) и он не будет "
                                  "включён в список")
                       .arg(relativePath(path), probe.errorString()));
            return {};
        }
    }
    TScriptInfo info;
    info.LoadFromFile(path);
    if (!isFolder && info.ID.isEmpty()) {
        refuse(QStringLiteral("Сценарий \"%1\" не содержит идентификатора  и не будет включён в "
                              "список")
                   .arg(relativePath(path)));
        return {};
    }
    if (!info.ID.isEmpty()) {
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
    item->ImageIndex = -1;
    item->ID = info.ID;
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
    if (!info.Visible) {
        SetIsVisible(node, false);
        if (!info.IsFolder) ++hidden_;
    }
    return node;
}

QString TScriptList::relativePath(const QString& path) const {
    const QString root = win::excludeDelimiter(catalogPath_);
    return path.startsWith(root) ? path.mid(root.size()) : path;
}

// --- lookups ----------------------------------------------------------------------------------

const TItem* TScriptList::Item(PVirtualNode node) const {
    return node ? GetNodeData<TItem>(node) : nullptr;
}

void TScriptList::Refresh() {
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

QString TScriptList::GetSelectedScript() const {
    const TItem* item = Item(GetFirstSelected());
    return item && !item->IsGroup ? item->FileName : QString();
}

QString TScriptList::GetSelectedPath() const {
    const TItem* item = Item(GetFirstSelected());
    return item ? item->FileName : QString();
}

bool TScriptList::SelectScript(const QString& fileName) {
    const QString wanted = win::toPosix(fileName);
    for (PVirtualNode n = GetFirst(); n; n = GetNext(n)) {
        const TItem* item = Item(n);
        if (item->IsGroup || !rtl::sameName(item->FileName, wanted)) continue;
        vtree::SelectNode(this, n, true, true);
        return true;
    }
    return false;
}

QString TScriptList::GetFileByID(const QString& id) const {
    const QString key = idKey(id);
    for (PVirtualNode n = GetFirst(); n; n = GetNext(n)) {
        const TItem* item = Item(n);
        if (!item->IsGroup && idKey(item->ID) == key) return item->FileName;
    }
    return {};
}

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

bool TScriptList::IsSupportedVersion(const QString& required) {
    const QList<QStringView> parts = QStringView(required).split(u'.');
    long long major = 0, minor = 1;
    if (!versionNumber(parts.value(0), major)) major = 0;
    if (parts.size() < 2 || !versionNumber(parts[1], minor)) minor = 1;
    static const std::pair<long long, long long> program = programVersion();
    return major < program.first || (major == program.first && minor <= program.second);
}

bool TScriptList::IsSupportedVersion(PVirtualNode node) const {
    const TItem* item = Item(node ? node : GetFirstSelected());
    return item && !item->IsGroup && IsSupportedVersion(item->Required);
}

QStringList TScriptList::HintValues(PVirtualNode node) const {
    const TItem* item = Item(node);
    if (!item) return {};
    QStringList values{item->Description, item->Author, item->Version,
                       item->Required.isEmpty()
                           ? QString()
                           : codelib::ProductName + QStringLiteral(" v") + item->Required,
                       relativePath(item->FileName)};
    for (QString& v : values)
        if (v.isEmpty()) v = UndefinedValue;
    return values;
}

const codelib::TFIBitmap* TScriptList::HintLogo(PVirtualNode) {
    throw std::logic_error("TScriptList::HintLogo is not built yet");
}

} // namespace host
