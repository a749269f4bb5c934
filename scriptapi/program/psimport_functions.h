#pragma once
// TPSImport_Functions (place 21): the program's general routines for
// scripts: FreeAndNil, file dialogs, formatting, shell operations, string
// helpers, folder and file operations, system queries, message boxes, key
// states, HTML text extraction, IntToObj/ObjToInt, the connection window,
// ExecuteScript and SetFocus. No classes; the types TReplaceFlagsE and
// TReplaceFlags; 100 names on 85 entry points (the aliases share one).

#include "platform/pascal/psplugin.h"

#include <QString>
#include <functional>

namespace scriptapi {

class TPSImport_Functions final : public pascal::TPSPlugin {
public:
    const char* name() const override { return "TPSImport_Functions"; }
    void CompileImport(pascal::Compiler& compiler) override;
    void ExecImport(pascal::Executor& exec) override;
};

// The connection window behind ShowDownloadProgress and
// HideDownloadProgress: the program installs it at start-up; until then
// both calls do nothing. Returns the one it replaces.
struct ConnectionWindowSeam {
    std::function<void(const QString& caption)> show;
    std::function<void()> hide;
};
ConnectionWindowSeam SetConnectionWindowSeam(ConnectionWindowSeam seam);

} // namespace scriptapi
