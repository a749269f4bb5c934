/*
 * Builds the script editor's modal find and replace dialog and hands it to the editor through
 * TDlgSearchReplace::Run. Run creates a dialog and fills it from a TSearchReplaceRec. It shows the
 * dialog modally and, on OK, copies the options, the decoded texts and the histories back into the
 * record. SetAction switches between find and replace; layout then shows or hides the replace row
 * and places the option groups and buttons below it. Histories travel as CR LF-joined text, and
 * reading one first puts the box's raw text at the top of its list.
 */
#include "host/dlgsearchreplace.h"

#include "host/dlgcodeeditor.h"
#include "platform/vcl/button.h"
#include "platform/vcl/checkbox.h"
#include "platform/vcl/combobox.h"
#include "platform/vcl/controlstrings.h"
#include "platform/vcl/groupbox.h"
#include "platform/vcl/label.h"
#include "platform/vcl/panel.h"
#include "platform/vcl/radiogroup.h"
#include "platform/vcl/screen.h"

#include <memory>

namespace host {

namespace {

using namespace vcl;

// The limit MoveToTop enforces on each history.
constexpr int kHistoryLimit = 50;
// Client width; every x position and width below is computed from it.
constexpr int kWidth = 400;

} // namespace

TDlgSearchReplace::TDlgSearchReplace(rtl::TComponent* owner) : TBasicForm(owner) {
    SetBorderStyle(TBorderStyle::bsDialog);
    SetPosition(TPosition::poOwnerFormCenter);
    SetClientWidth(kWidth);

    auto label = [&](TWinControl* parent, int y, const QString& caption) {
        auto* l = new TLabel(this);
        l->SetParent(parent);
        l->SetBounds(10, y + 3, 120, 17);
        l->SetCaption(caption);
    };
    auto combo = [&](TWinControl* parent, int y, const QString& name) {
        auto* c = new TComboBox(this);
        c->SetName(name);
        c->SetParent(parent);
        c->SetStyle(TComboBoxStyle::csDropDown);
        // Combos start at x 135 and end 10 pixels before the right edge: 400 - 145 = 255 wide.
        c->SetBounds(135, y, kWidth - 145, 21);
        return c;
    };
    label(this, 10, QStringLiteral("Строка для поиска"));
    search_ = combo(this, 10, QStringLiteral("Search"));
    search_->SetOnChange(
        rtl::TNotifyEvent([this](rtl::TObject*) { ok_->SetEnabled(!SearchStr().isEmpty()); }));

    replacePanel_ = new TPanel(this);
    replacePanel_->SetParent(this);
    replacePanel_->SetBevelOuter(TBevelCut::bvNone);
    replacePanel_->SetCaption(QString());
    // The row from y 36 to 64 under the search box; layout hides it in find mode.
    replacePanel_->SetBounds(0, 36, ClientWidth(), 28);
    // It spans the dialog, whatever width the dialog's frame leaves it.
    replacePanel_->SetAnchors(
        TAnchors{TAnchorKind::akLeft, TAnchorKind::akTop, TAnchorKind::akRight});
    label(replacePanel_, 2, QStringLiteral("Строка для замены"));
    replace_ = combo(replacePanel_, 2, QStringLiteral("Replace"));

    options_ = new TGroupBox(this);
    options_->SetParent(this);
    options_->SetCaption(QStringLiteral("Настройки поиска"));
    auto check = [&](int y, const QString& caption) {
        auto* c = new TCheckBox(this);
        c->SetParent(options_);
        c->SetBounds(10, y, 165, 17);
        c->SetCaption(caption);
        return c;
    };
    case_ = check(22, QStringLiteral("С учётом регистра"));
    wholeWords_ = check(45, QStringLiteral("Только целые слова"));

    auto radios = [&](const QString& caption, const QString& first, const QString& second) {
        auto* g = new TRadioGroup(this);
        g->SetParent(this);
        g->SetCaption(caption);
        g->Items()->Add(first);
        g->Items()->Add(second);
        g->SetItemIndex(0);
        return g;
    };
    direction_ = radios(QStringLiteral("Направление поиска"), QStringLiteral("Вперёд"),
                        QStringLiteral("Назад"));
    scope_ = radios(QStringLiteral("Область поиска"), QStringLiteral("Весь текст"),
                    QStringLiteral("Выделенный текст"));
    origin_ = radios(QStringLiteral("Начинать поиск"), QStringLiteral("С начала текста"),
                     QStringLiteral("С позиции курсора"));
    // Starts from the caret position unless the record says otherwise.
    origin_->SetItemIndex(1);

    auto button = [&](const QString& caption, int fromRight, TModalResult result) {
        auto* b = new TButton(this);
        b->SetParent(this);
        b->SetCaption(caption);
        // The buttons sit at x 200 and 300, each 90 wide; layout sets their tops.
        b->SetBounds(kWidth - fromRight, 0, 90, 25);
        b->SetModalResult(result);
        return b;
    };
    ok_ = button(QStringLiteral("OK"), 200, mrOk);
    ok_->SetDefault(true);
    // Disabled until SetSearchStr or typing gives a non-empty search text.
    ok_->SetEnabled(false);
    cancel_ = button(QStringLiteral("Отмена"), 100, mrCancel);
    cancel_->SetCancel(true);

    // Sets the caption and runs the first layout.
    SetAction(TSearchReplaceAction::srSearch);
}

void TDlgSearchReplace::layout() {
    const bool replacing = action_ == TSearchReplaceAction::srReplace;
    replacePanel_->SetVisible(replacing);
    // Example: in find mode top is 42 and half is (400 - 30) / 2 = 185, so the groups sit at x 10
    // and 205, in rows at y 42 and 122. The buttons go to y 207 and the client height is 242.
    // Replace mode shifts all of these down by 28 to make room for the replace row.
    const int top = replacing ? 70 : 42;
    const int half = (kWidth - 30) / 2;
    options_->SetBounds(10, top, half, 75);
    direction_->SetBounds(20 + half, top, half, 75);
    scope_->SetBounds(10, top + 80, half, 75);
    origin_->SetBounds(20 + half, top + 80, half, 75);
    ok_->SetTop(top + 165);
    cancel_->SetTop(top + 165);
    SetClientHeight(top + 200);
}

bool TDlgSearchReplace::Execute() {
    // The popup parent is whichever form is active when the dialog is shown, or none without a
    // Screen.
    SetPopupParent(Screen ? Screen->ActiveCustomForm() : nullptr);
    return ShowModal() == mrOk;
}

void TDlgSearchReplace::SetAction(TSearchReplaceAction action) {
    action_ = action;
    SetCaption(action == TSearchReplaceAction::srReplace ? QStringLiteral("Замена текста")
                                                         : QStringLiteral("Поиск текста"));
    layout();
}

bool TDlgSearchReplace::CaseSensitive() const {
    return case_->Checked();
}
void TDlgSearchReplace::SetCaseSensitive(bool v) {
    case_->SetChecked(v);
}
bool TDlgSearchReplace::WholeWordsOnly() const {
    return wholeWords_->Checked();
}
void TDlgSearchReplace::SetWholeWordsOnly(bool v) {
    wholeWords_->SetChecked(v);
}
TDirection TDlgSearchReplace::Direction() const {
    // Item 1 maps to backward; any other index, including none selected, reads as forward.
    return direction_->ItemIndex() == 1 ? TDirection::dirBackward : TDirection::dirForward;
}
void TDlgSearchReplace::SetDirection(TDirection d) {
    // The enum values equal the item order (0 forward, 1 backward), as they do for the scope and
    // origin groups.
    direction_->SetItemIndex(static_cast<int>(d));
}
TSearchIn TDlgSearchReplace::SearchIn() const {
    return scope_->ItemIndex() == 1 ? TSearchIn::siSelText : TSearchIn::siWholeText;
}
void TDlgSearchReplace::SetSearchIn(TSearchIn s) {
    scope_->SetItemIndex(static_cast<int>(s));
}
TStartFrom TDlgSearchReplace::StartFrom() const {
    // Only item 0 means from the beginning; any other index reads as the caret position.
    return origin_->ItemIndex() == 0 ? TStartFrom::sfTextBegin : TStartFrom::sfCaretPos;
}
void TDlgSearchReplace::SetStartFrom(TStartFrom s) {
    origin_->SetItemIndex(static_cast<int>(s));
}

QString TDlgSearchReplace::DecodeText(const QString& text) {
    QString s = text;
    // Order matters: "#9" is replaced first, so "##9" becomes "#" followed by a tab, not "#9".
    s.replace(QStringLiteral("#9"), QStringLiteral("\t"));
    s.replace(QStringLiteral("##"), QStringLiteral("#"));
    return s;
}

QStringList TDlgSearchReplace::MoveToTop(QStringList history, const QString& text) {
    // A text already present moves up without a duplicate; a new one is inserted. Entries past 50
    // are dropped from the end, so a full list plus a new text loses its oldest entry.
    const qsizetype at = history.indexOf(text);
    if (at >= 0)
        history.move(at, 0);
    else
        history.insert(0, text);
    while (history.size() > kHistoryLimit)
        history.removeLast();
    return history;
}

QString TDlgSearchReplace::SearchStr() const {
    return DecodeText(search_->Text());
}
void TDlgSearchReplace::SetSearchStr(const QString& s) {
    search_->SetText(s);
    ok_->SetEnabled(!SearchStr().isEmpty());
}
QString TDlgSearchReplace::ReplaceStr() const {
    return DecodeText(replace_->Text());
}
void TDlgSearchReplace::SetReplaceStr(const QString& s) {
    replace_->SetText(s);
}

QString TDlgSearchReplace::history(TComboBox* box) {
    const QString text = box->Text();
    // The history takes the box's raw text, before "#9" and "##" are decoded.
    const QStringList lines = MoveToTop(box->Items()->toStringList(), text);
    box->Items()->setStringList(lines);
    box->SetText(text); // the box keeps its text
    return lines.join(QStringLiteral("\r\n"));
}

QString TDlgSearchReplace::SearchHistory() {
    return history(search_);
}
void TDlgSearchReplace::SetSearchHistory(const QString& text) {
    const QString keep = search_->Text();
    // The items are set from the CR LF text, and the box's current text is put back afterwards.
    search_->Items()->SetText(text);
    search_->SetText(keep);
}
QString TDlgSearchReplace::ReplaceHistory() {
    return history(replace_);
}
void TDlgSearchReplace::SetReplaceHistory(const QString& text) {
    const QString keep = replace_->Text();
    replace_->Items()->SetText(text);
    replace_->SetText(keep);
}

// The dialog lives only for this call, owned by the unique_ptr.
bool TDlgSearchReplace::Run(TSearchReplaceAction action, TSearchReplaceRec& rec) {
    auto dialog =
        std::make_unique<TDlgSearchReplace>(Screen ? Screen->ActiveCustomForm() : nullptr);
    dialog->SetAction(action);
    dialog->SetCaseSensitive(rec.CaseSensitive);
    dialog->SetWholeWordsOnly(rec.WholeWordsOnly);
    dialog->SetDirection(rec.Direction);
    dialog->SetSearchIn(rec.SearchIn);
    dialog->SetStartFrom(rec.StartFrom);
    // Histories are set before the texts, so the boxes show the texts given in rec; SetSearchStr
    // also sets the OK button's state.
    dialog->SetSearchHistory(rec.SearchHistory);
    dialog->SetSearchStr(rec.SearchStr);
    dialog->SetReplaceHistory(rec.ReplaceHistory);
    dialog->SetReplaceStr(rec.ReplaceStr);
    // On cancel, rec is left untouched.
    if (!dialog->Execute()) return false;
    rec.Direction = dialog->Direction();
    rec.CaseSensitive = dialog->CaseSensitive();
    rec.WholeWordsOnly = dialog->WholeWordsOnly();
    rec.StartFrom = dialog->StartFrom();
    rec.SearchIn = dialog->SearchIn();
    rec.SearchStr = dialog->SearchStr();
    rec.SearchHistory = dialog->SearchHistory();
    // The replace fields are taken back only in replace mode, so a find keeps the record's replace
    // text and history as they were.
    if (action == TSearchReplaceAction::srReplace) {
        rec.ReplaceStr = dialog->ReplaceStr();
        rec.ReplaceHistory = dialog->ReplaceHistory();
    }
    return true;
}

void InstallSearchReplaceDialog() {
    TDlgCodeEditor::SearchDialogHook() = &TDlgSearchReplace::Run;
}

} // namespace host
