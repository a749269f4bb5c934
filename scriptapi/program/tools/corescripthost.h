#pragma once
// CoreScriptHost: the script host of the core build's `ksrun --host`. The
// program's own host (host/psscriptex.h) lives with the widgets; this one
// runs a catalogue-style script where only the layers without widgets (and
// the visual layer) are built, so the network and service scripts run under
// the sanitizers. It registers the platform's plug-ins, the visual ones when
// the build has them and the program's plug-ins without widgets, each at its
// place through the host's one place table; it sets the host's compiler
// options, and declares the host's message kinds, AddLogMessage and the
// command-line lists CmdFiles and CmdExtra. The host's other routines and
// variables (folders, buttons, MainForm) and unit lookup need the program's
// data module and are not declared: a script that uses them fails to
// compile with an unknown identifier.

#include "platform/pascal/scriptcomponent.h"
#include "platform/rtl/widestringlist.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace scriptapi {

class CoreScriptHost final : public pascal::ScriptComponent {
public:
    using Sink = std::function<void(const QString& line)>;
    // tokens: the program's command line ("Files=a|b" fills CmdFiles, every
    // other token goes to CmdExtra); sink: the log lines in the log's save
    // form (a nine-character kind column, then the text).
    CoreScriptHost(const QStringList& tokens, Sink sink);
    ~CoreScriptHost() override;

    // Reads the file as the host reads script texts, compiles and runs it.
    // 0 when the script ran to its end; 2 after a read, compile or run-time
    // error (each one a log line).
    int Run(const QString& fileName);

    // The kind column of a log line for TMessageType's value kind (0 to 3).
    static QString KindColumn(int kind);

protected:
    void CompileImport(pascal::Compiler& compiler) override;
    void CompileVariables(pascal::Compiler& compiler) override;
    void ExecImport(pascal::Executor& exec) override;
    void ExecVariables(pascal::Executor& exec) override;
    std::shared_ptr<void> CreateObjectModel(pascal::Executor& exec) override;

private:
    void log(int kind, const QString& text) const;

    Sink sink_;
    rtl::TWideStringList files_;
    rtl::TWideStringList extra_;
};

} // namespace scriptapi
