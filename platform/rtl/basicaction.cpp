/*
 * Runs an action's OnExecute and OnUpdate handlers and keeps ActionComponent valid: the action
 * registers for free notification on that component and clears its pointer when told the component
 * is removed.
 */
#include "platform/rtl/basicaction.h"

namespace rtl {

// Unregisters from the current component, so it never notifies an action that is already
// destroyed.
TBasicAction::~TBasicAction() {
    SetActionComponent(nullptr);
}

bool TBasicAction::Execute() {
    if (!onExecute_) return false;
    onExecute_(this);
    return true;
}

bool TBasicAction::Update() {
    if (!onUpdate_) return false;
    onUpdate_(this);
    return true;
}

void TBasicAction::SetActionComponent(TComponent* c) {
    if (c == actionComponent_) return;
    if (actionComponent_) actionComponent_->RemoveFreeNotification(this);
    actionComponent_ = c;
    if (c) c->FreeNotification(this);
}

void TBasicAction::Notification(TComponent* component, TOperation operation) {
    TComponent::Notification(component, operation);
    if (operation == TOperation::opRemove && component == actionComponent_)
        actionComponent_ = nullptr;
}

} // namespace rtl
