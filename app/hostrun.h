#pragma once
// The windowless run of one script through the real data module and script
// host: the command-line tokens fill CmdFiles and CmdExtra as for the
// program, the log lines go to the sink as the log window would save them.

#include <QString>
#include <QStringList>
#include <functional>

namespace app {

// Exit codes: 0 the script ran to its end, 2 it failed to compile, to load,
// to be read or to run.
int runScriptWindowless(const QString& fileName, const QStringList& tokens,
                        const std::function<void(const QString& line)>& sink);

} // namespace app
