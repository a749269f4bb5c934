#pragma once
// TBasicAction: the root of actions. An action runs its OnExecute handler
// (Execute) or, through a target component's ExecuteAction, its
// ExecuteTarget; ActionComponent is the component that started it and is
// dropped when that component is freed.

#include "platform/rtl/component.h"

namespace rtl {

class TBasicAction : public TComponent {
    KS_RTL_CLASS(TBasicAction, "TBasicAction", TComponent)
public:
    explicit TBasicAction(TComponent* owner = nullptr) : TComponent(owner) {}
    ~TBasicAction() override;

    virtual bool HandlesTarget(TObject* target) {
        (void)target;
        return false;
    }
    virtual void UpdateTarget(TObject* target) { (void)target; }
    virtual void ExecuteTarget(TObject* target) { (void)target; }
    // Runs OnExecute; false when no handler is assigned.
    virtual bool Execute();
    // Runs OnUpdate; false when no handler is assigned.
    virtual bool Update();

    TComponent* ActionComponent() const noexcept { return actionComponent_; }
    void SetActionComponent(TComponent* c);
    const TNotifyEvent& OnExecute() const noexcept { return onExecute_; }
    void SetOnExecute(TNotifyEvent e) { onExecute_ = std::move(e); }
    const TNotifyEvent& OnUpdate() const noexcept { return onUpdate_; }
    void SetOnUpdate(TNotifyEvent e) { onUpdate_ = std::move(e); }

protected:
    void Notification(TComponent* component, TOperation operation) override;

private:
    TComponent* actionComponent_ = nullptr;
    TNotifyEvent onExecute_;
    TNotifyEvent onUpdate_;
};

} // namespace rtl
