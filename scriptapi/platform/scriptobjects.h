#pragma once
// ScriptObjects: the object model of one executor over the process-wide
// handle table. A script's object reference is the handle of an rtl TObject;
// a stale, forged or non-object handle answers no class, which the engine
// turns into a script error.
//
// Exception objects: for `on E: EClass do` the model makes an
// ExceptionObject of the raised class (when it is a runtime-library exception
// class or one a plug-in named), E.Message reads its message, and the object
// is freed when the handler ends (or when a raised object is done with).
//
// Create one per executor; the two may be destroyed in either order (script
// procedures handed to native code follow the executor's own lifetime).

#include "platform/pascal/executor.h"

#include <memory>

namespace scriptapi {

class ScriptObjects final : public pascal::ObjectModel {
public:
    // Installs itself as the executor's object model.
    explicit ScriptObjects(pascal::Executor& exec);
    // Uninstalls itself from the executor when that still lives.
    ~ScriptObjects() override;
    ScriptObjects(const ScriptObjects&) = delete;
    ScriptObjects& operator=(const ScriptObjects&) = delete;

    const pascal::NativeClass* classOf(std::uint32_t handle) override;
    std::string exceptionMessage(std::uint32_t handle) override;
    std::uint32_t makeException(const std::string& className, const std::string& message) override;
    void releaseException(std::uint32_t handle) override;

    // The model installed on an executor, or nullptr when it is not ours.
    static ScriptObjects* of(pascal::Executor* exec);

private:
    std::weak_ptr<pascal::Executor* const> exec_;
};

} // namespace scriptapi
