#pragma once
// TSynCompletionProposal: the edit control's completion pop-up. The owner
// fills two parallel lists in OnExecute: ItemList (what the pop-up shows)
// and InsertList (what accepting an item puts in place of the word before
// the caret). The pop-up opens on its shortcut (Ctrl+Space) or, after the
// timer, when a trigger character (".") is typed; it shows only the items
// whose insert text starts with the word typed so far and follows the
// typing. Enter or Tab accepts the selected item; an end-of-token character
// accepts it and is then typed itself; Escape closes; Up, Down, Page Up,
// Page Down, Home and End move the selection. Formatted items show the kind
// word of a declaration ("function", "var", ...) in navy and its name in
// bold.

#include "platform/rtl/component.h"

#include <QKeySequence>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class QObject;
class QEvent;
class QKeyEvent;

namespace editor {

class TSynEdit;
class CompletionView;

// Asked to fill ItemList and InsertList; word is the text before the caret
// (a qualifier and a prefix: "List.Cou"). canExecute false keeps it closed.
using TCompletionExecuteEvent = rtl::TEvent<void(rtl::TObject* sender, TSynEdit* editor,
                                                 const QString& word, bool& canExecute)>;

class TSynCompletionProposal : public rtl::TComponent {
    KS_RTL_CLASS(TSynCompletionProposal, "TSynCompletionProposal", rtl::TComponent)
public:
    explicit TSynCompletionProposal(rtl::TComponent* owner = nullptr);
    ~TSynCompletionProposal() override;

    QStringList& ItemList() { return items_; }
    QStringList& InsertList() { return inserts_; }

    // The editors whose keys the pop-up watches.
    void AddEditor(TSynEdit* editor);
    void RemoveEditor(TSynEdit* editor);

    QKeySequence ShortCut() const { return shortCut_; }
    void SetShortCut(const QKeySequence& k) { shortCut_ = k; }
    QString EndOfTokenChr = QStringLiteral("()[]. ");
    QString TriggerChars = QStringLiteral(".");
    int TimerInterval = 100; // ms from a trigger character to the pop-up
    int NbLinesInWindow = 20;
    int Width = 400;
    QString Title;
    bool FormattedItems = true;

    const TCompletionExecuteEvent& OnExecute() const noexcept { return onExecute_; }
    void SetOnExecute(TCompletionExecuteEvent e) { onExecute_ = std::move(e); }

    // Opens the pop-up for editor at its caret (asks OnExecute first).
    void Execute(TSynEdit* editor);
    bool Active() const noexcept { return active_ != nullptr; }
    TSynEdit* ActiveEditor() const noexcept { return active_; }
    // What the open pop-up shows (the display texts), and the selected row.
    QStringList VisibleItems() const;
    int Position() const noexcept { return position_; }
    // Puts the selected item's insert text in place of the word.
    void Accept();
    void Cancel();

    // The pop-up's key handling for an editor's engine (an event filter).
    bool editorEvent(TSynEdit* editor, QEvent* event);

private:
    void refilter();
    void showView();
    void move(int to);
    bool handleKey(TSynEdit* editor, QKeyEvent* key);

    QStringList items_, inserts_;
    std::vector<int> shown_; // indices into items_ of the visible rows
    std::vector<TSynEdit*> editors_;
    std::unique_ptr<QObject> filter_;
    std::unique_ptr<CompletionView> view_;
    std::unique_ptr<QObject> timer_;
    TSynEdit* active_ = nullptr;
    TSynEdit* triggered_ = nullptr;
    int wordStart_ = 0; // 1-based column where the completed word starts
    int position_ = -1;
    QKeySequence shortCut_{Qt::CTRL | Qt::Key_Space};
    TCompletionExecuteEvent onExecute_;
};

// The display text split for drawing: the kind word, the name, the rest.
struct FormattedItem {
    QString kind, name, rest;
};
FormattedItem formatItem(const QString& display);

} // namespace editor
