#pragma once
// TSynEdit: the source edit control over QScintilla. The control owns its
// QScintilla engine for its whole life (the text, the caret, the selection,
// the undo history and the highlighting live there, as a document would);
// its widget only shows the engine, so a widget thrown away and made again
// loses nothing. Lines are 0-based, the caret (CaretX, CaretY) 1-based.
// Offsets (selection, search) are UTF-16 positions in Text().

#include "platform/editor/synsearch.h"
#include "platform/rtl/object.h"
#include "platform/rtl/textfile.h"
#include "platform/vcl/wincontrol.h"

#include <QFont>
#include <QString>
#include <QStringList>
#include <memory>

class QsciScintilla;

namespace editor {

class TSynPasSyn;

// The font of every edit control and every highlighter style: the system's
// fixed-width font at 10 points.
QFont EditorFont();

enum class TSynStatusChange : std::uint8_t {
    scCaretX,
    scCaretY,
    scInsertMode,
    scModified,
    scReadOnly,
    scSelection,
};
using TSynStatusChanges = rtl::TSet<TSynStatusChange>;
using TStatusChangeEvent = rtl::TEvent<void(rtl::TObject* sender, TSynStatusChanges changes)>;
// Asked for each hit of a search-and-replace with ssoPrompt; line and column
// are the hit's, 1-based.
using TReplaceTextEvent =
    rtl::TEvent<void(rtl::TObject* sender, const QString& search, const QString& replace, int line,
                     int column, TSynReplaceAction& action)>;

enum class TSynEditorOption : std::uint8_t {
    eoAltSetsColumnMode,
    eoAutoIndent,
    eoDragDropEditing,
    eoEnhanceEndKey,
    eoGroupUndo,
    eoHideShowScrollbars,
    eoRightMouseMovesCursor,
    eoScrollPastEol,
    eoShowScrollHint,
    eoSmartTabDelete,
    eoSmartTabs,
    eoTabIndent,
    eoTabsToSpaces,
    eoTrimTrailingSpaces,
};
using TSynEditorOptions = rtl::TSet<TSynEditorOption>;

// The line ends a text is kept and saved with: CR LF, LF or CR.
enum class TSynEditFileFormat : std::uint8_t { sffDos, sffUnix, sffMac };

class TSynEdit : public vcl::TWinControl {
    KS_RTL_CLASS(TSynEdit, "TSynEdit", vcl::TWinControl)
public:
    explicit TSynEdit(rtl::TComponent* owner = nullptr);
    ~TSynEdit() override;

    // --- text ---
    QString Text() const;
    // Replaces the whole text; the caret goes to the start. A text with a
    // line break sets FileFormat to its first break's kind, and every line
    // of it takes that kind; a text without one keeps FileFormat.
    void SetText(const QString& text);
    // The line ends of the text: new lines get them, and SaveToFile writes
    // every line with them. A new control has sffDos.
    TSynEditFileFormat FileFormat() const noexcept { return fileFormat_; }
    // Changes the kind of every line end of the text as well.
    void SetFileFormat(TSynEditFileFormat format);
    // The line break of FileFormat.
    QString LineBreak() const;
    int LineCount() const;
    QString Line(int index) const; // without its line break
    QStringList Lines() const;
    // Loads with the encoding detection of editorfile.h; the undo history is
    // cleared and Modified is false. A failure leaves the text as it was.
    rtl::FileResult LoadFromFile(const QString& path);
    // Saves as UTF-8 with a byte-order mark, every line ending with
    // LineBreak; on success Modified is false.
    rtl::FileResult SaveToFile(const QString& path);

    // --- caret and selection ---
    int CaretX() const; // column, from 1
    int CaretY() const; // line, from 1
    void SetCaretXY(int x, int y);
    qsizetype CaretOffset() const;
    bool SelAvail() const;
    QString SelText() const;
    // Replaces the selection (inserts at the caret when there is none).
    void SetSelText(const QString& text);
    qsizetype SelStart() const;
    qsizetype SelEnd() const;
    // Selects [start, end); the caret goes to end (which may be before start).
    void SetSelection(qsizetype start, qsizetype end);
    void SelectAll();
    void ClearSelection(); // deletes the selected text

    // The word the caret is in or touches; empty when none.
    QString WordAtCursor() const;
    // The text from the start of that word to the caret.
    QString WordBeforeCursor() const;
    // The line's text from the start of the word at the caret (1-based column
    // of that start in WordStartX).
    int WordStartX() const;

    // --- states ---
    bool Modified() const;
    void SetModified(bool modified);
    bool ReadOnly() const;
    void SetReadOnly(bool readOnly);
    bool InsertMode() const;
    void SetInsertMode(bool insert);

    bool CanUndo() const;
    bool CanRedo() const;
    bool CanPaste() const;
    void Undo();
    void Redo();
    void CopyToClipboard();
    void CutToClipboard();
    void PasteFromClipboard();

    // --- look and behaviour ---
    TSynEditorOptions Options() const noexcept { return options_; }
    void SetOptions(TSynEditorOptions options);
    int TabWidth() const noexcept { return tabWidth_; }
    void SetTabWidth(int width);
    bool WantTabs() const noexcept { return wantTabs_; }
    void SetWantTabs(bool want);
    // Line numbers in the gutter (from 1, auto-sized, no leading zeros), with
    // the offsets left and right of them.
    void SetGutter(bool lineNumbers, int leftOffset, int rightOffset);
    // nullptr: plain text.
    void SetHighlighter(TSynPasSyn* highlighter);
    TSynPasSyn* Highlighter() const noexcept { return highlighter_; }
    // The indicator that marks addresses (http://, https://, ftp://, www.,
    // mailto:) in the text; re-marked after each change.
    static constexpr int kAddressIndicator = 8;
    // [offset, length] of each marked address.
    QList<std::pair<qsizetype, qsizetype>> Addresses() const;

    // --- search ---
    // Finds (and with ssoReplace replaces) search. Without ssoReplaceAll one
    // occurrence is found and selected (replaced with ssoReplace); with it
    // every occurrence in scope, asking OnReplaceText for each under
    // ssoPrompt. Returns the number found (or replaced); 0 when nothing.
    int SearchReplace(const QString& search, const QString& replace, TSynSearchOptions options);

    const TStatusChangeEvent& OnStatusChange() const noexcept { return onStatusChange_; }
    void SetOnStatusChange(TStatusChangeEvent e) { onStatusChange_ = std::move(e); }
    const TReplaceTextEvent& OnReplaceText() const noexcept { return onReplaceText_; }
    void SetOnReplaceText(TReplaceTextEvent e) { onReplaceText_ = std::move(e); }

    // The QScintilla engine (the completion pop-up and the widget attach to it).
    QsciScintilla* engine() const noexcept { return engine_.get(); }
    // Tells OnStatusChange (also called by the engine's signals).
    void StatusChanged(TSynStatusChanges changes);

private:
    friend class SynEditHolder;
    qsizetype offsetOf(int line, int index) const;
    void lineIndexOf(qsizetype offset, int& line, int& index) const;
    void markAddressLines(int first, int last);
    void applyOptions();
    void applyGutter();
    void checkCaret();

    std::unique_ptr<QsciScintilla> engine_;
    TSynPasSyn* highlighter_ = nullptr;
    TSynEditorOptions options_;
    TSynEditFileFormat fileFormat_ = TSynEditFileFormat::sffDos;
    int tabWidth_ = 8;
    bool wantTabs_ = false;
    bool insertMode_ = true;
    bool forcedModified_ = false;
    bool gutterNumbers_ = false;
    int gutterLeft_ = 0, gutterRight_ = 0;
    int lastLine_ = 0, lastIndex_ = 0;
    TStatusChangeEvent onStatusChange_;
    TReplaceTextEvent onReplaceText_;
};

} // namespace editor
