#pragma once
// ScriptLog: where a compile-and-run reports. The main window's log list
// implements it; the program without its window writes the lines to the
// standard error stream, and tests record them.

#include <QString>

namespace host {

class TPSScriptEx;

// The log kinds, numbered as the script type TMessageType sees them.
enum class TMessageType { mtNone = 0, mtError = 1, mtInfo = 2, mtWarning = 3 };

class ScriptLog {
public:
    virtual ~ScriptLog() = default;
    // Appends a user line of the kind.
    virtual void AddMessage(TMessageType kind, const QString& text) = 0;
    // Appends one line for each compiler message of a host that has just
    // compiled, in the compiler's order.
    virtual void AddCompilerMessages(const TPSScriptEx& host) = 0;
};

} // namespace host
