/*
 * Implements the edit's text, selection and letter case as state held by the control. Code changes
 * go through SetText, Select and SetSelText, which store the value, apply CharCase and push an
 * aspect to the widget; the widget's reports come back through widgetTextEdited and
 * widgetSelectionChanged. OnChange follows each text change made along these paths. Undo and
 * scrolling go to the edit backend when there is one, and the clipboard is used only when widgets
 * exist.
 */
#include "platform/vcl/customedit.h"

#include "platform/vcl/controlmessages.h"
#include "platform/vcl/editbackend.h"
#include "platform/vcl/font.h"
#include "platform/win/gui.h"

#include <QClipboard>
#include <QFontMetrics>
#include <QGuiApplication>

namespace vcl {

TCustomEdit::TCustomEdit(rtl::TComponent* owner) : TWinControl(owner) {
    SetTabStop(true);
    SetBounds(0, 0, 121, 21);
}

QString TCustomEdit::cased(const QString& s) const {
    switch (charCase_) {
    case TEditCharCase::ecUpperCase:
        return s.toUpper();
    case TEditCharCase::ecLowerCase:
        return s.toLower();
    default:
        return s;
    }
}

void TCustomEdit::SetMaxLength(int v) {
    // Negative lengths become 0, which PasteFromClipboard treats as no limit.
    v = std::max(0, v);
    if (v == maxLength_) return;
    maxLength_ = v;
    pushAspect(EditBackend::kAspectEditState);
}

void TCustomEdit::SetReadOnly(bool v) {
    if (v == readOnly_) return;
    readOnly_ = v;
    pushAspect(EditBackend::kAspectEditState);
}

void TCustomEdit::SetCharCase(TEditCharCase c) {
    if (c == charCase_) return;
    charCase_ = c;
    // Switching to upper or lower case rewrites the text; switching back to normal leaves it as it
    // is.
    if (c != TEditCharCase::ecNormal) SetText(Text());
}

void TCustomEdit::SetPasswordChar(QChar c) {
    if (c == passwordChar_) return;
    passwordChar_ = c;
    pushAspect(EditBackend::kAspectEditState);
}

void TCustomEdit::SetBorderStyle(TBorderStyle s) {
    if (s == borderStyle_) return;
    borderStyle_ = s;
    pushAspect(EditBackend::kAspectEditState);
    AdjustSize();
}

void TCustomEdit::SetText(const QString& s) {
    const QString text = cased(s);
    // Text that is unchanged once cased raises no OnChange and keeps the selection.
    if (text == Text()) return;
    TWinControl::SetText(text);
    // The caret goes to the start, as after the platform's WM_SETTEXT.
    selStart_ = 0;
    selLength_ = 0;
    pushAspect(EditBackend::kAspectSelection);
    Change();
}

void TCustomEdit::widgetTextEdited(const QString& text) {
    const QString c = cased(text);
    if (c != text) {
        // The letter case applies to what is typed as well.
        const int start = SelStart();
        // The cased text replaces what was typed, and the caret start from before the replacement
        // is restored and pushed.
        replaceText(c);
        selStart_ = start;
        pushAspect(EditBackend::kAspectSelection);
    } else {
        // Set without pushing: the widget has the text already.
        setTextFromWidget(text);
    }
    // Only the user's typing sets Modified; SetText from code leaves it.
    modified_ = true;
    Change();
}

void TCustomEdit::widgetSelectionChanged(int start, int length) {
    selStart_ = start;
    selLength_ = length;
}

void TCustomEdit::replaceText(const QString& text) {
    TWinControl::SetText(text);
}

void TCustomEdit::Change() {
    if (onChange_) onChange_(this);
}

int TCustomEdit::SelStart() const {
    return selStart_;
}

int TCustomEdit::SelLength() const {
    return selLength_;
}

void TCustomEdit::Select(int start, int length) {
    const int n = static_cast<int>(Text().size());
    start = std::clamp(start, 0, n);
    // A negative length selects backwards from start: on ten characters, Select(5, -3) selects
    // from 2 for 3 characters.
    if (length < 0) {
        start = std::max(0, start + length);
        length = -length;
    }
    // After this the selection ends at or before the end of the text.
    length = std::clamp(length, 0, n - start);
    selStart_ = start;
    selLength_ = length;
    pushAspect(EditBackend::kAspectSelection);
}

void TCustomEdit::SetSelStart(int v) {
    Select(v, 0);
}

void TCustomEdit::SetSelLength(int v) {
    Select(selStart_, v);
}

QString TCustomEdit::SelText() const {
    return Text().mid(selStart_, selLength_);
}

void TCustomEdit::SetSelText(const QString& s) {
    QString text = Text();
    // A stored start past the end of a shorter text is pulled back to the end before replacing.
    const int start = std::min<int>(selStart_, static_cast<int>(text.size()));
    text.replace(start, selLength_, s);
    // The letter case is applied to the whole new text, not only to the inserted part.
    replaceText(cased(text));
    selStart_ = start + static_cast<int>(s.size());
    selLength_ = 0;
    pushAspect(EditBackend::kAspectSelection);
    Change();
}

void TCustomEdit::Clear() {
    SetText(QString());
}

void TCustomEdit::ClearSelection() {
    // With nothing selected there is nothing to delete, and OnChange is not raised.
    if (selLength_ > 0) SetSelText(QString());
}

void TCustomEdit::SelectAll() {
    Select(0, static_cast<int>(Text().size()));
}

void TCustomEdit::CopyToClipboard() {
    if (!win::haveWidgets() || selLength_ == 0) return;
    // A password is never copied out.
    if (!passwordChar_.isNull()) return;
    QGuiApplication::clipboard()->setText(SelText());
}

void TCustomEdit::CutToClipboard() {
    // Cutting a password is refused outright, so nothing is deleted that could not be copied.
    if (readOnly_ || !passwordChar_.isNull()) return;
    CopyToClipboard();
    ClearSelection();
}

void TCustomEdit::PasteFromClipboard() {
    if (readOnly_ || !win::haveWidgets()) return;
    QString text = QGuiApplication::clipboard()->text();
    if (maxLength_ > 0) {
        // Room is the limit minus the text that stays: limit 10 and text 8 with 3 selected leave
        // 5, so only the first 5 pasted characters go in.
        const int room = maxLength_ - static_cast<int>(Text().size()) + selLength_;
        text = text.left(std::max(0, room));
    }
    SetSelText(text);
}

bool TCustomEdit::CanUndo() const {
    const EditBackend* b = EditBackend::of(*this);
    return b && b->canUndo(*widget());
}

void TCustomEdit::Undo() {
    if (const EditBackend* b = EditBackend::of(*this)) b->undo(*widget());
}

void TCustomEdit::ClearUndo() {
    if (const EditBackend* b = EditBackend::of(*this)) b->clearUndo(*widget());
}

void TCustomEdit::DoEnter() {
    // A memo keeps its caret on entry; a single-line edit selects everything.
    if (autoSelect_ && !multiLine()) SelectAll();
    TWinControl::DoEnter();
}

bool TCustomEdit::CanAutoSize(int& width, int& height) {
    if (!win::haveGui()) return false;
    // The font's height and the frame, as the platform sizes single-line edits.
    const QFontMetrics fm(Font()->toQFont());
    // Only the height is computed; the width is left as it was.
    height = fm.height() + (borderStyle_ == TBorderStyle::bsSingle ? 8 : 2);
    (void)width;
    return true;
}

std::int32_t TCustomEdit::Perform(std::uint32_t msg, std::int32_t wParam, std::int32_t lParam) {
    switch (msg) {
    case EM_SETSEL: {
        const int size = static_cast<int>(Text().size());
        // A negative start drops the selection and leaves the caret at the current start.
        if (wParam < 0) {
            Select(std::clamp(selStart_, 0, size), 0);
            return 0;
        }
        int start = std::min<int>(wParam, size);
        // A negative end means the end of the text, and reversed ends are swapped: start 7 and end
        // 3 on ten characters select from 3 for 4.
        int end = lParam < 0 ? size : std::min<int>(lParam, size);
        if (end < start) std::swap(start, end);
        Select(start, end - start);
        return 0;
    }
    case EM_SCROLLCARET:
        if (const EditBackend* b = EditBackend::of(*this)) b->scrollCaretIntoView(*widget());
        return 1;
    case EM_LINESCROLL:
        // Only a multi-line edit scrolls; a single-line one returns 0.
        if (!multiLine()) return 0;
        if (const EditBackend* b = EditBackend::of(*this)) b->scrollLines(*widget(), lParam);
        return 1;
    default:
        return TWinControl::Perform(msg, wParam, lParam);
    }
}

} // namespace vcl
