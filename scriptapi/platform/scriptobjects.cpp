#include "scriptapi/platform/scriptobjects.h"

#include "scriptapi/platform/exceptionobject.h"
#include "scriptapi/platform/runtimeclasses.h"

#include "platform/rtl/codepage.h"

#include "platform/rtl/object.h"

namespace scriptapi {

ScriptObjects::ScriptObjects(pascal::Executor& exec) : exec_(exec.life()) {
    exec.setObjectModel(this);
}

ScriptObjects::~ScriptObjects() {
    // The executor may be gone already; while it lives it must not keep a
    // model that no longer exists.
    if (std::shared_ptr<pascal::Executor* const> e = exec_.lock())
        if ((*e)->objectModel() == this) (*e)->setObjectModel(nullptr);
}

const pascal::NativeClass* ScriptObjects::classOf(std::uint32_t handle) {
    rtl::TObject* o = rtl::TObject::fromHandle(handle);
    return o ? RuntimeClasses::nativeOf(o->classInfo()) : nullptr;
}

std::string ScriptObjects::exceptionMessage(std::uint32_t handle) {
    auto* e = dynamic_cast<ExceptionObject*>(rtl::TObject::fromHandle(handle));
    return e ? rtl::toAnsi(e->Message()) : std::string();
}

std::uint32_t ScriptObjects::makeException(const std::string& className,
                                           const std::string& message) {
    const rtl::ClassInfo* cls = ExceptionObject::findClass(className);
    if (!cls) return 0;
    auto* e = new ExceptionObject(*cls, rtl::fromAnsi(message));
    const rtl::Handle h = e->handle();
    if (h == rtl::kNoHandle) { // the handle table is full: no object, the error goes on
        e->Free();
        return 0;
    }
    return h;
}

void ScriptObjects::releaseException(std::uint32_t handle) {
    // A raised object belongs to the exception; one the program owns stays.
    rtl::TObject::freeFromScript(handle);
}

ScriptObjects* ScriptObjects::of(pascal::Executor* exec) {
    return exec ? dynamic_cast<ScriptObjects*>(exec->objectModel()) : nullptr;
}

} // namespace scriptapi
