#pragma once
// The command line: its tokens and the four values read from them once, at
// the data module's creation.
//
// On Linux the shell has already split the command line into arguments, so
// the program passes its arguments (without its own name) as the tokens;
// ParseCommandLine splits a whole command-line text the platform's way, for
// a line that arrives as one text.

#include "platform/rtl/widestringlist.h"

#include <QString>
#include <QStringList>
#include <memory>

namespace host {

// The tokens of a whole command line, without the program's own name and
// without empty tokens. A token quoted as a whole loses its quotes; an
// unclosed quote makes the rest of the line one token, quote included; a
// quote inside a token (Script="a b.kss") runs it to the closing quote, and
// the quotes are not part of it.
QStringList ParseCommandLine(const QString& commandLine);

struct CommandLine {
    // The script of the "Script" token (relative values under the catalogue
    // root); empty when there is none or the file does not exist.
    QString CmdScriptFile;
    // The "Execute" token read as a Boolean.
    bool CmdExecute = false;
    // The "Files" value split at "|", empty pieces included.
    std::unique_ptr<rtl::TWideStringList> CmdFiles;
    // Every other token, in order.
    std::unique_ptr<rtl::TWideStringList> CmdExtra;
};

// Reads the four values from the tokens; catalogRoot is the catalogue's
// folder (with its trailing "/"), against which relative "Script" values are
// taken. Token names are compared without regard to case.
CommandLine ReadCommandLine(const QStringList& tokens, const QString& catalogRoot);

} // namespace host
