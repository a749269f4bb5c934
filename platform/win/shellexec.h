#pragma once
// The shell's "open" of a file (ShellExecute) without a command string: a
// program is started directly with an argument vector, everything else (a
// document, a folder, an address) is handed to the desktop's handler as a
// URL through the shell-open seam. Program starts go through the
// process-start seam, so tests record the argument vector instead of
// starting anything.

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace win {

// The instance results of ShellExecute: above 32 is success.
enum : int {
    SE_ERR_FNF = 2,
    SE_ERR_PNF = 3,
    SE_ERR_ACCESSDENIED = 5,
    SE_ERR_NOASSOC = 31,
    SE_INSTANCE = 42, // what a successful call answers here
};

class ProcessStarter {
public:
    virtual ~ProcessStarter() = default;
    // Starts program (an absolute path) detached with args in workingDirectory.
    virtual bool startDetached(const QString& program, const QStringList& args,
                               const QString& workingDirectory) = 0;
};

// The installed starter (QProcess::startDetached until another is installed).
ProcessStarter& processStarter();
// Installs starter (nullptr puts the QProcess one back) and returns the one
// it replaces.
std::unique_ptr<ProcessStarter> setProcessStarter(std::unique_ptr<ProcessStarter> starter);

class QtProcessStarter final : public ProcessStarter {
public:
    bool startDetached(const QString& program, const QStringList& args,
                       const QString& workingDirectory) override;
};

class RecordingProcessStarter final : public ProcessStarter {
public:
    struct Start {
        QString program;
        QStringList args;
        QString workingDirectory;
    };
    bool startDetached(const QString& program, const QStringList& args,
                       const QString& workingDirectory) override {
        started.push_back({program, args, workingDirectory});
        return answer;
    }
    std::vector<Start> started;
    bool answer = true;
};

// A Windows parameter text split into arguments the way a Windows program's
// start-up code splits its command line: blanks and tabs separate outside
// double quotes; 2n backslashes before a quote give n backslashes and the
// quote opens or closes a quoted part, 2n + 1 give n backslashes and a
// literal quote; other backslashes are literal; "" inside a quoted part is
// a literal quote. Single quotes mean nothing.
QStringList splitCommandLine(const QString& parameters);

// A file this system runs as a program: a regular file we may execute that
// is an ELF object or starts with "#!".
bool isProgramFile(const QString& path);

// Opens fileName (a path, "\" allowed, or an address with a scheme):
// a program is started with the split parameters in directory (empty: the
// program's folder); anything else goes to the desktop's handler as a URL,
// parameters and folder unused. SE_INSTANCE on success; SE_ERR_FNF for a
// file that does not exist, SE_ERR_PNF for a working folder that does not,
// SE_ERR_NOASSOC when no handler takes it, SE_ERR_ACCESSDENIED when a
// program does not start.
int shellExecute(const QString& fileName, const QString& parameters, const QString& directory);

} // namespace win
