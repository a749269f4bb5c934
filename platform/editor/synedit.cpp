/*
 * Puts a QScintilla engine behind a VCL-style edit control, with the engine owned by the control
 * for its whole life. A holder widget, made through a backend registered once for the class, only
 * borrows the engine and shows it. Text positions go out as UTF-16 offsets, worked out from a line
 * table over a fresh snapshot of the text, and carets go out as 1-based columns and lines. Engine
 * signals become StatusChanged notifications, and every setter for options or the gutter pushes
 * the whole setup to the engine again. Addresses found in the text get an indicator, redone line
 * by line on each insert or delete.
 */
#include "platform/editor/synedit.h"

#include "platform/editor/editorfile.h"
#include "platform/editor/pascalhighlighter.h"
#include "platform/editor/qsci_p.h"
#include "platform/vcl/widgetbackend.h"

#include <QFontDatabase>
#include <QPointer>
#include <QRegularExpression>
#include <QResizeEvent>
#include <QWidget>

#include <algorithm>

namespace editor {

namespace {

using SB = QsciScintillaBase;

// Line starts of a text snapshot, for turning UTF-16 offsets into the
// engine's line and character index and back.
class LineTable {
public:
    // starts_ holds the offset just after each line end, with 0 for the first line; for
    // "a\r\nb\rc" the CR LF pair counts once and the starts are 0, 3 and 5.
    explicit LineTable(const QString& text) {
        starts_.push_back(0);
        // A line ends with LF, CR LF or a lone CR (a file of CR line ends).
        for (qsizetype i = 0; i < text.size(); ++i)
            if (text[i] == u'\n' ||
                (text[i] == u'\r' && (i + 1 == text.size() || text[i + 1] != u'\n')))
                starts_.push_back(i + 1);
    }
    void lineIndex(qsizetype offset, int& line, int& index) const {
        auto it = std::upper_bound(starts_.begin(), starts_.end(), offset);
        line = int(it - starts_.begin()) - 1;
        index = int(offset - starts_[line]);
    }
    // Only the line is clamped, so an index past the line's end gives an offset on a following
    // line.
    qsizetype offset(int line, int index) const {
        line = std::clamp(line, 0, int(starts_.size()) - 1);
        return starts_[line] + index;
    }

private:
    std::vector<qsizetype> starts_;
};

const QRegularExpression& addressPattern() {
    static const QRegularExpression re(
        QStringLiteral(R"((?:(?:https?|ftp)://|www\.|mailto:)[^\s"'<>()\[\]{}]+)"),
        QRegularExpression::CaseInsensitiveOption);
    return re;
}

// With setUtf8(true), engine positions count UTF-8 bytes while QString counts UTF-16 units: "é" is
// 1 unit but 2 bytes.
int utf8Length(QStringView s) {
    return int(s.toUtf8().size());
}

// CR LF comes first in the alternation so a Windows break is replaced as one break, not two.
const QRegularExpression& anyLineBreak() {
    static const QRegularExpression re(QStringLiteral("\\r\\n|\\r|\\n"));
    return re;
}

// sffDos, and any value not listed, falls through to Windows line ends.
QsciScintilla::EolMode eolModeOf(TSynEditFileFormat format) {
    switch (format) {
    case TSynEditFileFormat::sffUnix:
        return QsciScintilla::EolUnix;
    case TSynEditFileFormat::sffMac:
        return QsciScintilla::EolMac;
    case TSynEditFileFormat::sffDos:
        break;
    }
    return QsciScintilla::EolWindows;
}

// Kept in step with eolModeOf, so breaks typed into the engine and breaks written by the text
// routines agree.
QString lineBreakOf(TSynEditFileFormat format) {
    switch (format) {
    case TSynEditFileFormat::sffUnix:
        return QStringLiteral("\n");
    case TSynEditFileFormat::sffMac:
        return QStringLiteral("\r");
    case TSynEditFileFormat::sffDos:
        break;
    }
    return QStringLiteral("\r\n");
}

// The kind of the text's first line break; false when it has none.
bool formatOf(const QString& text, TSynEditFileFormat& format) {
    // Only the first break counts: "a\r\nb\n" is sffDos; when there is no break, format is left as
    // the caller set it.
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'\n') {
            format = TSynEditFileFormat::sffUnix;
            return true;
        }
        if (text[i] == u'\r') {
            const bool dos = i + 1 < text.size() && text[i + 1] == u'\n';
            format = dos ? TSynEditFileFormat::sffDos : TSynEditFileFormat::sffMac;
            return true;
        }
    }
    return false;
}

} // namespace

// The control's widget: it shows the control's engine while it lives and
// gives the engine back when it goes.
class SynEditHolder : public QWidget {
public:
    // The engine is only borrowed, being owned by the TSynEdit; the focus proxy passes focus given
    // to the holder on to the engine.
    SynEditHolder(TSynEdit& edit, QWidget* parent) : QWidget(parent), engine_(edit.engine()) {
        engine_->setParent(this);
        engine_->setGeometry(rect());
        engine_->show();
        setFocusProxy(engine_);
    }
    // Detaching before QWidget's destructor deletes its children keeps the control's engine alive
    // for a later holder; the QPointer is null if the engine went first.
    ~SynEditHolder() override {
        if (engine_) {
            engine_->hide();
            engine_->setParent(nullptr);
        }
    }
    QsciScintilla* engine() const { return engine_; }

protected:
    // Keeps the engine covering the whole holder.
    void resizeEvent(QResizeEvent* e) override {
        if (engine_) engine_->setGeometry(QRect(QPoint(), e->size()));
    }

private:
    QPointer<QsciScintilla> engine_;
};

namespace {

// Tells the VCL layer how to build this control's widget and which widgets get its input.
class SynEditBackend : public vcl::WidgetBackend {
public:
    QWidget* createWidget(vcl::TControl& control, QWidget* parent) const override {
        return new SynEditHolder(static_cast<TSynEdit&>(control), parent);
    }
    std::vector<QWidget*> inputWidgets(QWidget& widget) const override {
        auto* h = dynamic_cast<SynEditHolder*>(&widget);
        // Scintilla takes mouse input and paints on its scroll area's viewport, so that widget is
        // listed along with the engine.
        if (h && h->engine()) return {&widget, h->engine(), h->engine()->viewport()};
        return {&widget};
    }
    QPalette::ColorRole colorRole() const override { return QPalette::Base; }
    QPalette::ColorRole textRole() const override { return QPalette::Text; }
};

void registerSynEditBackend() {
    // A function-local static runs the lambda once, so every later TSynEdit construction skips the
    // registration.
    static const bool done = [] {
        static const SynEditBackend backend;
        vcl::registerBackend(TSynEdit::staticClassInfo(), &backend);
        return true;
    }();
    (void)done;
}

} // namespace

// The same font is used by the engine, its margins and the highlighter's styles, so they line up.
QFont EditorFont() {
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSize(10);
    return font;
}

TSynEdit::TSynEdit(rtl::TComponent* owner)
    : vcl::TWinControl(owner), engine_(std::make_unique<QsciScintilla>()) {
    registerSynEditBackend();
    SetTabStop(true);
    QsciScintilla* e = engine_.get();
    // From here on every position sent to or read from the engine is a UTF-8 byte position.
    e->setUtf8(true);
    e->setFont(EditorFont());
    e->setMarginsFont(EditorFont());
    e->setEolMode(eolModeOf(fileFormat_));
    // Margin 1 gets no width, so only the line-number margin can show.
    e->setMarginWidth(1, 0);
    e->SendScintilla(SB::SCI_INDICSETSTYLE, kAddressIndicator, SB::INDIC_PLAIN);
    e->SendScintilla(SB::SCI_INDICSETFORE, kAddressIndicator, 0xFF0000); // blue (BGR)
    // Caret moves reach checkCaret, which reports only a line or column that differs from the last
    // one seen.
    QObject::connect(e, &QsciScintilla::cursorPositionChanged, e,
                     [this](int, int) { checkCaret(); });
    QObject::connect(e, &QsciScintilla::modificationChanged, e,
                     [this](bool) { StatusChanged({TSynStatusChange::scModified}); });
    QObject::connect(e, &QsciScintilla::selectionChanged, e,
                     [this] { StatusChanged({TSynStatusChange::scSelection}); });
    // SCN_UPDATEUI fires often; comparing against insertMode_ reports only real flips.
    QObject::connect(e, &QsciScintillaBase::SCN_UPDATEUI, e, [this](int) {
        // Scintilla toggles overwrite on the Insert key by itself.
        const bool insert = !engine_->overwriteMode();
        if (insert != insertMode_) {
            insertMode_ = insert;
            StatusChanged({TSynStatusChange::scInsertMode});
        }
    });
    // Only inserts and deletes re-mark addresses: the changed line plus linesAdded lines after it;
    // a delete's negative count is clamped to 0, so only its line is redone.
    QObject::connect(
        e, &QsciScintillaBase::SCN_MODIFIED, e,
        [this](int position, int type, const char*, int, int linesAdded, int, int, int, int, int) {
            if (!(type & (SB::SC_MOD_INSERTTEXT | SB::SC_MOD_DELETETEXT))) return;
            const int first = int(engine_->SendScintilla(SB::SCI_LINEFROMPOSITION, position));
            markAddressLines(first, first + std::max(linesAdded, 0));
        });
    // A new line count can need another digit, e.g. going from 99 to 100 lines.
    QObject::connect(e, &QsciScintilla::linesChanged, e, [this] { applyGutter(); });
    applyOptions();
    applyGutter();
}

TSynEdit::~TSynEdit() {
    // The widget shows the engine: it goes first.
    if (widgetExists()) DestroyWidget();
}

// --- text ---

QString TSynEdit::Text() const {
    return engine_->text();
}

// With "a\nb\r\nc" the first break is LF, so the format becomes sffUnix and the engine gets
// "a\nb\nc"; text with no break keeps the current format.
void TSynEdit::SetText(const QString& text) {
    TSynEditFileFormat format = fileFormat_;
    if (formatOf(text, format)) {
        // One kind of line end throughout: a line typed later gets the same.
        fileFormat_ = format;
        engine_->setEolMode(eolModeOf(format));
        QString uniform = text;
        uniform.replace(anyLineBreak(), lineBreakOf(format));
        engine_->setText(uniform);
    } else {
        engine_->setText(text);
    }
    // Putting the caret at the start and checking it at once reports the move even without a
    // repaint.
    engine_->setCursorPosition(0, 0);
    checkCaret();
}

// setEolMode covers breaks typed later, while convertEols rewrites the ones already there.
void TSynEdit::SetFileFormat(TSynEditFileFormat format) {
    fileFormat_ = format;
    engine_->setEolMode(eolModeOf(format));
    engine_->convertEols(eolModeOf(format));
}

QString TSynEdit::LineBreak() const {
    return lineBreakOf(fileFormat_);
}

void TSynEdit::checkCaret() {
    // The engine tells caret moves only when it repaints; moves made here
    // are told at once.
    int line = 0, index = 0;
    engine_->getCursorPosition(&line, &index);
    TSynStatusChanges c;
    if (line != lastLine_) c.include(TSynStatusChange::scCaretY);
    if (index != lastIndex_) c.include(TSynStatusChange::scCaretX);
    lastLine_ = line;
    lastIndex_ = index;
    if (!c.empty()) StatusChanged(c);
}

// "a\nb\n" has 3 engine lines with an empty last one, so this gives 2; empty text is 1 empty
// engine line, giving 0.
int TSynEdit::LineCount() const {
    // An empty last line after a final break is not a line of its own.
    const int n = engine_->lines();
    if (n > 1 && engine_->text(n - 1).isEmpty()) return n - 1;
    return engine_->text(0).isEmpty() && n == 1 ? 0 : n;
}

// The engine's line text includes its break, which is chopped; an index out of range gives an
// empty string.
QString TSynEdit::Line(int index) const {
    if (index < 0 || index >= engine_->lines()) return {};
    QString s = engine_->text(index);
    while (s.endsWith(u'\n') || s.endsWith(u'\r'))
        s.chop(1);
    return s;
}

QStringList TSynEdit::Lines() const {
    return rtl::splitLines(Text());
}

// On failure the editor's text is left as it was; on success the undo history is emptied, so a
// load can't be undone, and the text counts as unmodified.
rtl::FileResult TSynEdit::LoadFromFile(const QString& path) {
    rtl::TextFileContent content = loadEditorFile(path);
    if (!content.ok) return content;
    SetText(content.text);
    engine_->SendScintilla(SB::SCI_EMPTYUNDOBUFFER);
    SetModified(false);
    return content;
}

rtl::FileResult TSynEdit::SaveToFile(const QString& path) {
    QString text = Text();
    // Drops spaces and tabs before a CR, an LF or the end of the text: "x  \r\n" becomes "x\r\n".
    if (options_.has(TSynEditorOption::eoTrimTrailingSpaces)) {
        static const QRegularExpression trailing(QStringLiteral("[ \\t]+(?=[\\r\\n]|$)"));
        text.replace(trailing, QString());
    }
    // A line put in through the text routines (not typed) may bring a
    // break of its own kind: the file gets one kind.
    text.replace(anyLineBreak(), LineBreak());
    rtl::FileResult r = saveEditorFile(path, text);
    // A failed save leaves the modified state as it was.
    if (r.ok) SetModified(false);
    return r;
}

// --- caret and selection ---

int TSynEdit::CaretX() const {
    int line = 0, index = 0;
    engine_->getCursorPosition(&line, &index);
    return index + 1;
}

int TSynEdit::CaretY() const {
    int line = 0, index = 0;
    engine_->getCursorPosition(&line, &index);
    return line + 1;
}

void TSynEdit::SetCaretXY(int x, int y) {
    const int line = std::clamp(y - 1, 0, std::max(engine_->lines() - 1, 0));
    const int index = std::clamp(x - 1, 0, int(Line(line).size()));
    engine_->setCursorPosition(line, index);
    engine_->ensureCursorVisible();
    checkCaret();
}

// Each call builds a line table over the whole text.
qsizetype TSynEdit::CaretOffset() const {
    int line = 0, index = 0;
    engine_->getCursorPosition(&line, &index);
    return offsetOf(line, index);
}

bool TSynEdit::SelAvail() const {
    return engine_->hasSelectedText();
}

QString TSynEdit::SelText() const {
    return engine_->selectedText();
}

// insert leaves the caret before the new text, so the caret is moved past it by the text's length.
void TSynEdit::SetSelText(const QString& text) {
    if (engine_->hasSelectedText())
        engine_->replaceSelectedText(text);
    else
        engine_->insert(text), SetCaretXY(CaretX() + int(text.size()), CaretY());
}

// getSelection gives the selection in text order whichever end holds the caret; with no selection
// both ends are the caret's offset.
qsizetype TSynEdit::SelStart() const {
    if (!SelAvail()) return CaretOffset();
    int lf, xf, lt, xt;
    engine_->getSelection(&lf, &xf, &lt, &xt);
    return offsetOf(lf, xf);
}

qsizetype TSynEdit::SelEnd() const {
    if (!SelAvail()) return CaretOffset();
    int lf, xf, lt, xt;
    engine_->getSelection(&lf, &xf, &lt, &xt);
    return offsetOf(lt, xt);
}

// The engine puts the caret at the second pair, so an end before start gives a selection with the
// caret at its start.
void TSynEdit::SetSelection(qsizetype start, qsizetype end) {
    const LineTable table(Text());
    int lf, xf, lt, xt;
    table.lineIndex(start, lf, xf);
    table.lineIndex(end, lt, xt);
    engine_->setSelection(lf, xf, lt, xt);
    engine_->ensureCursorVisible();
    checkCaret();
}

void TSynEdit::SelectAll() {
    engine_->selectAll(true);
}

void TSynEdit::ClearSelection() {
    // A read-only editor keeps its selection.
    if (engine_->hasSelectedText() && !ReadOnly()) engine_->removeSelectedText();
}

namespace {
// [start, end) of the word around column index of line.
std::pair<int, int> wordSpan(const QString& line, int index) {
    // Moving outward over word characters from the index: on "foo bar", index 5 gives [4, 7), and
    // index 3, right after "foo", gives [0, 3).
    int start = std::clamp(index, 0, int(line.size()));
    int end = start;
    while (start > 0 && isWordChar(line[start - 1]))
        --start;
    while (end < line.size() && isWordChar(line[end]))
        ++end;
    return {start, end};
}
} // namespace

QString TSynEdit::WordAtCursor() const {
    const QString line = Line(CaretY() - 1);
    auto [start, end] = wordSpan(line, CaretX() - 1);
    return line.mid(start, end - start);
}

QString TSynEdit::WordBeforeCursor() const {
    const QString line = Line(CaretY() - 1);
    // Only the part left of the caret is returned: on "foobar" with the caret at index 3 this is
    // "foo".
    const int caret = std::min(CaretX() - 1, int(line.size()));
    auto [start, end] = wordSpan(line, caret);
    (void)end;
    return line.mid(start, caret - start);
}

int TSynEdit::WordStartX() const {
    const QString line = Line(CaretY() - 1);
    return wordSpan(line, CaretX() - 1).first + 1;
}

// --- states ---

bool TSynEdit::Modified() const {
    // forcedModified_ lets SetModified(true) mark the text modified without an edit; the engine's
    // flag covers real edits since its save point.
    return forcedModified_ || engine_->isModified();
}

void TSynEdit::SetModified(bool modified) {
    const bool was = Modified();
    forcedModified_ = modified;
    // Clearing also resets the engine's save point, so edits already made no longer count.
    if (!modified) engine_->setModified(false);
    if (was != Modified()) StatusChanged({TSynStatusChange::scModified});
}

bool TSynEdit::ReadOnly() const {
    return engine_->isReadOnly();
}

void TSynEdit::SetReadOnly(bool readOnly) {
    if (readOnly == ReadOnly()) return;
    engine_->setReadOnly(readOnly);
    StatusChanged({TSynStatusChange::scReadOnly});
}

bool TSynEdit::InsertMode() const {
    return insertMode_;
}

// insertMode_ is set before the engine is switched, so the SCN_UPDATEUI handler finds no change to
// report a second time.
void TSynEdit::SetInsertMode(bool insert) {
    if (insert == insertMode_) return;
    insertMode_ = insert;
    engine_->setOverwriteMode(!insert);
    StatusChanged({TSynStatusChange::scInsertMode});
}

// Undo and redo are refused while read-only, even when the engine has history.
bool TSynEdit::CanUndo() const {
    return !ReadOnly() && engine_->isUndoAvailable();
}
bool TSynEdit::CanRedo() const {
    return !ReadOnly() && engine_->isRedoAvailable();
}
bool TSynEdit::CanPaste() const {
    return engine_->SendScintilla(SB::SCI_CANPASTE) != 0;
}
void TSynEdit::Undo() {
    if (CanUndo()) engine_->undo();
}
void TSynEdit::Redo() {
    if (CanRedo()) engine_->redo();
}
void TSynEdit::CopyToClipboard() {
    engine_->copy();
}
void TSynEdit::CutToClipboard() {
    if (!ReadOnly()) engine_->cut();
}
void TSynEdit::PasteFromClipboard() {
    if (CanPaste()) engine_->paste();
}

// --- look and behaviour ---

void TSynEdit::SetOptions(TSynEditorOptions options) {
    options_ = options;
    applyOptions();
}

void TSynEdit::SetTabWidth(int width) {
    // Widths of 0 or below become 1.
    tabWidth_ = std::max(width, 1);
    applyOptions();
}

void TSynEdit::SetWantTabs(bool want) {
    wantTabs_ = want;
    applyOptions();
}

void TSynEdit::SetGutter(bool lineNumbers, int leftOffset, int rightOffset) {
    gutterNumbers_ = lineNumbers;
    gutterLeft_ = leftOffset;
    gutterRight_ = rightOffset;
    applyGutter();
}

void TSynEdit::applyGutter() {
    QsciScintilla* e = engine_.get();
    if (!gutterNumbers_) {
        e->setMarginWidth(0, 0);
        return;
    }
    // 1234 lines gives the width of "9999" in the line-number style, plus both offsets; an empty
    // text still gets the width of "9".
    e->setMarginType(0, QsciScintilla::NumberMargin);
    // Sized to the widest number, without leading zeros.
    const QString widest(QString::number(std::max(e->lines(), 1)).size(), u'9');
    const int text = int(
        e->SendScintilla(SB::SCI_TEXTWIDTH, SB::STYLE_LINENUMBER, widest.toLatin1().constData()));
    e->setMarginWidth(0, text + gutterLeft_ + gutterRight_);
}

void TSynEdit::applyOptions() {
    QsciScintilla* e = engine_.get();
    using O = TSynEditorOption;
    e->setTabWidth(tabWidth_);
    e->setIndentationWidth(0); // the tab width
    e->setIndentationsUseTabs(!options_.has(O::eoTabsToSpaces));
    e->setAutoIndent(options_.has(O::eoAutoIndent));
    // Either option makes Tab indent a selected block.
    e->setTabIndents(options_.has(O::eoTabIndent) || options_.has(O::eoSmartTabs));
    e->setBackspaceUnindents(options_.has(O::eoSmartTabDelete));
    e->SendScintilla(SB::SCI_SETMOUSESELECTIONRECTANGULARSWITCH,
                     options_.has(O::eoAltSetsColumnMode));
    // Hidden scroll bars show when the text needs them: the width tracks
    // the widest line seen instead of starting at the engine's 2000 pixels.
    const bool hideShow = options_.has(O::eoHideShowScrollbars);
    e->SendScintilla(SB::SCI_SETSCROLLWIDTHTRACKING, hideShow);
    e->SendScintilla(SB::SCI_SETSCROLLWIDTH, hideShow ? 1 : 2000);
    // Past the end of a line, not past the last line (no option asks that).
    e->SendScintilla(SB::SCI_SETENDATLASTLINE, true);
    if (options_.has(O::eoScrollPastEol))
        e->SendScintilla(SB::SCI_SETVIRTUALSPACEOPTIONS, 1);
    else
        e->SendScintilla(SB::SCI_SETVIRTUALSPACEOPTIONS, 0);
    // With the hint off, dwell events never fire.
    e->SendScintilla(SB::SCI_SETMOUSEDWELLTIME,
                     options_.has(O::eoShowScrollHint) ? 500 : SB::SC_TIME_FOREVER);
    // Without the option both scroll bars always show.
    e->setHorizontalScrollBarPolicy(options_.has(O::eoHideShowScrollbars) ? Qt::ScrollBarAsNeeded
                                                                          : Qt::ScrollBarAlwaysOn);
    e->setVerticalScrollBarPolicy(options_.has(O::eoHideShowScrollbars) ? Qt::ScrollBarAsNeeded
                                                                        : Qt::ScrollBarAlwaysOn);
}

void TSynEdit::SetHighlighter(TSynPasSyn* highlighter) {
    highlighter_ = highlighter;
    // Only a pointer is stored; passing null takes the lexer away.
    engine_->setLexer(highlighter ? highlighter->lexer() : nullptr);
    // Setting a lexer resets the styles, the line numbers' among them.
    engine_->setMarginsFont(EditorFont());
    applyGutter();
    // All lines are marked again from the start.
    markAddressLines(0, engine_->lines());
}

QList<std::pair<qsizetype, qsizetype>> TSynEdit::Addresses() const {
    QList<std::pair<qsizetype, qsizetype>> out;
    const QByteArray bytes = engine_->text().toUtf8();
    const int length = int(bytes.size());
    int pos = 0;
    // Indicator runs alternate between on and off; each step jumps to the end of the run holding
    // pos.
    while (pos < length) {
        const bool on =
            engine_->SendScintilla(SB::SCI_INDICATORVALUEAT, kAddressIndicator, pos) != 0;
        const int end = int(engine_->SendScintilla(SB::SCI_INDICATOREND, kAddressIndicator, pos));
        // Stops when no run ends past pos, so the loop can't spin in place.
        if (end <= pos) break;
        if (on) {
            const qsizetype from = QString::fromUtf8(bytes.left(pos)).size();
            const qsizetype len = QString::fromUtf8(bytes.mid(pos, end - pos)).size();
            out.append({from, len});
        }
        pos = end;
    }
    return out;
}

void TSynEdit::markAddressLines(int first, int last) {
    QsciScintilla* e = engine_.get();
    // first and last are inclusive; last is clamped to the final line.
    last = std::min(last, e->lines() - 1);
    e->SendScintilla(SB::SCI_SETINDICATORCURRENT, kAddressIndicator);
    for (int line = std::max(first, 0); line <= last; ++line) {
        const int lineStart = int(e->SendScintilla(SB::SCI_POSITIONFROMLINE, line));
        const int lineBytes = int(e->SendScintilla(SB::SCI_LINELENGTH, line));
        // The whole line is cleared before the skip below, so an edit that removes an address also
        // removes its mark.
        e->SendScintilla(SB::SCI_INDICATORCLEARRANGE, lineStart, lineBytes);
        const QString text = e->text(line);
        if (!text.contains(u':') && !text.contains(u'.')) continue;
        auto it = addressPattern().globalMatch(text);
        while (it.hasNext()) {
            const QRegularExpressionMatch m = it.next();
            // The match's UTF-16 start is turned into a byte offset by measuring the prefix in
            // UTF-8.
            const int from = lineStart + utf8Length(QStringView(text).left(m.capturedStart()));
            const int bytes = utf8Length(m.capturedView());
            e->SendScintilla(SB::SCI_INDICATORFILLRANGE, from, bytes);
        }
    }
}

// --- search ---

int TSynEdit::SearchReplace(const QString& search, const QString& replace,
                            TSynSearchOptions options) {
    using O = TSynSearchOption;
    // Returns how many matches were found, or how many were replaced when replacing; skipped and
    // cancelled ones don't count.
    if (search.isEmpty()) return 0;
    const bool backwards = options.has(O::ssoBackwards);
    const bool matchCase = options.has(O::ssoMatchCase);
    const bool wholeWord = options.has(O::ssoWholeWord);
    // In a read-only editor a replace request acts as a find.
    const bool doReplace = options.has(O::ssoReplace) && !ReadOnly();
    const bool all = options.has(O::ssoReplaceAll);
    bool prompt = options.has(O::ssoPrompt);

    QString text = Text();
    SearchRange range{0, text.size()};
    // The range is the selection only when a selection exists; otherwise it is the whole text.
    if (options.has(O::ssoSelectedOnly) && SelAvail()) range = {SelStart(), SelEnd()};
    qsizetype start;
    // Without a fixed scope the search goes on from the current selection: forward from its end
    // and backwards from its start, so a repeated find moves to the next match.
    if (options.has(O::ssoEntireScope) || options.has(O::ssoSelectedOnly))
        start = backwards ? range.to : range.from;
    else
        start = backwards ? SelStart() : SelEnd();

    int count = 0;
    bool grouped = false;
    while (true) {
        const qsizetype at = findText(text, search, start, range, backwards, matchCase, wholeWord);
        if (at < 0) break;
        ++count;
        SetSelection(at, at + search.size());
        if (!doReplace) {
            // Reselecting reversed puts the caret at the match's start, where the next backwards
            // search begins.
            if (backwards) SetSelection(at + search.size(), at);
            if (!all) break;
            start = backwards ? at : at + search.size();
            continue;
        }
        TSynReplaceAction action = TSynReplaceAction::raReplace;
        if (prompt && onReplaceText_) {
            int line, index;
            // The prompt gets 1-based line and column, taken from the snapshot, which is kept in
            // step with the engine.
            LineTable(text).lineIndex(at, line, index);
            onReplaceText_(this, search, replace, line + 1, index + 1, action);
        }
        // Cancel ends the loop, and an undo group already opened is still closed below.
        if (action == TSynReplaceAction::raCancel) {
            --count;
            break;
        }
        if (action == TSynReplaceAction::raSkip) {
            --count;
            start = backwards ? at : at + search.size();
            if (!all) break;
            continue;
        }
        // Choosing "replace all" at a prompt stops further prompts for this call.
        if (action == TSynReplaceAction::raReplaceAll) prompt = false;
        // The group opens at the first replacement, so all of one call's replacements undo as one
        // step.
        if (!grouped) {
            engine_->beginUndoAction();
            grouped = true;
        }
        engine_->replaceSelectedText(replace);
        // The snapshot follows the engine so later offsets match; replacing "ab" with "xyz" moves
        // range.to up by 1.
        text.replace(at, search.size(), replace);
        range.to += replace.size() - search.size();
        // A forward search goes on after the replacement, so replacing "a" with "aa" doesn't match
        // its own output.
        start = backwards ? at : at + replace.size();
        if (!all) break;
    }
    if (grouped) engine_->endUndoAction();
    return count;
}

void TSynEdit::StatusChanged(TSynStatusChanges changes) {
    // Notifications go nowhere while no handler is set.
    if (onStatusChange_) onStatusChange_(this, changes);
}

// Both conversions rebuild the line table from the whole current text on each call.
qsizetype TSynEdit::offsetOf(int line, int index) const {
    return LineTable(Text()).offset(line, index);
}

void TSynEdit::lineIndexOf(qsizetype offset, int& line, int& index) const {
    LineTable(Text()).lineIndex(offset, line, index);
}

} // namespace editor
