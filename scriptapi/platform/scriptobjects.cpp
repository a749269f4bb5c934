#include "scriptapi/platform/scriptobjects.h"

#include "scriptapi/platform/runtimeclasses.h"

#include "platform/rtl/object.h"

namespace scriptapi {

ScriptObjects::ScriptObjects(pascal::Executor& exec)
    : exec_(exec), life_(std::make_shared<Life>(Life{&exec})) {
    exec.setObjectModel(this);
}

ScriptObjects::~ScriptObjects() {
    life_.reset();
    if (exec_.objectModel() == this) exec_.setObjectModel(nullptr);
}

const pascal::NativeClass* ScriptObjects::classOf(std::uint32_t handle) {
    rtl::TObject* o = rtl::TObject::fromHandle(handle);
    return o ? RuntimeClasses::nativeOf(o->classInfo()) : nullptr;
}

ScriptObjects* ScriptObjects::of(pascal::Executor* exec) {
    return exec ? dynamic_cast<ScriptObjects*>(exec->objectModel()) : nullptr;
}

} // namespace scriptapi
