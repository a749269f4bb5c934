#pragma once
// TextScriptLog: a log kept as text lines in the form the log window saves
// them (a nine-character kind column, then the line's text), each line also
// handed to an optional sink. The program writes them to the standard error
// stream while it has no log window; tests read them back.

#include "host/scriptlog.h"

#include <QStringList>
#include <functional>

namespace host {

class TextScriptLog final : public ScriptLog {
public:
    void AddMessage(TMessageType kind, const QString& text) override;
    // "[Error] Unit (row:col): text" for each message: the name without
    // folder of the message's file (the script's when it names none, a unit's
    // file as the unit lookup finds it); errors are error lines, every other
    // message an info line.
    void AddCompilerMessages(const TPSScriptEx& host) override;

    const QStringList& Lines() const { return lines_; }
    void Clear() { lines_.clear(); }
    std::function<void(const QString& line)> Sink;

    // The kind column: "Error    ", "Info     ", "Waring   " or nine blanks.
    static QString KindColumn(TMessageType kind);

private:
    void append(TMessageType kind, const QString& text);
    QStringList lines_;
};

} // namespace host
