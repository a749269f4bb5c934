/*
 * Implements the message list, where each node's data is one TLogLine record. The tree fetches
 * each row's text and picture through OnGetText and OnGetImageIndex, which read that record back
 * through Line. User lines arrive through AddMessage and compiler lines through
 * AddCompilerMessages; both go through append, which adds a top-level node and moves the record
 * into it. CollectLines formats the top-level lines for CopySelected and SaveToFile. The copy
 * entry of the pop-up menu is re-enabled or disabled on each pop-up and each selection change.
 */
#include "host/scriptlogcontrol.h"

#include "codelib/dialoghistory.h"
#include "codelib/fileroutines.h"
#include "codelib/pathnames.h"
#include "codelib/settings.h"
#include "host/data.h"
#include "host/psscriptex.h"
#include "host/resourcelibrary.h"
#include "host/textscriptlog.h"
#include "platform/rtl/codepage.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/scopeguard.h"
#include "platform/rtl/textfile.h"
#include "platform/vcl/customimagelist.h"
#include "platform/vcl/menuitem.h"
#include "platform/vcl/popupmenu.h"
#include "platform/vcl/shortcuts.h"
#include "platform/win/clipboardservice.h"

namespace host {

using vtree::PVirtualNode;
using vtree::TBaseVirtualTree;

namespace {

// Pictures of the program's image list.
constexpr int kImageError = 6;
constexpr int kImageInfo = 5;
constexpr int kImageWarning = 7;

// Wraps a callable in the event type's nested Function so that a lambda can be assigned to one of
// the tree's event fields; E must declare Function.
template <class E, class F> E event(F f) {
    return E(typename E::Function(std::move(f)));
}

} // namespace

TScriptLog::TScriptLog(rtl::TComponent* owner, vcl::TCustomImageList* images)
    : vtree::TVirtualStringTree(owner) {
    // append and Line treat each node's data as a TLogLine, so the data type is set here, before
    // any line is added.
    SetNodeDataType<TLogLine>();
    // Without a caller's list, the log keeps its own list in ownImages_ for as long as it lives;
    // the kImage indexes are positions in that strip either way.
    if (!images) {
        ownImages_ = LoadResourceImageList(QStringLiteral("MAIN"), 16);
        images = ownImages_.get();
    }
    SetImages(images);
    SetAutoOptions(
        {vtree::TVTAutoOption::toAutoScroll, vtree::TVTAutoOption::toDisableAutoscrollOnFocus});
    SetMiscOptions({vtree::TVTMiscOption::toReportMode, vtree::TVTMiscOption::toWheelPanning});
    SetPaintOptions({vtree::TVTPaintOption::toHideFocusRect, vtree::TVTPaintOption::toThemeAware});
    // A line wider than the log shows whole as the row's hint.
    SetShowHint(true);
    SetHintMode(vtree::THintMode::hmTooltip);
    SetSelectionOptions({vtree::TVTSelectionOption::toFullRowSelect,
                         vtree::TVTSelectionOption::toLevelSelectConstraint,
                         vtree::TVTSelectionOption::toMiddleClickSelect,
                         vtree::TVTSelectionOption::toMultiSelect,
                         vtree::TVTSelectionOption::toRightClickSelect});

    OnGetText =
        event<vtree::TVSTGetTextEvent>([](TBaseVirtualTree* tree, PVirtualNode node,
                                          vtree::TColumnIndex, vtree::TVSTTextType, QString& text) {
            // The tree passed in is this log, which installed the handler, so the downcast holds.
            if (const TLogLine* line = static_cast<TScriptLog*>(tree)->Line(node))
                text = LineText(*line);
        });
    OnGetImageIndex = event<vtree::TVTGetImageEvent>([](TBaseVirtualTree* tree, PVirtualNode node,
                                                        vtree::TVTImageKind kind,
                                                        vtree::TColumnIndex, bool&, int& index) {
        // Only the normal and selected pictures are supplied; other image kinds, and mtNone lines
        // below, leave the index the tree passed in untouched.
        if (kind != vtree::TVTImageKind::ikNormal && kind != vtree::TVTImageKind::ikSelected)
            return;
        const TLogLine* line = static_cast<TScriptLog*>(tree)->Line(node);
        if (!line) return;
        switch (line->Kind) {
        case TMessageType::mtError:
            index = kImageError;
            break;
        case TMessageType::mtInfo:
            index = kImageInfo;
            break;
        case TMessageType::mtWarning:
            index = kImageWarning;
            break;
        case TMessageType::mtNone:
            break;
        }
    });

    menu_ = new vcl::TPopupMenu(this);
    copyItem_ = new vcl::TMenuItem(menu_);
    copyItem_->SetCaption(QStringLiteral("Копировать выделенные строки"));
    copyItem_->SetShortCut(vcl::TextToShortCut(QStringLiteral("Ctrl+C")));
    copyItem_->SetOnClick(rtl::TNotifyEvent([this](rtl::TObject*) { CopySelected(); }));
    saveItem_ = new vcl::TMenuItem(menu_);
    saveItem_->SetCaption(QStringLiteral("Сохранить лог в файл..."));
    saveItem_->SetShortCut(vcl::TextToShortCut(QStringLiteral("Ctrl+S")));
    saveItem_->SetOnClick(rtl::TNotifyEvent([this](rtl::TObject*) { SaveToFile(); }));
    menu_->Items()->Add(copyItem_);
    menu_->Items()->Add(saveItem_);
    menu_->SetOnPopup(rtl::TNotifyEvent([this](rtl::TObject*) { updateCopyItem(); }));
    SetPopupMenu(menu_);
    // Runs once here so that Ctrl+C starts out disabled on an empty log.
    updateCopyItem();
}

TScriptLog::~TScriptLog() = default;

const TLogLine* TScriptLog::Line(PVirtualNode node) const {
    return GetNodeData<TLogLine>(node);
}

QString TScriptLog::LineText(const TLogLine& line) {
    // For example, MsgType "Error", UnitFile ".../lib/Unit.ksu", Row 12, Col 5 and text "Unknown
    // identifier" show as "[Error] Unit.ksu (12:5): Unknown identifier"; only the file name part
    // of the path is kept.
    if (line.IsUserMessage) return line.Text;
    return u'[' + line.MsgType + QStringLiteral("] ") + codelib::ExtractFileName(line.UnitFile) +
           QStringLiteral(" (") + QString::number(line.Row) + u':' + QString::number(line.Col) +
           QStringLiteral("): ") + line.Text;
}

PVirtualNode TScriptLog::append(TLogLine line) {
    // A null parent puts the line at the top level, which is the only level CollectLines walks.
    const PVirtualNode node = AddChild({});
    *GetNodeData<TLogLine>(node) = std::move(line);
    return node;
}

void TScriptLog::AddMessage(TMessageType kind, const QString& text) {
    AddMessage(kind, text, {});
}

void TScriptLog::AddMessage(TMessageType kind, const QString& text, rtl::TNotifyEvent onClick) {
    TLogLine line;
    line.IsUserMessage = true;
    line.Kind = kind;
    line.Text = text;
    line.OnClick = std::move(onClick);
    const PVirtualNode node = append(std::move(line));
    ScrollIntoView(node, false);
    // The handler is raised after the line is already in the tree, so it can see that line.
    if ((kind == TMessageType::mtError || kind == TMessageType::mtWarning) &&
        OnCriticalMessageAdded)
        OnCriticalMessageAdded(this);
}

void TScriptLog::AddCompilerMessages(const TPSScriptEx& host) {
    PVirtualNode last;
    // An OnCriticalMessageAdded handler may destroy the log; the weak reference lets the loop
    // return before touching freed members.
    rtl::TWeak<rtl::TObject> alive(this);
    for (const pascal::CompilerMessage& m : host.compilerMessages()) {
        TLogLine line;
        line.IsUserMessage = false;
        line.Row = static_cast<std::int32_t>(m.row);
        line.Col = static_cast<std::int32_t>(m.col);
        line.MsgType = QString::fromLatin1(pascal::CompilerMessage::kindWord(m.kind));
        line.ScriptFile = host.ScriptFileName();
        line.Text = rtl::fromAnsi(m.text);
        line.UnitFile = host.MessageFile(m);
        // Only compiler errors count as critical; every other compiler kind becomes an mtInfo line
        // and raises nothing.
        const bool error = m.kind == pascal::CompilerMessage::Error;
        line.Kind = error ? TMessageType::mtError : TMessageType::mtInfo;
        last = append(std::move(line));
        if (error && OnCriticalMessageAdded) {
            OnCriticalMessageAdded(this);
            if (!alive.get()) return;
        }
    }
    // A handler may have cleared the log and deleted the last node, so the node is checked before
    // scrolling to it.
    if (last && IsValidNode(last)) ScrollIntoView(last, false);
}

QStringList TScriptLog::CollectLines(bool selectedOnly) const {
    QStringList out;
    for (PVirtualNode n = GetFirstChild({}); n; n = GetNextSibling(n)) {
        if (selectedOnly && !Selected(n)) continue;
        const TLogLine* line = Line(n);
        // Each line is prefixed with the kind column that TextScriptLog produces.
        out << TextScriptLog::KindColumn(line->Kind) + LineText(*line);
    }
    return out;
}

void TScriptLog::CopySelected() {
    if (SelectedCount() == 0) return;
    QString text = CollectLines(true).join(QStringLiteral("\r\n"));
    qsizetype end = text.size();
    // Trailing characters at or below a space (blanks, tabs, CR, LF, other controls) are cut from
    // the joined text; for example, lines "x" and "y  " give "x\r\ny".
    while (end > 0 && text[end - 1] <= QChar(u' '))
        --end;
    text.truncate(end);
    win::ClipboardService& clipboard = win::ClipboardService::current();
    // Failing to open throws; the guard is set up only after a successful open, so close runs on a
    // normal exit and when clear or setData throws.
    if (!clipboard.open()) throw rtl::Exception(QStringLiteral("Cannot open clipboard"));
    const auto close = rtl::onScopeExit([&] { clipboard.close(); });
    clipboard.clear();
    // The bytes are the UTF-16 code units (size × 2) followed by two zero bytes, the terminating
    // null that CF_UNICODETEXT text carries.
    clipboard.setData(win::CF_UNICODETEXT,
                      QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2) +
                          QByteArray(2, '\0'));
}

bool TScriptLog::SaveToFile() {
    // The settings section is global, so it is switched to "Application" for the dialog's
    // remembered SaveLogPath and restored on every exit path, including a cancel or a throw.
    const QString kept = codelib::GetSettingsSection();
    const auto restore = rtl::onScopeExit([&] { codelib::SetSettingsSection(kept); });
    codelib::SetSettingsSection(QStringLiteral("Application"));
    QString fileName;
    if (!codelib::XMLGetSaveFileName(fileName, QStringLiteral("Лог-файлы|*.log"),
                                     QStringLiteral("SaveLogPath"), QStringLiteral(".log"),
                                     QString(), -1))
        return false;
    // A cancel returns false before anything is written; a write failure throws with the writer's
    // error text.
    const rtl::FileResult written = rtl::writeTextLines(fileName, CollectLines(false));
    if (!written) throw rtl::Exception(written.error);
    return true;
}

void TScriptLog::HandleNodeDblClick(const vtree::THitInfo& hit) {
    vtree::TVirtualStringTree::HandleNodeDblClick(hit);
    // A double click on empty space gives a null or invalid hit node, so the node is checked
    // before Line.
    const TLogLine* line = IsValidNode(hit.HitNode) ? Line(hit.HitNode) : nullptr;
    if (!line) return;
    if (line->OnClick) {
        const rtl::TNotifyEvent onClick = line->OnClick; // the handler may clear the log
        onClick(this);
    } else if (!line->IsUserMessage && OpenInEditor) {
        OpenInEditor(line->UnitFile, line->ScriptFile, line->Row, line->Col);
    }
}

void TScriptLog::DoChange(PVirtualNode node) {
    // The copy entry is updated before the inherited handling runs, so it already matches the new
    // selection.
    updateCopyItem();
    vtree::TVirtualStringTree::DoChange(node);
}

void TScriptLog::updateCopyItem() {
    // Also kept up with the selection, so that Ctrl+C never runs a copy
    // entry enabled for a selection that has gone.
    if (copyItem_) copyItem_->SetEnabled(SelectedCount() > 0);
}

} // namespace host
