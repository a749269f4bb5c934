#pragma once
// The script editor's code completion: what the pop-up lists for the word
// before the caret. It compiles the script the active tab belongs to (its
// owner script, else the tab's own text) with the editor's script host in
// completion mode, so every unit open in the editor is read from its
// unsaved text and what was just typed counts. A text that does not compile
// still lists the API and the declarations before the error. Nothing is
// logged and nothing is asked.

#include <QString>
#include <QStringList>

namespace host {

class TPSScriptEx;

struct CompletionItems {
    QStringList display; // "function IntToStr(Value: Integer): string"
    QStringList insert;  // "IntToStr"
};

// scriptFile: the file of the script to compile (may be empty); text: the
// script's text to compile (the editor's copy or the file's). word: the text
// before the caret (a dotted qualifier and a prefix).
CompletionItems ListCompletion(TPSScriptEx& script, const QString& scriptFile, const QString& text,
                               const QString& word);

} // namespace host
