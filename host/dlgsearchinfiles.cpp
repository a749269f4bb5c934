/*
 * Builds the search-in-files panel that fills a page of the code editor's bottom tab control, and
 * the editor-side functions that open such a page and act on its result. StartSearchInFiles makes
 * the page and the panel. While the user types, the panel keeps its start button current. On
 * Finish it stores the settings and posts WM_SEARCH_IN_FILES to the editor form.
 * SearchInFilesFinished resolves the two window handles through the global handle table. It then
 * either deletes the page or replaces the panel with a TSearchTree. Settings are read when the
 * panel is built and written only when a search is started.
 */
#include "host/dlgsearchinfiles.h"

#include "codelib/dialoghistory.h"
#include "codelib/fileroutines.h"
#include "codelib/settings.h"
#include "codelib/wstrings.h"
#include "host/dlgcodeeditor.h"
#include "host/dlgsearchreplace.h"
#include "host/scriptlogcontrol.h"
#include "host/searchthread.h"
#include "host/searchtree.h"
#include "platform/rtl/handles.h"
#include "platform/rtl/widestringlist.h"
#include "platform/vcl/action.h"
#include "platform/vcl/button.h"
#include "platform/vcl/checkbox.h"
#include "platform/vcl/combobox.h"
#include "platform/vcl/controlroutines.h"
#include "platform/vcl/controlstrings.h"
#include "platform/vcl/edit.h"
#include "platform/vcl/label.h"
#include "platform/vcl/pagecontrol.h"
#include "platform/win/messages.h"
#include "platform/win/specialfolders.h"

#include <QStringDecoder>

namespace host {

namespace {

using namespace vcl;

// kSection and kPath address the stored search settings; kBrowseSection and kBrowseStore are used
// only by browse, for the folder dialog's own stored value.
const QString kSection = QStringLiteral("Application");
const QString kPath = QStringLiteral("Settings\\Editor\\FindInFiles");
const QString kBrowseSection = QStringLiteral("Application\\Settings\\Editor\\FindInFiles");
const QString kBrowseStore = QStringLiteral("BrowseSearchPath");
constexpr int kHistoryLimit = 100;

// Turns a window handle from the posted message back into an object: null when the global handle
// table holds no window under it, or when that object is not a T. This is how stale or foreign
// handles are rejected.
template <class T> T* objectOf(std::uint32_t handle) {
    void* target = rtl::HandleTable::global().lookup(handle, rtl::HandleKind::Window);
    return target ? dynamic_cast<T*>(static_cast<rtl::TObject*>(target)) : nullptr;
}

} // namespace

TDlgSearchInFiles::TDlgSearchInFiles(TTabSheet* page) : TBasicForm(page), page_(page) {
    SetBorderStyle(TBorderStyle::bsNone);
    SetParent(page);
    SetAlign(TAlign::alClient);
    // The panel is at least 520 by 115 so that the coordinates below, all measured from
    // ClientWidth, leave room: at 520 wide, right is 510, the start and cancel buttons sit at x
    // 300 and 410, and the browse button at 485.
    SetBounds(0, 0, std::max(page->ClientWidth(), 520), std::max(page->ClientHeight(), 115));

    const int left = 10, field = 130;
    const int right = ClientWidth() - 10;
    const TAnchors stretch{TAnchorKind::akLeft, TAnchorKind::akTop, TAnchorKind::akRight};
    const TAnchors corner{TAnchorKind::akTop, TAnchorKind::akRight};
    // Labels sit 3 pixels below y in the left column and are field - left - 5 = 115 pixels wide.
    auto label = [&](int y, const QString& caption) {
        auto* l = new TLabel(this);
        l->SetParent(this);
        l->SetBounds(left, y + 3, field - left - 5, 17);
        l->SetCaption(caption);
    };
    auto check = [&](int x, int y, const QString& caption) {
        auto* c = new TCheckBox(this);
        c->SetParent(this);
        c->SetBounds(x, y, 160, 17);
        c->SetCaption(caption);
        return c;
    };
    auto button = [&](int x, int y, int w, const QString& caption) {
        auto* b = new TButton(this);
        b->SetParent(this);
        b->SetBounds(x, y, w, 25);
        b->SetCaption(caption);
        b->SetAnchors(corner);
        return b;
    };

    label(10, QStringLiteral("Текст для поиска"));
    cbSearchText_ = new TComboBox(this);
    cbSearchText_->SetName(QStringLiteral("cbSearchText"));
    cbSearchText_->SetParent(this);
    cbSearchText_->SetStyle(TComboBoxStyle::csDropDown);
    cbSearchText_->SetDropDownCount(20);
    cbSearchText_->SetBounds(field, 10, right - field, 21);
    cbSearchText_->SetAnchors(stretch);
    // Any edit of the text or the mask re-checks whether a search could start.
    cbSearchText_->SetOnChange(rtl::TNotifyEvent([this](rtl::TObject*) { UpdateStartButton(); }));

    label(40, QStringLiteral("Маска для поиска"));
    edSearchMask_ = new TEdit(this);
    edSearchMask_->SetName(QStringLiteral("edSearchMask"));
    edSearchMask_->SetParent(this);
    edSearchMask_->SetBounds(field, 40, right - field - 30, 21);
    edSearchMask_->SetAnchors(stretch);
    edSearchMask_->SetOnChange(rtl::TNotifyEvent([this](rtl::TObject*) { UpdateStartButton(); }));
    // 25 wide at right - 25, inside the 30 pixels the mask edit leaves free on its right.
    btnBrowse_ = button(right - 25, 38, 25, QStringLiteral("..."));
    btnBrowse_->SetOnClick(rtl::TNotifyEvent([this](rtl::TObject*) { browse(); }));

    // The check boxes stand in a column: side by side they ran under the
    // right-anchored buttons as soon as the editor was a little narrower.
    cbRecursive_ = check(field, 70, QStringLiteral("Рекурсивный поиск"));
    cbCase_ = check(field, 90, QStringLiteral("С учётом регистра"));
    // Stored and restored only: the search does not look at whole words.
    cbWholeWords_ = check(field, 110, QStringLiteral("Фраза целиком"));
    cbWholeWords_->SetVisible(false);

    btnStart_ = button(right - 210, 68, 100, QStringLiteral("Начать..."));
    btnStart_->SetDefault(true);
    btnStart_->SetOnClick(rtl::TNotifyEvent([this](rtl::TObject*) { Finish(1); }));
    btnCancel_ = button(right - 100, 68, 100, QStringLiteral("Отмена"));
    btnCancel_->SetCancel(true);
    btnCancel_->SetOnClick(rtl::TNotifyEvent([this](rtl::TObject*) { Finish(0); }));

    // Settings are read before the first UpdateStartButton, so the button's state reflects the
    // restored mask.
    loadSettings();
    UpdateStartButton();
    Show();
}

QString TDlgSearchInFiles::SearchText() const {
    return cbSearchText_->Text();
}
QString TDlgSearchInFiles::SearchMask() const {
    return edSearchMask_->Text();
}
bool TDlgSearchInFiles::RecursiveSearch() const {
    return cbRecursive_->Checked();
}
bool TDlgSearchInFiles::CaseSensitive() const {
    return cbCase_->Checked();
}
bool TDlgSearchInFiles::WholeWordsOnly() const {
    return cbWholeWords_->Checked();
}

void TDlgSearchInFiles::SetSearchText(const QString& text) {
    cbSearchText_->SetText(text);
    UpdateStartButton();
}

void TDlgSearchInFiles::UpdateStartButton() {
    // The folder that TSearchThread::MaskFolder takes from the mask; an empty folder, or one that
    // does not exist, keeps the button disabled even when text is entered.
    const QString folder = TSearchThread::MaskFolder(SearchMask());
    btnStart_->SetEnabled(!SearchText().isEmpty() && !folder.isEmpty() &&
                          codelib::DirectoryExists(folder));
}

QString TDlgSearchInFiles::EncodeHistory(const QStringList& lines) {
    // Joins with CR LF, encodes as UTF-8, then as Base64; Base64 output is ASCII, so fromLatin1
    // keeps it unchanged.
    return QString::fromLatin1(lines.join(QStringLiteral("\r\n")).toUtf8().toBase64());
}

QStringList TDlgSearchInFiles::DecodeHistory(const QString& value) {
    // Strict decoding: a character outside the Base64 alphabet gives no value instead of a partial
    // result.
    const auto decoded =
        QByteArray::fromBase64Encoding(value.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || value.size() != value.toLatin1().size()) return {};
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8(*decoded);
    // Invalid UTF-8 in the decoded bytes also yields an empty history, not text with replacement
    // characters.
    if (utf8.hasError()) return {};
    rtl::TWideStringList lines;
    // TWideStringList splits the text back into lines, undoing the CR LF join.
    lines.SetText(text);
    return lines.toStringList();
}

QStringList TDlgSearchInFiles::AddToHistory(QStringList lines, const QString& text) {
    // Example: with 100 entries, the insert gives 101 and removeAt(100) drops the oldest; an entry
    // already present stays where it was, so that text then appears twice.
    lines.insert(0, text);
    if (lines.size() > kHistoryLimit) lines.removeAt(kHistoryLimit);
    return lines;
}

void TDlgSearchInFiles::loadSettings() {
    codelib::SectionScope section(kSection);
    // The box's current text is kept across the replacement of its items and put back afterwards.
    const QString text = cbSearchText_->Text();
    cbSearchText_->Items()->setStringList(
        DecodeHistory(codelib::XMLReadStr(kPath, QStringLiteral("SearchText"), QString())));
    cbSearchText_->SetText(text);
    edSearchMask_->SetText(codelib::XMLReadStr(kPath, QStringLiteral("SearchMask"), QString()));
    // Defaults when nothing is stored: recursive on, case and whole words off.
    cbRecursive_->SetChecked(codelib::XMLReadBool(kPath, QStringLiteral("RecursiveSearch"), true));
    cbCase_->SetChecked(codelib::XMLReadBool(kPath, QStringLiteral("CaseSensitive"), false));
    cbWholeWords_->SetChecked(codelib::XMLReadBool(kPath, QStringLiteral("WholeWordsOnly"), false));
}

void TDlgSearchInFiles::saveSettings() {
    codelib::SectionScope section(kSection);
    // The searched text becomes the newest history entry in the box's list and in the stored
    // value, and the box keeps showing it.
    const QString text = cbSearchText_->Text();
    const QStringList history = AddToHistory(cbSearchText_->Items()->toStringList(), text);
    cbSearchText_->Items()->setStringList(history);
    cbSearchText_->SetText(text);
    codelib::XMLWriteStr(kPath, QStringLiteral("SearchText"), EncodeHistory(history));
    codelib::XMLWriteStr(kPath, QStringLiteral("SearchMask"), SearchMask());
    codelib::XMLWriteBool(kPath, QStringLiteral("RecursiveSearch"), RecursiveSearch());
    codelib::XMLWriteBool(kPath, QStringLiteral("CaseSensitive"), CaseSensitive());
    codelib::XMLWriteBool(kPath, QStringLiteral("WholeWordsOnly"), WholeWordsOnly());
}

void TDlgSearchInFiles::browse() {
    QString folder;
    {
        codelib::SectionScope section(kBrowseSection);
        if (!codelib::XMLSelectDirI(folder, kBrowseStore, win::CSIDL_DESKTOP, QString(), 0)) return;
    }
    // The mask becomes the chosen folder passed through AddSlash, followed by '*';
    // UpdateStartButton then re-checks that folder.
    edSearchMask_->SetText(codelib::AddSlash(folder) + u'*');
    UpdateStartButton();
}

void TDlgSearchInFiles::Finish(int tag) {
    // "Начать..." may be pressed through its default-button key while the
    // folder is gone: a search that cannot run is not started.
    if (tag == 1 && !btnStart_->Enabled()) return;
    // The tag is the result that SearchInFilesFinished reads: 1 builds the results tree, and any
    // other value removes the page.
    SetTag(tag);
    if (tag == 1) saveSettings();
    // The message is posted rather than handled here, so this click returns before the editor's
    // handler deletes the panel. With no parent form, nothing is sent and the panel stays.
    if (TCustomForm* editor = GetParentForm(page_))
        win::postMessage(editor->Handle(), WM_SEARCH_IN_FILES, Handle(), page_->Handle());
}

// --- the editor's side ------------------------------------------------------------

void StartSearchInFiles(TDlgCodeEditor& window, const QString& text) {
    TPageControl* panels = window.Panels();
    // When the bottom tab control is hidden, the editor's ActViewLog action is run before the page
    // is added.
    if (!panels->Visible()) window.Action(QStringLiteral("ActViewLog"))->Execute();
    auto* page = new TTabSheet(&window);
    page->SetPageControl(panels);
    page->SetCaption(QStringLiteral("Поиск в файлах"));
    panels->SetActivePage(page);
    auto* panel = new TDlgSearchInFiles(page);
    panel->SetSearchText(text);
    // Focus is set only when the box can take it.
    if (panel->SearchBox()->CanFocus()) panel->SearchBox()->SetFocus();
}

void SearchInFilesFinished(TDlgCodeEditor& window, std::uint32_t panelHandle,
                           std::uint32_t pageHandle) {
    auto* panel = objectOf<TDlgSearchInFiles>(panelHandle);
    auto* page = objectOf<TTabSheet>(pageHandle);
    // Every check must pass: both handles resolve, the panel was made for this page, and the page
    // still belongs to this window's tab control. Otherwise the message is ignored.
    if (!panel || !page || panel->Page() != page || page->PageControl() != window.Panels()) return;
    page->SetCaption(QStringLiteral("Поиск \"") + panel->SearchText() + u'"');
    if (panel->Tag() != 1) {
        delete page;
        return;
    }
    // The tree takes the panel's values before the panel is deleted; only after that is the tree
    // parented to fill the page.
    auto* tree = new TSearchTree(page, panel->SearchText(), panel->SearchMask(),
                                 panel->RecursiveSearch(), panel->CaseSensitive());
    // Result entries use the same OpenInEditor handler as the log control.
    tree->OpenInEditor = window.Log()->OpenInEditor;
    delete panel;
    tree->SetParent(page);
    tree->SetAlign(TAlign::alClient);
}

void InstallSearchDialogs() {
    InstallSearchReplaceDialog();
    // Registered through the editor's hook, so the editor reaches StartSearchInFiles without
    // depending on this panel.
    TDlgCodeEditor::SearchInFilesHook() = &StartSearchInFiles;
}

} // namespace host
