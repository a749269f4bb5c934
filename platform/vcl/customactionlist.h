#pragma once
// TCustomActionList: an ordered list of actions with shared handlers
// (OnExecute and OnUpdate see every action first), an image list, and a
// state that can suspend all of its actions.

#include "platform/rtl/basicaction.h"
#include "platform/rtl/component.h"
#include "platform/vcl/events.h"
#include "platform/vcl/shortcuts.h"

#include <vector>

namespace vcl {

class TContainedAction;
class TCustomAction;
class TCustomImageList;

enum class TActionListState : std::uint8_t { asNormal, asSuspended, asSuspendedEnabled };

class TCustomActionList : public rtl::TComponent {
    KS_RTL_CLASS(TCustomActionList, "TCustomActionList", rtl::TComponent)
public:
    explicit TCustomActionList(rtl::TComponent* owner = nullptr) : rtl::TComponent(owner) {}
    ~TCustomActionList() override;

    int ActionCount() const noexcept { return static_cast<int>(actions_.size()); }
    // Raises EListError for a bad index.
    TContainedAction* Actions(int index) const;
    void SetActions(int index, TContainedAction* action);
    void AddAction(TContainedAction* action);
    void RemoveAction(TContainedAction* action);
    TCustomImageList* Images() const;
    void SetImages(TCustomImageList* images);
    TActionListState State() const noexcept { return state_; }
    void SetState(TActionListState s);

    // OnExecute / OnUpdate; true when the handler took care of the action.
    bool ExecuteAction(rtl::TBasicAction* action) override;
    bool UpdateAction(rtl::TBasicAction* action) override;
    // Runs the enabled, visible action that answers to the shortcut.
    bool IsShortCut(TShortCut sc);

    const TActionEvent& OnExecute() const noexcept { return onExecute_; }
    void SetOnExecute(TActionEvent e) { onExecute_ = std::move(e); }
    const TActionEvent& OnUpdate() const noexcept { return onUpdate_; }
    void SetOnUpdate(TActionEvent e) { onUpdate_ = std::move(e); }
    const rtl::TNotifyEvent& OnChange() const noexcept { return onChange_; }
    void SetOnChange(rtl::TNotifyEvent e) { onChange_ = std::move(e); }
    const rtl::TNotifyEvent& OnStateChange() const noexcept { return onStateChange_; }
    void SetOnStateChange(rtl::TNotifyEvent e) { onStateChange_ = std::move(e); }

    void GetChildren(const std::function<void(rtl::TComponent*)>& proc,
                     rtl::TComponent* root) override;

    // Told by the actions.
    int indexOf(const TContainedAction* action) const;
    void moveAction(TContainedAction* action, int index);
    void actionChanged(TCustomAction* action);

protected:
    void Notification(rtl::TComponent* component, rtl::TOperation operation) override;

private:
    std::vector<TContainedAction*> actions_;
    rtl::TComponent* images_ = nullptr;
    TActionListState state_ = TActionListState::asNormal;
    TActionEvent onExecute_, onUpdate_;
    rtl::TNotifyEvent onChange_, onStateChange_;
};

} // namespace vcl
