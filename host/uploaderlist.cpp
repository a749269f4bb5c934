/*
 * A virtual tree that lists the upload manager's plugins. Plugins are grouped under folder nodes
 * that mirror each plugin file's subfolder below the manager's upload folder. Each node record is
 * either a group with a caption or a row holding a plugin index, and every text, icon and sort
 * call reads the plugin's info from the manager by that index. RefreshList rebuilds the tree;
 * LoadState then restores expanded groups, the top item and the checks or selection by matching
 * keys (relative paths with backslashes) against the nodes present, so it has an effect only after
 * a rebuild. FillUploaderInfo fills an HTML info template.
 */
#include "host/uploaderlist.h"

#include "codelib/settings.h"
#include "codelib/wstrings.h"
#include "platform/rtl/codepage.h"
#include "platform/rtl/textcase.h"
#include "platform/vcl/cursors.h"
#include "platform/vcl/imagelist.h"
#include "platform/vcl/screen.h"
#include "platform/vtree/vtheader.h"
#include "platform/vtree/vtroutines.h"

#include <QStringDecoder>
#include <algorithm>
#include <limits>

namespace host {

using namespace vtree;

namespace {

const QString kYes = QStringLiteral("Да");
const QString kNo = QStringLiteral("Нет");

// Keys compare without a trailing "\" and without regard to case.
QString keyForm(QString key) {
    // Every trailing backslash is chopped, so "Web\Img\\" and "web\img" both become "WEB\IMG". A
    // key of only backslashes becomes empty, which FindNodeByKey treats as no match.
    while (key.endsWith(u'\\'))
        key.chop(1);
    return rtl::upperCase(key);
}

// Case is ignored by upper-casing both sides; used for folder prefixes and group captions.
bool sameText(const QString& a, const QString& b) {
    return rtl::upperCase(a) == rtl::upperCase(b);
}

// The platform's hourglass for the duration of a rebuild.
class HourGlass {
public:
    // With no screen object it saves the default cursor and changes nothing. The destructor
    // restores the saved cursor on every exit from the scope.
    HourGlass() : saved_(vcl::Screen ? vcl::Screen->Cursor() : vcl::TCursor(vcl::crDefault)) {
        if (vcl::Screen) vcl::Screen->SetCursor(vcl::crHourGlass);
    }
    ~HourGlass() {
        if (vcl::Screen) vcl::Screen->SetCursor(saved_);
    }

private:
    vcl::TCursor saved_;
};

} // namespace

QString UploaderLimitsText(const TPluginInfo& info) {
    const auto size = [](std::int64_t bytes) {
        return rtl::fromAnsi(codelib::FormatFileSize(bytes, false));
    };
    // A plugin that supports images and has both limits gives, for example, "800x600 пикселей, "
    // plus its formatted size. Otherwise a MaxSize of 0 or the int64 maximum counts as no limit.
    if (info.SupportImages && info.MaxWidth != 0 && info.MaxHeight != 0)
        return QString::number(info.MaxWidth) + u'x' + QString::number(info.MaxHeight) +
               QStringLiteral(" пикселей, ") + size(info.MaxSize);
    if (info.MaxSize == 0 || info.MaxSize == std::numeric_limits<std::int64_t>::max()) return kNo;
    return size(info.MaxSize);
}

QString FillUploaderInfo(const QString& templ, const TPluginInfo& info) {
    const std::pair<QString, QString> values[] = {
        {QStringLiteral("$name"), info.Name},
        {QStringLiteral("$url"), info.URL},
        {QStringLiteral("$limits"), UploaderLimitsText(info)},
        {QStringLiteral("$copyright"), info.Copyright},
        {QStringLiteral("$info"), info.Info},
        {QStringLiteral("$author"), info.Author},
        {QStringLiteral("$version"), info.Version},
        {QStringLiteral("$proxy"), info.SupportProxy ? kYes : kNo},
    };
    QString out;
    out.reserve(templ.size() + 256);
    // The template is scanned once. At each '$' the placeholders are tried in table order and the
    // first prefix match is replaced by its HTML-escaped value. Inserted values are never
    // rescanned, so a value containing "$url" stays literal, and an unmatched '$' is copied as is.
    for (qsizetype i = 0; i < templ.size();) {
        if (templ[i] == u'$') {
            bool replaced = false;
            for (const auto& [name, value] : values)
                if (QStringView(templ).mid(i).startsWith(name)) {
                    out += value.toHtmlEscaped();
                    i += name.size();
                    replaced = true;
                    break;
                }
            if (replaced) continue;
        }
        out += templ[i++];
    }
    return out;
}

TUploaderList::TUploaderList(rtl::TComponent* owner, const TUploadManager* manager,
                             vcl::TCustomImageList* programImages)
    : TVirtualStringTree(owner), manager_(manager ? manager : UploadManager()),
      programImages_(programImages), images_(std::make_unique<vcl::TImageList>(16, 16)) {
    // The record type must be set before AddChild or GetNodeData are used in RefreshList.
    SetNodeDataType<TUploaderNode>();
    SetDefaultNodeHeight(20);
    SetIndent(20);
    SetHintMode(THintMode::hmHint);
    SetShowHint(true);

    TVTHeader* h = Header();
    const struct {
        const char* caption;
        const char* hint;
        int width;
    } columns[] = {
        {"Название", "Название плагина", 200},
        {"URL", "URL ресурса, на который заливает плагин", 200},
        {"Прокси", "Поддержка прокси", 50},
        {"Расширения", "Расширения файлов, поддерживаемые сервисом", 200},
        {"Плагин", "Имя плагина", 400},
    };
    // The five columns are in the order DoGetText's cases 0 to 4 expect.
    for (const auto& c : columns) {
        TVirtualTreeColumn* col = h->AddColumn();
        col->SetText(QString::fromUtf8(c.caption));
        col->SetHint(QString::fromUtf8(c.hint));
        col->SetWidth(c.width);
        TVTColumnOptions o = col->Options();
        o.include(TVTColumnOption::coResizable).include(TVTColumnOption::coDraggable);
        col->SetOptions(o);
    }
    h->FitColumnsToText();
    TVTHeaderOptions ho = h->Options();
    ho.include(TVTHeaderOption::hoVisible)
        .include(TVTHeaderOption::hoColumnResize)
        .include(TVTHeaderOption::hoDrag)
        .include(TVTHeaderOption::hoShowHint);
    h->SetOptions(ho);
    h->SetColumnsMenu(true);

    SetAutoOptions(
        TVTAutoOptions{TVTAutoOption::toAutoDropExpand, TVTAutoOption::toAutoScrollOnExpand,
                       TVTAutoOption::toAutoSpanColumns, TVTAutoOption::toAutoTristateTracking,
                       TVTAutoOption::toAutoDeleteMovedNodes});
    SetMiscOptions(TVTMiscOptions{TVTMiscOption::toCheckSupport,
                                  TVTMiscOption::toFullRepaintOnResize, TVTMiscOption::toInitOnSave,
                                  TVTMiscOption::toToggleOnDblClick,
                                  TVTMiscOption::toWheelPanning});
    SetPaintOptions(
        TVTPaintOptions{TVTPaintOption::toHideFocusRect, TVTPaintOption::toShowButtons,
                        TVTPaintOption::toShowHorzGridLines, TVTPaintOption::toShowRoot,
                        TVTPaintOption::toShowTreeLines, TVTPaintOption::toShowVertGridLines,
                        TVTPaintOption::toThemeAware, TVTPaintOption::toUseBlendedImages,
                        TVTPaintOption::toFullVertGridLines});
    SetSelectionOptions(TVTSelectionOptions{TVTSelectionOption::toMiddleClickSelect,
                                            TVTSelectionOption::toRightClickSelect});
    SetStringOptions(
        TVTStringOptions{TVTStringOption::toSaveCaptions, TVTStringOption::toAutoAcceptEditChange});
    // Runs last, once manager_ and programImages_ are set.
    buildImages();
}

TUploaderList::~TUploaderList() = default;

void TUploaderList::buildImages() {
    images_->Clear();
    if (programImages_) images_->AddImages(programImages_);
    // Plugin icons follow the program images, so with 3 program images a plugin's icon 2 becomes
    // list index 5 in PictureIndex.
    pluginImageOffset_ = images_->Count();
    if (manager_ && manager_->ImageList()) images_->AddImages(manager_->ImageList());
    SetImages(images_.get());
}

void TUploaderList::RefreshList() {
    HourGlass wait;
    // The update brackets the clear, the sort, the filter and the pruning, and the hourglass lasts
    // until the method returns.
    BeginUpdate();
    Clear();
    const QString root = manager_->UploadFolder();
    for (int i = 0; i < manager_->PluginCount(); ++i) {
        const TPluginInfo info = manager_->GetPluginInfo(i);
        // The folder keeps its trailing '/'. A name without '/' gives lastIndexOf -1 and so an
        // empty folder, which places the plugin at top level.
        QString folder = info.FileName.left(info.FileName.lastIndexOf(u'/') + 1);
        PVirtualNode parent{};
        // Only folders strictly below the upload folder get groups. For root "C:/App/Upload/" and
        // file "C:/App/Upload/Images/Free/x.dll" the names are "Images" and "Free", and the row
        // lands under Images > Free. Plugins in the root itself or outside it stay at top level.
        if (!sameText(folder, root) && folder.size() > root.size() &&
            sameText(folder.left(root.size()), root)) {
            const QStringList names = folder.mid(root.size()).split(u'/', Qt::SkipEmptyParts);
            for (const QString& name : names) {
                PVirtualNode found{};
                // An existing sibling group with the same caption, ignoring case, is reused, so
                // plugins of one folder share its group.
                for (PVirtualNode c = GetFirstChild(parent); c; c = GetNextSibling(c)) {
                    const TUploaderNode* r = Record(c);
                    if (r->IsGroup && sameText(r->Caption, name)) {
                        found = c;
                        break;
                    }
                }
                if (!found) {
                    found = AddChild(parent);
                    TUploaderNode* r = GetNodeData<TUploaderNode>(found);
                    r->IsGroup = true;
                    r->Caption = name;
                }
                parent = found;
            }
        }
        PVirtualNode row = AddChild(parent);
        GetNodeData<TUploaderNode>(row)->PluginIndex = i;
    }
    // Sorting uses CompareNodes, so groups come before plugin rows at every level.
    SortTree(0, true);
    if (OnFilterPlugin) {
        // Rows are collected first and deleted afterwards, since deleting during the GetNext walk
        // would free the node the walk continues from. A callback result of true drops the row.
        std::vector<PVirtualNode> drop;
        for (PVirtualNode n = GetFirst(); n; n = GetNext(n)) {
            const TUploaderNode* r = Record(n);
            if (!r->IsGroup &&
                OnFilterPlugin(this, r->PluginIndex, manager_->GetPluginInfo(r->PluginIndex)))
                drop.push_back(n);
        }
        for (PVirtualNode n : drop)
            DeleteNode(n);
    }
    // Last to first, so that a group emptied by the removal of the groups
    // below it goes too.
    for (PVirtualNode n = GetLast(); n;) {
        // Taken before the deletion, because n is freed by DeleteNode.
        PVirtualNode previous = GetPrevious(n);
        if (Record(n)->IsGroup && ChildCount(n) == 0) DeleteNode(n);
        n = previous;
    }
    // Check types must be reapplied here because every node is new after Clear.
    applyCheckBoxes();
    EndUpdate();
}

void TUploaderList::applyCheckBoxes() {
    // Only plugin rows get a check box; groups never do.
    for (PVirtualNode n = GetFirst(); n; n = GetNext(n))
        if (!Record(n)->IsGroup)
            SetCheckType(n, checkBoxes_ ? TCheckType::ctCheckBox : TCheckType::ctNone);
}

void TUploaderList::SetCheckBoxes(bool value) {
    checkBoxes_ = value;
    // Turning check boxes off also removes toAlwaysHideSelection from the paint options, while
    // turning them on leaves the paint options as they are.
    if (!value) {
        TVTPaintOptions o = PaintOptions();
        SetPaintOptions(o.exclude(TVTPaintOption::toAlwaysHideSelection));
    }
    applyCheckBoxes();
}

std::vector<int> TUploaderList::CheckedPlugins() const {
    std::vector<int> out;
    // Empty when check boxes are off. Otherwise the indexes come in sorted tree order, not in
    // index order.
    if (!checkBoxes_) return out;
    for (PVirtualNode n = GetFirst(); n; n = GetNext(n)) {
        const TUploaderNode* r = Record(n);
        if (!r->IsGroup && Checked(n)) out.push_back(r->PluginIndex);
    }
    return out;
}

void TUploaderList::SetCheckedPlugins(const std::vector<int>& indexes) {
    if (!checkBoxes_) return;
    // All checks are cleared first, so the list replaces the checks rather than adding to them.
    // Indexes that have no row are ignored.
    UncheckAllNodes(this);
    for (PVirtualNode n = GetFirst(); n; n = GetNext(n)) {
        const TUploaderNode* r = Record(n);
        if (!r->IsGroup && CheckType(n) != TCheckType::ctNone &&
            std::find(indexes.begin(), indexes.end(), r->PluginIndex) != indexes.end())
            SetCheckState(n, TCheckState::csCheckedNormal);
    }
}

int TUploaderList::UploadPluginIndex() const {
    PVirtualNode n = GetFirstSelected();
    // Gives -1 when nothing is selected or when the first selected node is a group.
    if (!n) return -1;
    const TUploaderNode* r = Record(n);
    return r->IsGroup ? -1 : r->PluginIndex;
}

void TUploaderList::SetUploadPluginIndex(int index) {
    // Selects the first row with that index. If no row has it, the current selection stays.
    for (PVirtualNode n = GetFirst(); n; n = GetNext(n)) {
        const TUploaderNode* r = Record(n);
        if (!r->IsGroup && r->PluginIndex == index) {
            SelectNode(this, n, true, true);
            return;
        }
    }
}

QString TUploaderList::NodeKey(PVirtualNode node) const {
    if (!node) return {};
    const TUploaderNode* r = Record(node);
    // A plugin's key is its file path relative to the upload folder with backslashes, for example
    // "Images\Free\x.dll". A file outside the upload folder keeps its full path.
    if (!r->IsGroup) {
        QString file = manager_->GetPluginInfo(r->PluginIndex).FileName;
        const QString root = manager_->UploadFolder();
        if (file.size() >= root.size() && sameText(file.left(root.size()), root))
            file = file.mid(root.size());
        return file.replace(u'/', u'\\');
    }
    QString key;
    // A group's key joins the captions from the top down, each followed by a backslash, for
    // example "Images\Free\". The trailing backslash sets a group apart from a file, and keyForm
    // drops it when keys are compared.
    for (PVirtualNode n = node; n; n = NodeParent(n))
        key.prepend(Record(n)->Caption + u'\\');
    return key;
}

PVirtualNode TUploaderList::FindNodeByKey(const QString& key) const {
    const QString wanted = keyForm(key);
    if (wanted.isEmpty()) return {};
    // A linear scan that builds every node's key; the first match in tree order wins.
    for (PVirtualNode n = GetFirst(); n; n = GetNext(n))
        if (keyForm(NodeKey(n)) == wanted) return n;
    return {};
}

void TUploaderList::SaveState(const QString& XMLPath) {
    QString expanded;
    // Only expanded groups are saved, each key without its trailing backslash, one per CRLF line,
    // as Base64 of UTF-8.
    for (PVirtualNode n = GetFirst(); n; n = GetNext(n))
        if (Record(n)->IsGroup && Expanded(n)) {
            QString key = NodeKey(n);
            key.chop(1);
            expanded += key + QStringLiteral("\r\n");
        }
    codelib::XMLWriteStr(XMLPath, QStringLiteral("Expanded"),
                         QString::fromLatin1(expanded.toUtf8().toBase64()));
    codelib::XMLWriteStr(XMLPath, QStringLiteral("TopItem"), NodeKey(TopNode()));
    QString selected;
    // In check mode the keys of checked rows are joined by '|'. Otherwise the first selected
    // node's key is saved, which may be a group's key, or an empty string when nothing is
    // selected.
    if (checkBoxes_) {
        QStringList keys;
        for (PVirtualNode n = GetFirst(); n; n = GetNext(n))
            if (!Record(n)->IsGroup && Checked(n)) keys << NodeKey(n);
        selected = keys.join(u'|');
    } else {
        selected = NodeKey(GetFirstSelected());
    }
    codelib::XMLWriteStr(XMLPath, QStringLiteral("Selected"), selected);
}

void TUploaderList::LoadState(const QString& XMLPath) {
    BeginUpdate();
    // Saved text that is not Base64 of UTF-8 expands nothing.
    QStringList lines;
    const QByteArray base64 =
        codelib::XMLReadStr(XMLPath, QStringLiteral("Expanded"), QString()).toLatin1();
    const auto decoded =
        QByteArray::fromBase64Encoding(base64, QByteArray::AbortOnBase64DecodingErrors);
    if (decoded) {
        QStringDecoder utf8(QStringDecoder::Utf8);
        const QString text = utf8.decode(*decoded);
        if (!utf8.hasError())
            for (const QString& line : text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
                lines << keyForm(line);
    }
    for (PVirtualNode n = GetFirst(); n; n = GetNext(n))
        if (Record(n)->IsGroup) SetExpanded(n, lines.contains(keyForm(NodeKey(n))));
    if (PVirtualNode top =
            FindNodeByKey(codelib::XMLReadStr(XMLPath, QStringLiteral("TopItem"), QString())))
        SetTopNode(top);
    const QString selected = codelib::XMLReadStr(XMLPath, QStringLiteral("Selected"), QString());
    EndUpdate();
    if (checkBoxes_) {
        // Saved keys are only added as checks, so rows checked before the load stay checked, and
        // keys of groups are skipped because groups have no check box.
        for (const QString& key : selected.split(u'|', Qt::SkipEmptyParts))
            if (PVirtualNode n = FindNodeByKey(key))
                if (CheckType(n) != TCheckType::ctNone)
                    SetCheckState(n, TCheckState::csCheckedNormal);
    } else if (PVirtualNode n = FindNodeByKey(selected.section(u'|', 0, 0))) {
        SelectNode(this, n, false, true);
    }
}

void TUploaderList::DoGetText(PVirtualNode node, TColumnIndex column, TVSTTextType type,
                              QString& text) {
    (void)type;
    const TUploaderNode* r = Record(node);
    if (!r) return;
    if (r->IsGroup) {
        // Groups show their caption only in column 0 or when there are no columns.
        text = column <= 0 ? r->Caption : QString();
        return;
    }
    const TPluginInfo info = manager_->GetPluginInfo(r->PluginIndex);
    switch (column) {
    case 0:
    case NoColumn:
        text = info.Name;
        break;
    case 1:
        text = info.URL;
        break;
    case 2:
        text = info.SupportProxy ? kYes : kNo;
        break;
    case 3:
        text = info.Exts;
        break;
    case 4:
        text = info.FileName;
        break;
    default:
        text.clear();
        break;
    }
    // Every plugin cell gets at least one blank, including cells of unknown columns.
    if (text.isEmpty()) text = QStringLiteral(" ");
}

int TUploaderList::PictureIndex(PVirtualNode node) const {
    const TUploaderNode* r = Record(node);
    if (!r) return -1;
    // Program images 0 and 1 are the closed and open group icons. A plugin without an icon uses
    // program image 2; otherwise, with an offset of 3, icon 4 gives 7.
    if (r->IsGroup) return Expanded(node) ? 1 : 0;
    const int icon = manager_->GetPluginInfo(r->PluginIndex).ImageIndex;
    return icon >= 0 ? pluginImageOffset_ + icon : 2;
}

void TUploaderList::DoGetImageIndex(PVirtualNode node, TVTImageKind kind, TColumnIndex column,
                                    bool& ghosted, int& index) {
    (void)ghosted;
    // Other image kinds and columns leave index as the caller passed it.
    if ((kind == TVTImageKind::ikNormal || kind == TVTImageKind::ikSelected) && column <= 0)
        index = PictureIndex(node);
}

int TUploaderList::CompareNodes(PVirtualNode a, PVirtualNode b, TColumnIndex column) {
    (void)column;
    const TUploaderNode* ra = Record(a);
    const TUploaderNode* rb = Record(b);
    // Groups sort before plugin rows whatever their names, and the column is ignored.
    if (ra->IsGroup != rb->IsGroup) return ra->IsGroup ? -1 : 1;
    const QString ta = ra->IsGroup ? ra->Caption : manager_->GetPluginInfo(ra->PluginIndex).Name;
    const QString tb = rb->IsGroup ? rb->Caption : manager_->GetPluginInfo(rb->PluginIndex).Name;
    return rtl::compareText(ta, tb);
}

void TUploaderList::DoChange(PVirtualNode node) {
    TVirtualStringTree::DoChange(node);
    // The base handling always runs first. The callback then fires only for a valid plugin row,
    // not for a group or a null node.
    if (!OnChangePlugin || !node || !IsValidNode(node)) return;
    const TUploaderNode* r = Record(node);
    if (!r->IsGroup) OnChangePlugin(this, manager_->GetPluginInfo(r->PluginIndex));
}

bool TUploaderList::toggleOnClick(const THitInfo& hit) {
    // In check mode a click anywhere on a plugin row except its check box toggles the row, while a
    // click on the box itself is left to the base class. Any state other than checked, such as
    // mixed, becomes checked.
    if (!checkBoxes_ || !hit.HitNode || hit.HitPositions.has(THitPosition::hiOnItemCheckbox))
        return false;
    const TUploaderNode* r = Record(hit.HitNode);
    if (r->IsGroup || CheckType(hit.HitNode) == TCheckType::ctNone) return false;
    SetCheckState(hit.HitNode, CheckState(hit.HitNode) == TCheckState::csCheckedNormal
                                   ? TCheckState::csUncheckedNormal
                                   : TCheckState::csCheckedNormal);
    return true;
}

void TUploaderList::HandleNodeClick(const THitInfo& hit) {
    // A click that toggled a row skips the base handler; double clicks below take the same path.
    if (!toggleOnClick(hit)) TVirtualStringTree::HandleNodeClick(hit);
}

void TUploaderList::HandleNodeDblClick(const THitInfo& hit) {
    if (!toggleOnClick(hit)) TVirtualStringTree::HandleNodeDblClick(hit);
}

} // namespace host
