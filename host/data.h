#pragma once
// TData: the application's data module. It holds the program's 16-pixel
// image list, reads the command line, routes Application.OnException to
// HandleAppException, finds the units scripts use, shows files in the
// script editor, and turns a script file into a run: the compile step (or
// the load of its compiled code), the run with a new script host, the
// settings section and the wizard actions switched for the run and put back
// afterwards, the outcome logged. A run inside a run (a script starting
// another) puts the caller's section and actions back and leaves the
// catalogue page and the log's visibility alone.
//
// The windows it serves are reached through interfaces the program installs
// (the main window, its log, the script editor); each may be absent.

#include "host/commandline.h"
#include "host/scripteditortabs.h"

#include <QString>
#include <functional>
#include <memory>

namespace vcl {
class TCustomImageList;
}

namespace host {

class ScriptLog;
class TPSScriptEx;
class WizardWindow;

class TData {
public:
    // appPath: the program folder with a trailing "/"; empty takes the
    // folder of the program's own file. tokens: the command-line tokens
    // without the program's name.
    explicit TData(const QStringList& tokens = {}, const QString& appPath = {});
    ~TData();
    TData(const TData&) = delete;
    TData& operator=(const TData&) = delete;

    // The folder layout below the program folder (each with a trailing "/").
    const QString& AppPath() const { return appPath_; }
    QString ScriptsPath() const;
    QString CatalogPath() const;
    QString CommonPath() const;
    QString TemplatesPath() const;
    QString UploadPath() const;

    const CommandLine& Cmd() const { return cmd_; }
    // The 16-pixel pictures of the catalogue, the log and the program's
    // other lists: the strip "MAIN" of the resource library (empty without
    // one). 0 closed group, 1 open group, 2 plug-in, 3 script, 4 channel,
    // 5 info, 6 error, 7 warning.
    vcl::TCustomImageList& Images() const { return *images_; }

    // The windows the runs serve; nullptr when absent.
    WizardWindow* Main = nullptr;
    ScriptLog* MainLog = nullptr; // the log AddLogMessage writes to
    // The script editor once it exists; EditorFactory makes it on the first
    // OpenInEditor (the data module keeps it). Without either, nothing is
    // shown and runs compile the files on disk.
    ScriptEditorTabs* Editor = nullptr;
    ScriptEditorFactory EditorFactory;
    // Whether the catalogue marks a script as shipped compiled; unset, the
    // script's own header says so ("// Compiled = 1").
    std::function<bool(const QString& fileName)> IsShippedCompiled;

    // Finds the file of a used unit (folder may be empty: the scripts
    // folder). On success found is the full name, its last part as spelled
    // on disk.
    bool FindUnitFile(const QString& folder, const QString& scriptFile, const QString& unitName,
                      QString& found) const;
    // Loads the file into the host and compiles it; the compiler's messages
    // and, on success, the time it took go to log (may be nullptr). A file
    // that cannot be read raises rtl::Exception.
    bool CompileScript(TPSScriptEx& host, const QString& fileName, ScriptLog* log);
    // Compiles (or loads) and runs one script with a new host. True when it
    // ran to its end without an error.
    bool RunScript(const QString& fileName, ScriptLog& log, bool wizardMode);

    // Shows the script editor (made on first use) and the file in it: its tab
    // activated, else a new tab owned by ownerScript. With row and column both
    // nonzero the caret goes there (the edit control is focused only while
    // the main window is open). An empty file name only shows the editor.
    void OpenInEditor(const QString& fileName, const QString& ownerScript, int row, int column);

    // The save question for a file held modified in the editor; Yes saves it.
    void AskSaveChangedFile(const QString& fileName);
    void AskSaveChangedScript(const QString& fileName) { AskSaveChangedFile(fileName); }

private:
    bool shippedCompiled(const QString& fileName) const;
    // The compiled file of a compiled-only script: beside it, else in its own
    // sub-folder; empty when neither exists.
    QString compiledFileOf(const QString& fileName) const;
    // Reads the compiled file into the host; a failure is logged.
    bool loadCompiled(TPSScriptEx& host, const QString& fileName, ScriptLog& log);

    QString appPath_;
    std::unique_ptr<vcl::TCustomImageList> images_;
    CommandLine cmd_;
    std::unique_ptr<ScriptEditorTabs> ownEditor_;
};

} // namespace host
