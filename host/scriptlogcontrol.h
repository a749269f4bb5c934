#pragma once
// TScriptLog: the program's message list, a flat multi-select list of
// lines. The main window shows one for the catalogue, the runs and the
// scripts' own messages; the script editor has one for its compile results.
// Two kinds of lines: messages added by the program or a script (each may
// carry a double-click callback) and the compiler's messages of a script
// host, which lead back to the source on a double click. Error and warning
// lines raise OnCriticalMessageAdded (compiler warnings are info lines).
// Its pop-up menu copies the selected lines (Ctrl+C) and saves the whole
// log to a file (Ctrl+S); the keys work while the log has the focus.

#include "host/scriptlog.h"
#include "platform/vtree/virtualstringtree.h"

#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>

namespace vcl {
class TCustomImageList;
class TMenuItem;
class TPopupMenu;
} // namespace vcl

namespace host {

// One line of the log.
struct TLogLine {
    bool IsUserMessage = false; // added by AddMessage, else a compiler message
    std::int32_t Row = 0;       // compiler message: line in its file
    std::int32_t Col = 0;       // compiler message: column
    TMessageType Kind = TMessageType::mtNone;
    QString MsgType;    // compiler message: the compiler's word for its type
    QString UnitFile;   // compiler message: the file it concerns
    QString ScriptFile; // compiler message: the script that was compiled
    QString Text;
    rtl::TNotifyEvent OnClick; // user message: what a double click does
};

class TScriptLog : public vtree::TVirtualStringTree, public ScriptLog {
    KS_RTL_CLASS(TScriptLog, "TScriptLog", vtree::TVirtualStringTree)
public:
    // images: the program's 16-pixel list (the "MAIN" strip); without one
    // the log loads the strip from the resource library itself.
    explicit TScriptLog(rtl::TComponent* owner = nullptr, vcl::TCustomImageList* images = nullptr);
    ~TScriptLog() override;

    // Appends a user line, scrolls it into view (not centred) and, for an
    // error or a warning, raises OnCriticalMessageAdded.
    void AddMessage(TMessageType kind, const QString& text) override;
    void AddMessage(TMessageType kind, const QString& text, rtl::TNotifyEvent onClick);
    // One line per compiler message of a host that has just compiled, in
    // the compiler's order; the last one is scrolled into view.
    void AddCompilerMessages(const TPSScriptEx& host) override;

    // The record of a line (nullptr for a null node).
    const TLogLine* Line(vtree::PVirtualNode node) const;
    // What a line shows: a user line its text; a compiler line
    // "[MsgType] Unit.ksu (row:col): text".
    static QString LineText(const TLogLine& line);
    // The lines as copied and saved: the nine-character kind column and the
    // text, top to bottom; every line, or the selected ones.
    QStringList CollectLines(bool selectedOnly) const;

    // Puts the selected lines on the clipboard as Unicode text (CR LF
    // between them, trailing blanks and line ends cut); with nothing
    // selected the clipboard is left as it is.
    void CopySelected();
    // Asks for a ".log" file (settings section "Application") and writes
    // every line to it as UTF-16 LE text with a byte-order mark and CR LF,
    // durably. False when the user cancelled.
    bool SaveToFile();

    rtl::TNotifyEvent OnCriticalMessageAdded;
    // Opens a file in the script editor with its owner script, the caret at
    // row and column. The data module installs it; unset, a compiler line's
    // double click does nothing.
    std::function<void(const QString& fileName, const QString& ownerScript, int row, int col)>
        OpenInEditor;

    vcl::TPopupMenu* Menu() const { return menu_; }
    vcl::TMenuItem* CopyItem() const { return copyItem_; }
    vcl::TMenuItem* SaveItem() const { return saveItem_; }

protected:
    void HandleNodeDblClick(const vtree::THitInfo& hit) override;
    void DoChange(vtree::PVirtualNode node) override;

private:
    vtree::PVirtualNode append(TLogLine line);
    void updateCopyItem();

    std::unique_ptr<vcl::TCustomImageList> ownImages_;
    vcl::TPopupMenu* menu_ = nullptr;
    vcl::TMenuItem* copyItem_ = nullptr;
    vcl::TMenuItem* saveItem_ = nullptr;
};

} // namespace host
