/*
 * Shows, in a modal dialog, the unit files that a source file's "uses" clauses name, and returns
 * the rows the user picks. InstallUnitView sets the editor's hook to build the dialog on each
 * call. Execute fills the dialog through LoadUnits, which parses the text with UsedUnitNames and
 * keeps each name that TData::FindUnitFile resolves. On OK the hook returns SelectedUnits.
 * updateOk keeps the OK button enabled only while a row is selected, after each change and each
 * load.
 */
#include "host/dlgviewunit.h"

#include "codelib/pathnames.h"
#include "host/data.h"
#include "host/dlgcodeeditor.h"
#include "host/scripttext.h"
#include "platform/rtl/codepage.h"
#include "platform/rtl/textcase.h"
#include "platform/vcl/button.h"
#include "platform/vcl/canvas.h"
#include "platform/vcl/font.h"
#include "platform/vcl/screen.h"
#include "platform/vtree/virtualstringtree.h"
#include "platform/vtree/vtheader.h"

#include <utility>

namespace host {

using namespace vcl;
using namespace vtree;

TDlgViewUnit::TDlgViewUnit(const TData& data, rtl::TComponent* owner)
    : TBasicForm(owner), data_(data) {
    SetName(QStringLiteral("DlgViewUnit"));
    SetCaption(QStringLiteral("Просмотр используемых модулей"));
    SetPosition(TPosition::poOwnerFormCenter);
    SetClientWidth(600);
    SetClientHeight(350);

    list_ = new TVirtualStringTree(this);
    list_->SetName(QStringLiteral("UnitList"));
    list_->SetParent(this);
    list_->SetBounds(8, 8, 584, 299);
    list_->SetAnchors(TAnchors{TAnchorKind::akLeft, TAnchorKind::akTop, TAnchorKind::akRight,
                               TAnchorKind::akBottom});
    // Each node carries a TItem that the text and paint handlers read.
    list_->SetNodeDataType<TItem>();
    TVTHeader* h = list_->Header();
    for (const auto& [caption, width] :
         {std::pair{"Модуль", 200}, std::pair{"Расположение", 350}}) {
        TVirtualTreeColumn* col = h->AddColumn();
        col->SetText(QString::fromUtf8(caption));
        col->SetWidth(width);
        TVTColumnOptions o = col->Options();
        o.include(TVTColumnOption::coResizable).include(TVTColumnOption::coDraggable);
        col->SetOptions(o);
    }
    // Column clicks sort nothing: no click option.
    TVTHeaderOptions ho = h->Options();
    ho.include(TVTHeaderOption::hoVisible)
        .include(TVTHeaderOption::hoColumnResize)
        .include(TVTHeaderOption::hoDrag);
    h->SetOptions(ho);
    list_->SetPaintOptions(
        TVTPaintOptions{TVTPaintOption::toShowVertGridLines, TVTPaintOption::toThemeAware});
    list_->SetSelectionOptions(TVTSelectionOptions{TVTSelectionOption::toMultiSelect,
                                                   TVTSelectionOption::toFullRowSelect,
                                                   TVTSelectionOption::toRightClickSelect});
    list_->OnGetText = TVSTGetTextEvent([this](TBaseVirtualTree*, PVirtualNode node,
                                               TColumnIndex column, TVSTTextType, QString& text) {
        const TItem* item = list_->GetNodeData<TItem>(node);
        // Column 0 shows the file name and column 1 its folder, both cut from the one stored path.
        text = column == 0 ? codelib::ExtractFileName(item->FileName)
                           : codelib::ExtractFilePath(item->FileName);
    });
    list_->OnPaintText = TVTPaintTextEvent([this](TBaseVirtualTree*, TCanvas* canvas,
                                                  PVirtualNode node, TColumnIndex, TVSTTextType) {
        // A selected row keeps the highlight's text colour the tree chose.
        if (list_->Selected(node) && list_->Focused()) return;
        canvas->Font()->SetColor(list_->GetNodeData<TItem>(node)->InEditor ? clBlue : clWindowText);
    });
    list_->OnChange = TVTNodeEvent([this](TBaseVirtualTree*, PVirtualNode) { updateOk(); });
    // A double click on a row (which selects it) presses OK; one on the
    // header is the header's.
    list_->OnNodeDblClick = TVTNodeClickEvent([this](TBaseVirtualTree*, const THitInfo&) {
        if (list_->SelectedCount() > 0) ok_->Click();
    });

    const TAnchors corner{TAnchorKind::akRight, TAnchorKind::akBottom};
    ok_ = new TButton(this);
    ok_->SetName(QStringLiteral("BtnOK"));
    ok_->SetParent(this);
    ok_->SetBounds(412, 317, 85, 25);
    ok_->SetAnchors(corner);
    ok_->SetCaption(QStringLiteral("OK"));
    ok_->SetDefault(true);
    // OK ends ShowModal with mrOk through its modal result and stays disabled until a row is
    // selected.
    ok_->SetModalResult(mrOk);
    ok_->SetEnabled(false);
    cancel_ = new TButton(this);
    cancel_->SetName(QStringLiteral("BtnCancel"));
    cancel_->SetParent(this);
    cancel_->SetBounds(507, 317, 85, 25);
    cancel_->SetAnchors(corner);
    cancel_->SetCaption(QStringLiteral("Отмена"));
    cancel_->SetCancel(true);
    cancel_->SetModalResult(mrCancel);
    SetActiveControl(list_);
}

TDlgViewUnit::~TDlgViewUnit() = default;

QStringList TDlgViewUnit::UsedUnitNames(const QString& text) {
    // Every "uses" counts wherever it stands (in a word, a comment or a
    // string): the list runs to the next ";" or the end, split at ",". The
    // names keep their letter case (the search ignores it), since unit files
    // are looked up on a file system that does not.
    QStringList names;
    const QLatin1String uses("uses");
    // "uses A, B;" gives A and B, and a final "uses X" with no ";" gives X. "uses" as the text's
    // last four letters gives nothing. A doubled or trailing comma leaves an empty part, which
    // trimming drops.
    for (qsizetype at = text.indexOf(uses, 0, Qt::CaseInsensitive); at >= 0;) {
        const qsizetype from = at + uses.size();
        if (from >= text.size()) break;
        const qsizetype semicolon = text.indexOf(QLatin1Char(';'), from);
        const qsizetype to = semicolon < 0 ? text.size() : semicolon;
        for (const QString& part : text.mid(from, to - from).split(QLatin1Char(',')))
            if (const QString name = part.trimmed(); !name.isEmpty()) names << name;
        // The next search starts after the ";", so each list is read once. Without a ";" the last
        // list took the rest of the text and the loop stops.
        at = semicolon < 0 ? -1 : text.indexOf(uses, semicolon + 1, Qt::CaseInsensitive);
    }
    return names;
}

void TDlgViewUnit::LoadUnits(const QString& scriptFileName, const QString& fileName,
                             const QStringList& openFiles) {
    // Updates are held off while the rows are replaced, so the tree repaints once.
    list_->BeginUpdate();
    list_->Clear();
    // A file that cannot be read gives no rows. Units are looked up from the folder of fileName.
    const rtl::TextFileContent content = readScriptText(fileName);
    const QString folder = codelib::ExtractFilePath(rtl::toNativeSeparators(fileName));
    if (content.ok)
        for (const QString& name : UsedUnitNames(content.text)) {
            QString found;
            // A name FindUnitFile cannot resolve is skipped, and a unit named twice gives two
            // rows.
            if (!data_.FindUnitFile(folder, scriptFileName, name, found)) continue;
            TItem* item = list_->GetNodeData<TItem>(list_->AddChild({}));
            item->FileName = found;
            // The row is marked as open when any open file matches by rtl::sameName.
            for (const QString& open : openFiles)
                if (rtl::sameName(open, found)) item->InEditor = true;
        }
    list_->EndUpdate();
    updateOk();
}

int TDlgViewUnit::RowCount() const {
    return int(list_->RootNodeCount());
}

// Walks the top-level rows from the first, so the cost grows with row. An out-of-range row,
// negative included, gives nullptr.
const TDlgViewUnit::TItem* TDlgViewUnit::Item(int row) const {
    int i = 0;
    for (PVirtualNode n = list_->GetFirst(); n; n = list_->GetNextSibling(n), ++i)
        if (i == row) return list_->GetNodeData<TItem>(n);
    return nullptr;
}

QStringList TDlgViewUnit::SelectedUnits() const {
    QStringList out;
    for (PVirtualNode n = list_->GetFirst(); n; n = list_->GetNextSibling(n))
        if (list_->Selected(n)) out << list_->GetNodeData<TItem>(n)->FileName;
    return out;
}

void TDlgViewUnit::updateOk() {
    ok_->SetEnabled(list_->SelectedCount() > 0);
}

bool TDlgViewUnit::Execute(const QString& scriptFileName, const QString& fileName,
                           const QStringList& openFiles) {
    LoadUnits(scriptFileName, fileName, openFiles);
    // Selecting and focusing the first row lets Enter take it at once. updateOk then enables OK
    // whether or not the selection fired OnChange.
    if (PVirtualNode first = list_->GetFirst()) {
        list_->SetSelected(first, true);
        list_->SetFocusedNode(first);
    }
    updateOk();
    if (Screen) SetPopupParent(Screen->ActiveForm());
    return ShowModal() == mrOk;
}

void InstallUnitView(const TData& data) {
    // data is captured by reference and must outlive the hook. Each call builds a dialog owned by
    // CodeEditor on the stack and returns an empty list on Cancel.
    TDlgCodeEditor::ViewUnitHook() = [&data](const QString& scriptFile, const QString& fileName,
                                             const QStringList& openFiles) {
        TDlgViewUnit view(data, CodeEditor);
        if (!view.Execute(scriptFile, fileName, openFiles)) return QStringList();
        return view.SelectedUnits();
    };
}

} // namespace host
