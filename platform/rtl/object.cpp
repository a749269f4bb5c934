/*
 * Implements the TObject lifetime and the class-information queries. A handle is issued lazily in
 * the global HandleTable. startDestruction releases the handle and notifies observers, and it runs
 * exactly once, whether it is reached from Free() through BeforeDestruction or from the
 * destructor. Because the handle is removed before any observer runs, fromHandle, TWeak and
 * raiseGuarded already see the object as gone during the notifications. Script-driven frees go
 * through freeFromScript, which checks the handle and the program-owned flag.
 */
#include "platform/rtl/object.h"

#include "platform/rtl/exceptions.h"
#include "platform/rtl/textcase.h"

#include <algorithm>

namespace rtl {

// Walks from this class up the parent chain, so a class counts as inheriting from itself. A null
// ancestor never matches.
bool ClassInfo::inheritsFrom(const ClassInfo* ancestor) const noexcept {
    for (const ClassInfo* c = this; c; c = c->parent)
        if (c == ancestor) return true;
    return false;
}

bool ClassInfo::inheritsFrom(const char* ancestorName) const noexcept {
    if (!ancestorName) return false;
    for (const ClassInfo* c = this; c; c = c->parent)
        if (sameName(std::string_view(c->name), std::string_view(ancestorName))) return true;
    return false;
}

const ClassInfo& TObject::staticClassInfo() noexcept {
    static const ClassInfo info{"TObject", nullptr};
    return info;
}

TObject::~TObject() {
    // Reached by plain delete: do what Free would have done first. Derived
    // parts are already gone, so observers only get the identity.
    startDestruction();
    delete observers_;
}

void TObject::Free() {
    BeforeDestruction();
    delete this;
}

void TObject::BeforeDestruction() {
    startDestruction();
}

// The destroyStarted_ guard makes the second call (Free's, then the destructor's) a no-op.
void TObject::startDestruction() {
    if (destroyStarted_) return;
    destroyStarted_ = true;
    if (handle_ != kNoHandle) {
        HandleTable::global().remove(handle_, HandleKind::Object);
        handle_ = kNoHandle;
    }
    if (observers_) {
        // An observer may remove itself (or others) while being told.
        std::vector<DestroyObserver*> list;
        // The list is emptied before anyone is told. A removeDestroyObserver made during a
        // callback then works on an empty vector, and any add is rejected because destroyStarted_
        // is already set.
        list.swap(*observers_);
        for (DestroyObserver* o : list)
            o->objectDestroying(this);
    }
}

// When the table add fails, handle_ stays kNoHandle and the next call tries again.
Handle TObject::handle() {
    if (handle_ == kNoHandle && !destroyStarted_)
        handle_ = HandleTable::global().add(HandleKind::Object, this);
    return handle_;
}

Handle TObject::requireHandle() {
    const Handle h = handle();
    if (h == kNoHandle && !destroyStarted_)
        throw EOutOfResources(QStringLiteral("Out of system resources"));
    return h;
}

// Does nothing when no handle can be had, that is, during destruction or when the table is full.
void TObject::setProgramOwned(bool owned) {
    const Handle h = handle();
    if (h == kNoHandle) return;
    if (owned)
        HandleTable::global().setFlags(h, kProgramOwned);
    else
        HandleTable::global().setFlags(h, 0, kProgramOwned);
}

// An object that never got a handle is never program-owned.
bool TObject::programOwned() const noexcept {
    return handle_ != kNoHandle && (HandleTable::global().flags(handle_) & kProgramOwned);
}

void TObject::addDestroyObserver(DestroyObserver* o) {
    if (!o || destroyStarted_) return;
    if (!observers_) observers_ = new std::vector<DestroyObserver*>;
    if (std::find(observers_->begin(), observers_->end(), o) == observers_->end())
        observers_->push_back(o);
}

void TObject::removeDestroyObserver(DestroyObserver* o) {
    if (!observers_) return;
    observers_->erase(std::remove(observers_->begin(), observers_->end(), o), observers_->end());
}

// The check status covers stale, forged and wrong-kind handles and is returned as it is. Only a
// live object without kProgramOwned is freed.
HandleStatus TObject::freeFromScript(Handle h) {
    void* target = nullptr;
    HandleStatus st = HandleTable::global().check(h, HandleKind::Object, &target);
    if (st != HandleStatus::Ok) return st;
    if (HandleTable::global().flags(h) & kProgramOwned) return HandleStatus::Refused;
    static_cast<TObject*>(target)->Free();
    return HandleStatus::Ok;
}

void raiseObjectFreed() {
    throw EObjectFreed(QStringLiteral("Access violation: the object has been freed"));
}

} // namespace rtl
