/*
 * Implements a multi-line edit whose text is held as lines in a TControlStrings. Text joins them
 * with CRLF, while SetText, widget edits and replaceText split on CRLF, CR or LF. Changes to the
 * lines come back through the item hooks, which push the text aspect to the backend and raise
 * Change. fromWidget_ suppresses both while the widget's own edit is stored, and widgetTextEdited
 * raises Change itself. silent_ keeps replaceText from raising Change. Caret positions convert
 * between a flat offset and line/column by counting two characters for each line break.
 */
#include "platform/vcl/custommemo.h"

#include "platform/rtl/scopeguard.h"
#include "platform/vcl/editbackend.h"

#include <QRegularExpression>

namespace vcl {

namespace {
QStringList splitLines(const QString& s) {
    // CRLF is listed first so that a Windows break counts as one break, not two.
    static const QRegularExpression breaks(QStringLiteral("\r\n|\r|\n"));
    return s.split(breaks);
}
} // namespace

TCustomMemo::TCustomMemo(rtl::TComponent* owner)
    : TCustomEdit(owner),
      lines_(std::make_unique<TControlStrings>(static_cast<IStringsOwner*>(this))) {
    lines_->setProgramOwned(true);
    SetAutoSelect(false);
    SetBounds(0, 0, 185, 89);
}

TCustomMemo::~TCustomMemo() {
    lines_->setProgramOwned(false);
}

void TCustomMemo::SetLines(rtl::TWideStrings* lines) {
    if (lines && lines != lines_.get()) lines_->Assign(lines);
}

QString TCustomMemo::Text() const {
    return lines_->toStringList().join(QStringLiteral("\r\n"));
}

void TCustomMemo::SetText(const QString& s) {
    if (s == Text()) return;
    Select(0, 0);
    // An empty string gives no lines rather than a single empty line, which split would otherwise
    // return.
    lines_->setAll(s.isEmpty() ? QStringList() : splitLines(s));
}

void TCustomMemo::widgetTextEdited(const QString& text) {
    // While fromWidget_ is set, the item hooks skip pushing the text back to the widget it came
    // from.
    fromWidget_ = true;
    lines_->setAll(text.isEmpty() ? QStringList() : splitLines(text));
    fromWidget_ = false;
    SetModified(true);
    Change();
}

void TCustomMemo::replaceText(const QString& text) {
    silent_ = true;
    const auto restore = rtl::onScopeExit([&] { silent_ = false; });
    lines_->setAll(text.isEmpty() ? QStringList() : splitLines(text));
}

void TCustomMemo::linesChanged() {
    if (fromWidget_) return;
    pushAspect(kAspectText);
    if (!silent_) Change();
}

void TCustomMemo::itemInserted(int index) {
    if (fromWidget_) return;
    // Appending a line after the first gets its own aspect instead of a full text push. The first
    // line of an empty memo goes through linesChanged.
    if (index == lines_->Count() - 1 && index > 0) {
        pushAspect(EditBackend::kAspectLineAppended);
        Change();
        return;
    }
    linesChanged();
}

void TCustomMemo::itemDeleted(int) {
    linesChanged();
}

void TCustomMemo::itemChanged(int) {
    linesChanged();
}

void TCustomMemo::itemsReset() {
    linesChanged();
}

void TCustomMemo::SetAlignment(TAlignment a) {
    if (a == alignment_) return;
    alignment_ = a;
    pushAspect(EditBackend::kAspectEditState);
}

void TCustomMemo::SetScrollBars(TScrollStyle s) {
    if (s == scrollBars_) return;
    scrollBars_ = s;
    pushAspect(EditBackend::kAspectEditState);
}

void TCustomMemo::SetWantTabs(bool v) {
    if (v == wantTabs_) return;
    wantTabs_ = v;
    pushAspect(EditBackend::kAspectEditState);
}

void TCustomMemo::SetWordWrap(bool v) {
    if (v == wordWrap_) return;
    wordWrap_ = v;
    pushAspect(EditBackend::kAspectEditState);
}

TPoint TCustomMemo::CaretPos() const {
    int remaining = SelStart();
    for (int line = 0; line < lines_->Count(); ++line) {
        const int length = static_cast<int>(lines_->Get(line).size());
        if (remaining <= length) return TPoint{remaining, line};
        remaining -= length + 2;
    }
    // An offset past the last line reports column 0 of the line after it.
    return TPoint{0, lines_->Count()};
}

void TCustomMemo::SetCaretPos(const TPoint& p) {
    int pos = 0;
    // Line and column are clamped to existing text: with "ab" and "cde", Y 1 and X 9 give offset 4
    // + 3 = 7.
    const int line = std::clamp(p.Y, 0, std::max(0, lines_->Count() - 1));
    for (int i = 0; i < line; ++i)
        pos += static_cast<int>(lines_->Get(i).size()) + 2;
    const int length = line < lines_->Count() ? static_cast<int>(lines_->Get(line).size()) : 0;
    Select(pos + std::clamp(p.X, 0, length), 0);
}

// The memo never sizes itself to its text.
bool TCustomMemo::CanAutoSize(int&, int&) {
    return false;
}

} // namespace vcl
