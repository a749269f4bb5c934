/*
 * Builds and drives the Qt widgets of edits and memos. createWidget makes a QLineEdit or a
 * MemoWidget and wires its change signals back to the control through the shared ControlLink, and
 * push writes one aspect of the control's state into the widget. While push fills a widget, a
 * Pushing guard marks it so the signal handlers skip the echo. Memo line appends are batched in
 * MemoWidget until the event loop or any event flushes them, so each path that reads or changes a
 * memo (push, undo, scrolling) flushes first. Positions cross between the document's one-character
 * line breaks and the platform's CR LF through platformPos and documentPos.
 */
#include "platform/vcl/editbackend.h"

#include "platform/vcl/customform.h"
#include "platform/vcl/custommemo.h"
#include "platform/vcl/eventguard.h"
#include "platform/vcl/keymap.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTimer>

namespace vcl {

namespace {

// Name of a dynamic Qt property set on the widget; pushing() reads false while it is unset.
const char* const kPushing = "_kestrune_vcl_pushing";

bool pushing(const QObject* w) {
    return w->property(kPushing).toBool();
}

// Marks a widget as being filled by the control, so that its change
// signals are not taken for the user's.
class Pushing {
public:
    // The mark lasts exactly as long as the guard, from construction to the end of its scope.
    explicit Pushing(QObject* w) : w_(w) { w_->setProperty(kPushing, true); }
    ~Pushing() { w_->setProperty(kPushing, false); }

private:
    QObject* w_;
};

// A memo that lets Enter go to the form when it does not want returns.
// Lines that code appends one by one (a script's Lines.Add in a loop) reach
// the document together: laying a block out costs far more than the add,
// so the appends wait until control is back in the event loop, or the
// widget gets any event or is asked anything, and then go in as one
// insertion.
class MemoWidget : public QPlainTextEdit {
public:
    MemoWidget(std::shared_ptr<ControlLink> link, QWidget* parent)
        : QPlainTextEdit(parent), link_(std::move(link)) {}

    void lineAppended() {
        // Only the first append of a batch schedules the zero-delay flush; later ones just count,
        // so three Lines.Add calls in a row leave pending_ at 3 with one timer.
        if (pending_++ == 0) QTimer::singleShot(0, this, [this] { flushAppends(); });
    }
    // The whole text was pushed: nothing waits any more.
    void dropAppends() { pending_ = 0; }
    // The last n lines of the control's list are the ones appended since the widget last matched
    // it; they go in as a single appendPlainText under Pushing, so textChanged is not reported
    // back as user typing.
    void flushAppends() {
        if (pending_ == 0) return;
        const int n = pending_;
        // Cleared before the insertion, so event() and viewportEvent(), entered again while the
        // text goes in, find nothing pending and do not flush a second time.
        pending_ = 0;
        auto* memo = link_ ? dynamic_cast<TCustomMemo*>(link_->control) : nullptr;
        if (!memo) return;
        const int count = memo->Lines()->Count();
        QStringList lines;
        // std::max keeps the start at 0 when n exceeds the current count, as when lines were
        // removed meanwhile.
        for (int i = std::max(0, count - n); i < count; ++i)
            lines << memo->Lines()->Get(i);
        const Pushing mark(this);
        appendPlainText(lines.join(u'\n'));
    }

protected:
    bool event(QEvent* e) override {
        // Timer events do not trigger a flush; any other event does, so the document is current
        // before the widget paints, lays out or handles input.
        if (pending_ && e->type() != QEvent::Timer) flushAppends();
        return QPlainTextEdit::event(e);
    }
    // Events aimed at the viewport (painting, mouse) arrive here instead of event(), so they flush
    // too.
    bool viewportEvent(QEvent* e) override {
        if (pending_) flushAppends();
        return QPlainTextEdit::viewportEvent(e);
    }

    void keyPressEvent(QKeyEvent* e) override {
        auto* memo = link_ ? dynamic_cast<TCustomMemo*>(link_->control) : nullptr;
        // With WantReturns off, a plain Return or Enter is ignored so it propagates to the parent
        // widgets; Ctrl with Enter still reaches the editor.
        if (memo && !memo->WantReturns() &&
            (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) &&
            !(e->modifiers() & Qt::ControlModifier)) {
            e->ignore();
            return;
        }
        QPlainTextEdit::keyPressEvent(e);
    }

private:
    std::shared_ptr<ControlLink> link_;
    int pending_ = 0;
};

// Brings a memo's document up to date before it is read or changed.
void flushed(QWidget& widget) {
    // Only a MemoWidget can have pending appends; any other widget is left as it is.
    if (auto* memo = dynamic_cast<MemoWidget*>(&widget)) memo->flushAppends();
}

// Platform position (CR LF counts two) of a document position, and back.
int platformPos(const QTextDocument* doc, int pos) {
    // Each block before pos adds one character for the CR of its CR LF: for lines "abc", "de",
    // "fg", document position 7 (start of the third block, number 2) gives 9.
    return pos + doc->findBlock(pos).blockNumber();
}

// Walks the blocks, counting each line's text plus two for its CR LF. For the same three lines, 9
// maps to 7; 4, the LF after "abc", falls inside the pair and maps to 3, the end of that line's
// text.
int documentPos(const QTextDocument* doc, int pos) {
    int platform = 0;
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        const int length = b.length() - 1; // without the block's break
        if (pos <= platform + length) return b.position() + (pos - platform);
        platform += length + 2;
        if (pos < platform) return b.position() + length; // inside a CR LF
    }
    // Past every block: the last valid position, characterCount less the final separator; an empty
    // document gives 0.
    return std::max(0, doc->characterCount() - 1);
}

// Reports a selection as start and length, or the caret alone with length 0; ignored while the
// control is pushing into the widget.
void lineSelectionChanged(const std::shared_ptr<ControlLink>& link, QLineEdit* w) {
    auto* e = dynamic_cast<TCustomEdit*>(link->control);
    if (!e || pushing(w)) return;
    if (w->hasSelectedText())
        e->widgetSelectionChanged(w->selectionStart(), static_cast<int>(w->selectedText().size()));
    else
        e->widgetSelectionChanged(w->cursorPosition(), 0);
}

// Both ends are converted to platform positions, so the reported length counts each line break
// inside the selection as two.
void memoSelectionChanged(const std::shared_ptr<ControlLink>& link, QPlainTextEdit* w) {
    auto* e = dynamic_cast<TCustomEdit*>(link->control);
    if (!e || pushing(w)) return;
    const QTextCursor c = w->textCursor();
    const QTextDocument* doc = w->document();
    const int start = platformPos(doc, c.selectionStart());
    const int end = platformPos(doc, c.selectionEnd());
    e->widgetSelectionChanged(start, end - start);
}

} // namespace

// Each lambda captures the shared link rather than the control and looks the control up again with
// dynamic_cast on each signal, so a link whose control is not an edit makes the handler do
// nothing.
QWidget* EditBackend::createWidget(TControl& control, QWidget* parent) const {
    std::shared_ptr<ControlLink> link = control.link();
    if (dynamic_cast<TCustomMemo*>(&control)) {
        auto* memo = new MemoWidget(link, parent);
        // textChanged also fires for the control's own pushes and flushed appends; the pushing
        // check skips those.
        QObject::connect(memo, &QPlainTextEdit::textChanged, memo, [link, memo] {
            if (pushing(memo)) return;
            if (auto* c = dynamic_cast<TCustomEdit*>(link->control))
                guarded(c, [&] { c->widgetTextEdited(memo->toPlainText()); });
        });
        // Both signals report, since a bare caret move changes the cursor without changing any
        // selection.
        QObject::connect(memo, &QPlainTextEdit::cursorPositionChanged, memo,
                         [link, memo] { memoSelectionChanged(link, memo); });
        QObject::connect(memo, &QPlainTextEdit::selectionChanged, memo,
                         [link, memo] { memoSelectionChanged(link, memo); });
        return memo;
    }
    auto* line = new QLineEdit(parent);
    QObject::connect(line, &QLineEdit::textEdited, line, [link, line](const QString& text) {
        // The caret first: the text may be changed back (letter case) and
        // the caret must stay after what was typed.
        lineSelectionChanged(link, line);
        if (auto* c = dynamic_cast<TCustomEdit*>(link->control))
            guarded(c, [&] { c->widgetTextEdited(text); });
    });
    QObject::connect(line, &QLineEdit::cursorPositionChanged, line,
                     [link, line] { lineSelectionChanged(link, line); });
    QObject::connect(line, &QLineEdit::selectionChanged, line,
                     [link, line] { lineSelectionChanged(link, line); });
    return line;
}

// A memo's mouse input arrives on its viewport, so the viewport is listed beside the widget and
// gets the same event filter from the event bridge.
std::vector<QWidget*> EditBackend::inputWidgets(QWidget& widget) const {
    if (auto* memo = qobject_cast<QPlainTextEdit*>(&widget)) return {&widget, memo->viewport()};
    return {&widget};
}

// Each aspect is applied under Pushing so the widget's signals are not taken for the user's;
// aspects the edit family does not handle fall through to WidgetBackend::push.
void EditBackend::push(TControl& control, QWidget& widget, int aspect) const {
    auto& edit = static_cast<TCustomEdit&>(control);
    if (auto* line = qobject_cast<QLineEdit*>(&widget)) {
        const Pushing mark(line);
        switch (aspect) {
        case kAspectText:
            // Compared first because setText on a QLineEdit resets its caret and undo history even
            // when the text is the same.
            if (line->text() != edit.Text()) line->setText(edit.Text());
            return;
        case kAspectSelection:
            if (edit.SelLength() > 0)
                line->setSelection(edit.SelStart(), edit.SelLength());
            else
                line->setCursorPosition(edit.SelStart());
            return;
        case kAspectEditState:
            // A MaxLength of 0 or below means no limit, passed to Qt as 32767, the QLineEdit
            // default.
            line->setMaxLength(edit.MaxLength() > 0 ? edit.MaxLength() : 32767);
            line->setReadOnly(edit.ReadOnly());
            line->setFrame(edit.BorderStyle() != TBorderStyle::bsNone);
            if (edit.PasswordChar().isNull()) {
                line->setEchoMode(QLineEdit::Normal);
                line->setStyleSheet(QString());
            } else {
                line->setEchoMode(QLineEdit::Password);
                // The style sheet sets the masking character to the control's PasswordChar code
                // point; a null PasswordChar restores normal echo and clears the sheet.
                line->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: %1; }")
                                        .arg(edit.PasswordChar().unicode()));
            }
            return;
        default:
            break;
        }
    } else if (auto* memo = qobject_cast<QPlainTextEdit*>(&widget)) {
        auto& m = static_cast<TCustomMemo&>(control);
        auto* own = dynamic_cast<MemoWidget*>(memo);
        // A single appended line is only counted here; the widget reads it from Lines() when it
        // flushes.
        if (own && aspect == kAspectLineAppended) {
            own->lineAppended();
            return;
        }
        // A full text push replaces everything, so pending appends are dropped rather than
        // flushed; any other aspect first brings the document up to date.
        if (own && aspect == kAspectText)
            own->dropAppends();
        else
            flushed(*memo);
        const Pushing mark(memo);
        switch (aspect) {
        case kAspectText:
            memo->setPlainText(m.Lines()->toStringList().join(u'\n'));
            return;
        case kAspectLineAppended:
            // Reached only for a QPlainTextEdit that is not a MemoWidget; the last line goes in
            // straight away.
            memo->appendPlainText(m.Lines()->Get(m.Lines()->Count() - 1));
            return;
        case kAspectSelection: {
            QTextCursor c = memo->textCursor();
            const QTextDocument* doc = memo->document();
            // Platform positions are turned back into document positions; with a selection, the
            // second move uses KeepAnchor so the anchor stays at SelStart.
            c.setPosition(documentPos(doc, m.SelStart()));
            if (m.SelLength() > 0)
                c.setPosition(documentPos(doc, m.SelStart() + m.SelLength()),
                              QTextCursor::KeepAnchor);
            memo->setTextCursor(c);
            return;
        }
        case kAspectEditState: {
            memo->setReadOnly(m.ReadOnly());
            // With WantTabs off, Tab moves the focus instead of inserting a tab character.
            memo->setTabChangesFocus(!m.WantTabs());
            memo->setLineWrapMode(m.WordWrap() ? QPlainTextEdit::WidgetWidth
                                               : QPlainTextEdit::NoWrap);
            // ssBoth turns on both bars; there is no as-needed setting, as each bar is either
            // always on or always off.
            const bool h = m.ScrollBars() == TScrollStyle::ssHorizontal ||
                           m.ScrollBars() == TScrollStyle::ssBoth;
            const bool v = m.ScrollBars() == TScrollStyle::ssVertical ||
                           m.ScrollBars() == TScrollStyle::ssBoth;
            memo->setHorizontalScrollBarPolicy(h ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
            memo->setVerticalScrollBarPolicy(v ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
            memo->setFrameShape(m.BorderStyle() == TBorderStyle::bsNone ? QFrame::NoFrame
                                                                        : QFrame::StyledPanel);
            // Alignment is set on the document's default text option, so it applies to every
            // block.
            QTextOption option = memo->document()->defaultTextOption();
            option.setAlignment(m.Alignment() == TAlignment::taRightJustify ? Qt::AlignRight
                                : m.Alignment() == TAlignment::taCenter     ? Qt::AlignHCenter
                                                                            : Qt::AlignLeft);
            memo->document()->setDefaultTextOption(option);
            return;
        }
        default:
            break;
        }
    }
    WidgetBackend::push(control, widget, aspect);
}

// Selection goes last, so its positions are placed in the text as it stands after the other
// pushes.
void EditBackend::pushAll(TControl& control, QWidget& widget) const {
    WidgetBackend::pushAll(control, widget);
    push(control, widget, kAspectEditState);
    push(control, widget, kAspectSelection);
}

const EditBackend* EditBackend::of(const TControl& control) {
    // backend() is consulted only while the widget exists.
    return control.widgetExists() ? dynamic_cast<const EditBackend*>(&control.backend()) : nullptr;
}

bool EditBackend::canUndo(QWidget& widget) const {
    // Pending appends are flushed first, so the answer covers the document as the control sees it.
    flushed(widget);
    if (auto* line = qobject_cast<QLineEdit*>(&widget)) return line->isUndoAvailable();
    if (auto* memo = qobject_cast<QPlainTextEdit*>(&widget))
        return memo->document()->isUndoAvailable();
    return false;
}

void EditBackend::undo(QWidget& widget) const {
    flushed(widget);
    if (auto* line = qobject_cast<QLineEdit*>(&widget)) line->undo();
    if (auto* memo = qobject_cast<QPlainTextEdit*>(&widget)) memo->undo();
}

void EditBackend::clearUndo(QWidget& widget) const {
    flushed(widget);
    // Setting the same text is what clears QLineEdit's undo history here; the caret is put back
    // with signals blocked, so the control hears of neither change.
    if (auto* line = qobject_cast<QLineEdit*>(&widget)) {
        const QSignalBlocker block(line);
        const int pos = line->cursorPosition();
        line->setText(line->text());
        line->setCursorPosition(pos);
    }
    if (auto* memo = qobject_cast<QPlainTextEdit*>(&widget))
        memo->document()->clearUndoRedoStacks();
}

void EditBackend::scrollCaretIntoView(QWidget& widget) const {
    flushed(widget);
    if (auto* memo = qobject_cast<QPlainTextEdit*>(&widget)) memo->ensureCursorVisible();
}

void EditBackend::scrollLines(QWidget& widget, int lines) const {
    flushed(widget);
    // setValue clamps to the bar's range, so scrolling past either end stops there.
    if (auto* memo = qobject_cast<QPlainTextEdit*>(&widget))
        memo->verticalScrollBar()->setValue(memo->verticalScrollBar()->value() + lines);
}

} // namespace vcl
