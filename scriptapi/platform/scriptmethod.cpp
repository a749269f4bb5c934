#include "scriptapi/platform/scriptmethod.h"

#include "scriptapi/platform/scriptobjects.h"

#include "platform/pascal/executor.h"
#include "platform/rtl/codepage.h"

namespace scriptapi {

const char* ScriptException::parentClassName() const noexcept {
    const char* p = rtl::Exception::parentOf(className_.c_str());
    return p ? p : "Exception";
}

struct ScriptMethod::LifeRef {
    std::weak_ptr<ScriptObjects::Life> life;
};

ScriptMethod ScriptMethod::fromArg(const pascal::NativeCall& call, int k) {
    ScriptMethod m;
    const std::int64_t v = call.intArg(k);
    ScriptObjects* objects = ScriptObjects::of(call.exec);
    if (v <= 0 || !objects) return m;
    m.func_ = static_cast<int>(v - 1);
    m.life_ = std::make_shared<LifeRef>(LifeRef{objects->life()});
    m.lifeId_ = objects->life().get();
    return m;
}

bool ScriptMethod::call(const std::vector<pascal::Slot>& args) const {
    if (empty() || !life_) return false;
    std::shared_ptr<ScriptObjects::Life> life = life_->life.lock();
    if (!life) return false;
    pascal::Executor* exec = life->exec;
    if (!exec->call(func_, args)) {
        const pascal::RuntimeError& e = exec->lastError();
        throw ScriptException(e.className.empty() ? "Exception" : e.className,
                              rtl::fromAnsi(e.message));
    }
    return true;
}

std::int64_t ScriptMethod::valueFor(const pascal::NativeCall& call, const void* code,
                                    const void* data) {
    ScriptObjects* objects = ScriptObjects::of(call.exec);
    if (!objects || data != objects->life().get()) return 0;
    return static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(code));
}

rtl::TNotifyEvent notifyEvent(const ScriptMethod& m) {
    if (m.empty()) return {};
    return rtl::TNotifyEvent(
        [m](rtl::TObject* sender) {
            pascal::Slot s;
            s.u = sender ? sender->handle() : 0;
            m.call({s});
        },
        m.code(), m.data());
}

rtl::TParserErrorEvent parserErrorEvent(const ScriptMethod& m) {
    if (m.empty()) return {};
    return rtl::TParserErrorEvent(
        [m](rtl::TObject* sender, const std::string& message, bool& handled) {
            pascal::Slot a[3];
            a[0].u = sender ? sender->handle() : 0;
            void* text = pascal::astrNew(message.data(), message.size());
            if (text == pascal::kOutOfMemory) text = nullptr;
            a[1].p = text;
            std::uint8_t flag = handled ? 1 : 0; // a Boolean variable for the var parameter
            a[2].p = &flag;
            try {
                m.call({a[0], a[1], a[2]});
            } catch (...) {
                pascal::rcRelease(text);
                throw;
            }
            pascal::rcRelease(text);
            handled = flag != 0;
        },
        m.code(), m.data());
}

rtl::TNotifyEvent notifyEventArg(const pascal::NativeCall& call, int k) {
    return notifyEvent(ScriptMethod::fromArg(call, k));
}

} // namespace scriptapi
