/*
 * Implements the completion pop-up for a set of editors. An event filter on each watched editor's
 * engine passes key, focus-out and hide events to the proposal. The shortcut calls Execute at
 * once, and a trigger character starts a single-shot timer that calls it later. Execute asks
 * OnExecute to fill items_ and inserts_, filters them by the typed prefix into shown_ and shows a
 * tool-tip frame under the caret. While it is open, navigation keys move position_ within shown_,
 * other keys reach the editor and refilter runs after them, and Accept replaces the word with the
 * chosen insert text.
 */
#include "platform/editor/completionproposal.h"

#include "platform/editor/qsci_p.h"
#include "platform/editor/synedit.h"
#include "platform/editor/synsearch.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QScreen>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>
#include <map>

namespace editor {

// Example, if isWordChar accepts letters: "function List.Count: Integer" gives kind "function",
// name "List.Count" and rest ": Integer"; "foo bar" gives no kind, name "foo" and rest " bar".
FormattedItem formatItem(const QString& display) {
    static const QStringList kinds = {QStringLiteral("function"),    QStringLiteral("procedure"),
                                      QStringLiteral("constructor"), QStringLiteral("destructor"),
                                      QStringLiteral("property"),    QStringLiteral("var"),
                                      QStringLiteral("const"),       QStringLiteral("type"),
                                      QStringLiteral("unit"),        QStringLiteral("class")};
    FormattedItem f;
    QStringView rest(display);
    const qsizetype space = rest.indexOf(u' ');
    // A kind is taken only when its word is one of the listed ones (any case) and a space follows
    // it at a position above 0, so a leading space means no kind.
    if (space > 0 && kinds.contains(rest.left(space).toString(), Qt::CaseInsensitive)) {
        f.kind = rest.left(space).toString();
        rest = rest.mid(space + 1);
    }
    qsizetype n = 0;
    while (n < rest.size() && (isWordChar(rest[n]) || rest[n] == u'.'))
        ++n;
    f.name = rest.left(n).toString();
    f.rest = rest.mid(n).toString();
    return f;
}

namespace {

class ItemDelegate : public QStyledItemDelegate {
public:
    // formatted_ refers to the proposal's FormattedItems, so changing that field changes later
    // painting without a new delegate.
    explicit ItemDelegate(const bool& formatted, QObject* parent)
        : QStyledItemDelegate(parent), formatted_(formatted) {}
    void paint(QPainter* p, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        if (!formatted_) return QStyledItemDelegate::paint(p, option, index);
        QStyleOptionViewItem o = option;
        initStyleOption(&o, index);
        const QString display = o.text;
        // The text is cleared so the style draws only the background, selection and focus; the
        // three pieces then draw the text themselves.
        o.text.clear();
        o.widget->style()->drawControl(QStyle::CE_ItemViewItem, &o, p, o.widget);
        const FormattedItem f = formatItem(display);
        const bool selected = o.state & QStyle::State_Selected;
        const QColor text = o.palette.color(selected ? QPalette::HighlightedText : QPalette::Text);
        QRect r = o.rect.adjusted(3, 0, -2, 0);
        QFont plain = o.font, bold = o.font;
        bold.setBold(true);
        p->save();
        // Each piece moves r's left edge by its own width, so the pieces sit side by side; once r
        // has no width left, the remaining pieces are skipped.
        auto piece = [&](const QString& s, const QFont& font, const QColor& colour) {
            if (s.isEmpty() || r.width() <= 0) return;
            p->setFont(font);
            p->setPen(colour);
            p->drawText(r, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, s);
            r.setLeft(r.left() + QFontMetrics(font).horizontalAdvance(s));
        };
        piece(f.kind.isEmpty() ? QString() : f.kind + u' ', plain,
              selected ? text : QColor(0, 0, 0x80));
        piece(f.name, bold, text);
        piece(f.rest, plain, text);
        p->restore();
    }

private:
    const bool& formatted_;
};

} // namespace

// The pop-up window: a bold title over the list. It never takes the focus:
// the editor keeps it and the proposal handles the keys.
class CompletionView : public QFrame {
public:
    // ToolTip and NoFocus on both the frame and the list keep keyboard focus in the editor, which
    // is why keys arrive through the editor's filter.
    explicit CompletionView(const bool& formatted)
        : QFrame(nullptr, Qt::ToolTip | Qt::FramelessWindowHint) {
        setFrameShape(QFrame::Box);
        setFocusPolicy(Qt::NoFocus);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(1, 1, 1, 1);
        layout->setSpacing(0);
        title = new QLabel(this);
        QFont f = title->font();
        f.setBold(true);
        title->setFont(f);
        layout->addWidget(title);
        list = new QListWidget(this);
        list->setFocusPolicy(Qt::NoFocus);
        list->setUniformItemSizes(true);
        list->setItemDelegate(new ItemDelegate(formatted, list));
        layout->addWidget(list);
    }
    QLabel* title = nullptr;
    QListWidget* list = nullptr;
    std::function<void()> onAccept;
};

namespace {

class EditorFilter : public QObject {
public:
    explicit EditorFilter(TSynCompletionProposal& owner) : owner_(owner) {}
    // Keyed by engine because the filter is installed on the engine, and eventFilter receives that
    // object as watched.
    void watch(TSynEdit* e) { editors_[e->engine()] = e; }
    void forget(TSynEdit* e) { editors_.erase(e->engine()); }
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto it = editors_.find(watched);
        if (it == editors_.end()) return false;
        // A true result from the owner swallows the event, so the editor never sees it.
        return owner_.editorEvent(it->second, event);
    }

private:
    TSynCompletionProposal& owner_;
    std::map<QObject*, TSynEdit*> editors_;
};

// The text before the caret that completion looks at: a dotted qualifier and
// the word being typed; start: the 1-based column of that word.
QString wordBefore(const TSynEdit& e, int& start) {
    // Example: line "x := List.Cou" with CaretX 14 gives caret 13, s 10 and start 11, then q 5,
    // and returns "List.Cou", if letters are word characters.
    const QString line = e.Line(e.CaretY() - 1);
    const int caret = std::min(e.CaretX() - 1, int(line.size()));
    int s = caret;
    while (s > 0 && isWordChar(line[s - 1]))
        --s;
    start = s + 1;
    int q = s;
    while (q > 0 && (isWordChar(line[q - 1]) || line[q - 1] == u'.'))
        --q;
    return line.mid(q, caret - q);
}

} // namespace

TSynCompletionProposal::TSynCompletionProposal(rtl::TComponent* owner)
    : rtl::TComponent(owner), filter_(std::make_unique<EditorFilter>(*this)) {
    // The timer has no parent and belongs to timer_; connecting with the timer as context ties the
    // lambda's life to it.
    auto* timer = new QTimer;
    timer->setSingleShot(true);
    QObject::connect(timer, &QTimer::timeout, timer, [this] {
        // triggered_ is cleared before Execute runs, and the editor must still be watched, because
        // RemoveEditor may have dropped it while the timer was running.
        TSynEdit* e = triggered_;
        triggered_ = nullptr;
        if (e && std::find(editors_.begin(), editors_.end(), e) != editors_.end()) Execute(e);
    });
    timer_.reset(timer);
}

TSynCompletionProposal::~TSynCompletionProposal() {
    // Only engines that still exist get the filter removed.
    for (TSynEdit* e : editors_)
        if (e->engine()) e->engine()->removeEventFilter(filter_.get());
}

// A null or already added editor is ignored, so each engine gets the filter once.
void TSynCompletionProposal::AddEditor(TSynEdit* editor) {
    if (!editor || std::find(editors_.begin(), editors_.end(), editor) != editors_.end()) return;
    editors_.push_back(editor);
    static_cast<EditorFilter*>(filter_.get())->watch(editor);
    editor->engine()->installEventFilter(filter_.get());
}

void TSynCompletionProposal::RemoveEditor(TSynEdit* editor) {
    auto it = std::find(editors_.begin(), editors_.end(), editor);
    if (it == editors_.end()) return;
    // Closes an open pop-up before its editor is detached, so no view stays open for an editor
    // that is no longer watched.
    if (active_ == editor) Cancel();
    if (triggered_ == editor) triggered_ = nullptr;
    editor->engine()->removeEventFilter(filter_.get());
    static_cast<EditorFilter*>(filter_.get())->forget(editor);
    editors_.erase(it);
}

void TSynCompletionProposal::Execute(TSynEdit* editor) {
    if (!editor) return;
    int start = 1;
    const QString word = wordBefore(*editor, start);
    bool can = true;
    // Both lists are emptied so OnExecute fills them fresh; a refused call also closes any pop-up
    // that is open.
    items_.clear();
    inserts_.clear();
    if (onExecute_) onExecute_(this, editor, word, can);
    if (!can) {
        Cancel();
        return;
    }
    active_ = editor;
    wordStart_ = start;
    refilter();
    // refilter can Cancel (for example when the caret is left of the word), so active_ is checked
    // again before showing.
    if (active_) showView();
}

QStringList TSynCompletionProposal::VisibleItems() const {
    QStringList out;
    // value() gives an empty string for an index that items_ lacks.
    for (int i : shown_)
        out.append(items_.value(i));
    return out;
}

void TSynCompletionProposal::refilter() {
    if (!active_) return;
    // The word from its start to the caret; leaving it closes the pop-up.
    const QString line = active_->Line(active_->CaretY() - 1);
    const int caret = active_->CaretX() - 1;
    if (caret < wordStart_ - 1) return Cancel();
    // Example: wordStart_ 11 and CaretX 14 give caret 13 and typed = mid(10, 3), the three
    // characters typed so far.
    const QString typed = line.mid(wordStart_ - 1, caret - (wordStart_ - 1));
    for (QChar c : typed)
        if (!isWordChar(c)) return Cancel();
    shown_.clear();
    for (int i = 0; i < items_.size(); ++i) {
        // An item with no insert text at its index is matched by its display text.
        const QString& insert = i < inserts_.size() ? inserts_[i] : items_[i];
        if (insert.startsWith(typed, Qt::CaseInsensitive)) shown_.push_back(i);
    }
    // Each refilter puts the selection back on the first shown row, or -1 when none is shown.
    position_ = shown_.empty() ? -1 : 0;
    if (view_) {
        view_->list->clear();
        for (int i : shown_)
            view_->list->addItem(items_.value(i));
        if (position_ >= 0) view_->list->setCurrentRow(position_);
    }
}

void TSynCompletionProposal::showView() {
    if (!view_) view_ = std::make_unique<CompletionView>(FormattedItems);
    view_->title->setText(Title);
    view_->title->setVisible(!Title.isEmpty());
    view_->list->clear();
    for (int i : shown_)
        view_->list->addItem(items_.value(i));
    if (position_ >= 0) view_->list->setCurrentRow(position_);
    // The row height is the larger of the list's row hint and the font height; for example, 16
    // pixels, 20 lines and no title give a frame 324 pixels high.
    const int row = std::max(view_->list->sizeHintForRow(0), view_->fontMetrics().height());
    const int titleHeight = Title.isEmpty() ? 0 : view_->title->sizeHint().height();
    view_->resize(Width, row * NbLinesInWindow + titleHeight + 4);
    QsciScintilla* e = active_->engine();
    const long pos = e->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
    const int x = int(e->SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0, pos));
    const int y = int(e->SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0, pos));
    const int h = int(e->SendScintilla(QsciScintillaBase::SCI_TEXTHEIGHT, 0));
    // Scintilla gives the caret's pixel point in the viewport; adding the text height places the
    // pop-up under the caret line.
    QPoint at = e->viewport()->mapToGlobal(QPoint(x, y + h));
    if (QScreen* s = QGuiApplication::screenAt(at)) {
        const QRect area = s->availableGeometry();
        // Flips above the caret line when the bottom would overflow. X is clamped so the right
        // edge stays on screen, or kept at the left edge if the screen is narrower than Width.
        if (at.y() + view_->height() > area.bottom()) at.setY(at.y() - h - view_->height());
        at.setX(std::clamp(at.x(), area.left(), std::max(area.left(), area.right() - Width)));
    }
    view_->move(at);
    view_->show();
}

void TSynCompletionProposal::move(int to) {
    if (shown_.empty()) return;
    // Clamped, so Page Up from row 2 lands on row 0.
    position_ = std::clamp(to, 0, int(shown_.size()) - 1);
    if (view_) view_->list->setCurrentRow(position_);
}

void TSynCompletionProposal::Accept() {
    if (!active_) return;
    TSynEdit* e = active_;
    // The pick is read before Cancel, which clears shown_ and position_; Cancel comes first so the
    // pop-up closes even when nothing is inserted.
    const int pick = position_ >= 0 && position_ < int(shown_.size()) ? shown_[position_] : -1;
    Cancel();
    if (pick < 0 || e->ReadOnly()) return;
    const QString insert = pick < inserts_.size() ? inserts_[pick] : items_[pick];
    // The whole word the caret is in gives way to the insert text.
    const QString line = e->Line(e->CaretY() - 1);
    // end runs past the caret over the rest of the word, so the whole word is replaced, not only
    // the part before the caret.
    int end = e->CaretX() - 1;
    while (end < line.size() && isWordChar(line[end]))
        ++end;
    // The line's start offset is the caret offset minus its 0-based column.
    const qsizetype lineStart = e->CaretOffset() - (e->CaretX() - 1);
    e->SetSelection(lineStart + wordStart_ - 1, lineStart + end);
    e->SetSelText(insert);
}

void TSynCompletionProposal::Cancel() {
    active_ = nullptr;
    shown_.clear();
    position_ = -1;
    if (view_) view_->hide();
}

bool TSynCompletionProposal::editorEvent(TSynEdit* editor, QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress:
        return handleKey(editor, static_cast<QKeyEvent*>(event));
    case QEvent::FocusOut:
    case QEvent::Hide:
        // Only this editor's pop-up is closed; the event is never swallowed.
        if (active_ == editor) Cancel();
        return false;
    default:
        return false;
    }
}

bool TSynCompletionProposal::handleKey(TSynEdit* editor, QKeyEvent* key) {
    const QKeySequence pressed(key->keyCombination());
    // The shortcut is checked before anything else, so pressing it while open runs Execute again.
    if (!shortCut_.isEmpty() && pressed == shortCut_) {
        Execute(editor);
        return true;
    }
    const QString text = key->text();
    if (active_ == editor) {
        const int page = std::max(NbLinesInWindow - 1, 1);
        switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Tab:
            Accept();
            return true;
        case Qt::Key_Escape:
            Cancel();
            return true;
        case Qt::Key_Up:
            move(position_ - 1);
            return true;
        case Qt::Key_Down:
            move(position_ + 1);
            return true;
        case Qt::Key_PageUp:
            move(position_ - page);
            return true;
        case Qt::Key_PageDown:
            move(position_ + page);
            return true;
        case Qt::Key_Home:
            move(0);
            return true;
        case Qt::Key_End:
            move(int(shown_.size()) - 1);
            return true;
        default:
            break;
        }
        // An end-of-token key accepts and then falls through, returning false so the editor types
        // the character. With the defaults, "." accepts and then, as a trigger, schedules a new
        // pop-up.
        if (text.size() == 1 && EndOfTokenChr.contains(text[0])) {
            // Accept, then let the character be typed.
            Accept();
        } else {
            // The editor handles the key first; the list follows what it typed.
            QTimer::singleShot(0, view_.get(), [this, editor] {
                if (active_ == editor) refilter();
                if (active_ && shown_.empty()) Cancel();
            });
            return false;
        }
    }
    if (text.size() == 1 && TriggerChars.contains(text[0])) {
        triggered_ = editor;
        // Starting again restarts the interval, so triggers typed in quick succession open one
        // pop-up.
        static_cast<QTimer*>(timer_.get())->start(TimerInterval);
    }
    return false;
}

} // namespace editor
