#pragma once
// TPSScriptEx: the script host, the one component through which the program
// compiles and runs a script. It fixes the compiler options, registers the
// import plug-ins in their place order, declares and binds the program's own
// routines, constant, type and variables, and resolves the units a script
// uses through the data module. It keeps the name of the script file being
// compiled or run. The data module makes a new host for every compile-and-run.

#include "platform/pascal/scriptcomponent.h"

#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

namespace host {

class TData;

class TPSScriptEx : public pascal::ScriptComponent {
public:
    // data: the data module whose folders, command line, windows and unit
    // lookup the host serves; it must outlive the host.
    explicit TPSScriptEx(TData& data);
    ~TPSScriptEx() override;

    const QString& ScriptFileName() const { return scriptFileName_; }
    // Also sets the engine's main file name (8-bit, code page 1251).
    void SetScriptFileName(const QString& name);

    // The editor's code completion compiles with a host of its own that
    // takes the unsaved text of units open in the editor; a run never does.
    bool CompletionMode = false;

    TData& Data() const { return data_; }

    // The file a unit of the last compile was read from, as the resolver
    // found it (the name compared without regard to letter case); empty for
    // a unit it did not resolve.
    QString UnitFile(const QString& unitName) const;
    // The file a compiler message of the last compile is about: the
    // script's when it names none; for a unit the file it was read from
    // (two scripts may each have a unit of that name); a name with a folder
    // as spelled on disk; else the unit as the lookup from the scripts
    // folder finds it (or the name as it stands).
    QString MessageFile(const pascal::CompilerMessage& message) const;

    // The program's plug-in group (scriptapi/program) sits above the host:
    // the program installs its maker at start-up, and every host made
    // after that gets a fresh set of it, merged into the host's places.
    // Without one (the host's own tests) the host has the platform's and
    // the visual groups only.
    using PluginGroupMaker = std::function<std::vector<std::unique_ptr<pascal::TPSPlugin>>()>;
    static void SetProgramPluginGroup(PluginGroupMaker maker);

    // The unit resolver behind both of the engine's need-file events.
    bool NeedFile(pascal::ScriptComponent& sender, const std::string& origin, std::string& fileName,
                  std::string& output);

protected:
    void CompileImport(pascal::Compiler& compiler) override;
    void CompileVariables(pascal::Compiler& compiler) override;
    void ExecImport(pascal::Executor& exec) override;
    void ExecVariables(pascal::Executor& exec) override;
    std::shared_ptr<void> CreateObjectModel(pascal::Executor& exec) override;

private:
    void RegisterPlugins();

    TData& data_;
    QString scriptFileName_;
    QList<std::pair<QString, QString>> unitFiles_; // unit name, its file
};

} // namespace host
