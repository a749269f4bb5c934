/*
 * Copies twelve properties of a TCustomAction, its OnExecute and OnUpdate handlers included, into
 * a TActionInfo and back. SaveActionState has to run before the script changes the action, so that
 * RestoreActionState can undo those changes. A null action makes either call do nothing.
 */
#include "host/actioninfo.h"

#include "platform/vcl/customaction.h"

namespace host {

void SaveActionState(const vcl::TCustomAction* action, TActionInfo& info) {
    if (!action) return;
    info.AutoCheck = action->AutoCheck();
    info.Caption = action->Caption();
    info.Checked = action->Checked();
    info.Enabled = action->Enabled();
    info.GroupIndex = action->GroupIndex();
    info.Hint = action->Hint();
    info.ImageIndex = action->ImageIndex();
    info.ShortCut = action->ShortCut();
    info.Tag = action->Tag();
    info.Visible = action->Visible();
    info.OnExecute = action->OnExecute();
    info.OnUpdate = action->OnUpdate();
}

void RestoreActionState(vcl::TCustomAction* action, const TActionInfo& info) {
    if (!action) return;
    action->SetAutoCheck(info.AutoCheck);
    action->SetCaption(info.Caption);
    action->SetChecked(info.Checked);
    action->SetEnabled(info.Enabled);
    action->SetGroupIndex(info.GroupIndex);
    action->SetHint(info.Hint);
    action->SetImageIndex(info.ImageIndex);
    action->SetShortCut(info.ShortCut);
    action->SetTag(info.Tag);
    action->SetVisible(info.Visible);
    // The handlers are set after all the plain properties.
    action->SetOnExecute(info.OnExecute);
    action->SetOnUpdate(info.OnUpdate);
}

} // namespace host
