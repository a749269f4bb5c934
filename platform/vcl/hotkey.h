#pragma once
// THotKey: a box that shows and takes a key combination as a TShortCut; it
// runs as the platform's own "THotKey" (not a Unicode control). A key typed
// while it has the focus becomes HotKey with the modifiers held; a
// combination of InvalidKeys gets Modifiers instead, and keys pressed alone
// without a modifier that the list forbids (hcNone) are refused the same way.

#include "platform/vcl/customcontrol.h"
#include "platform/vcl/events.h"
#include "platform/vcl/shortcuts.h"

namespace vcl {

enum class THKModifier : std::uint8_t { hkShift, hkCtrl, hkAlt, hkExt };
using THKModifiers = rtl::TSet<THKModifier>;
enum class THKInvalidKey : std::uint8_t {
    hcNone,
    hcShift,
    hcCtrl,
    hcAlt,
    hcShiftCtrl,
    hcShiftAlt,
    hcCtrlAlt,
    hcShiftCtrlAlt
};
using THKInvalidKeys = rtl::TSet<THKInvalidKey>;

class THotKey : public TCustomControl {
    KS_RTL_CLASS(THotKey, "THotKey", TCustomControl)
public:
    explicit THotKey(rtl::TComponent* owner = nullptr);

    TShortCut HotKey() const noexcept { return hotKey_; }
    void SetHotKey(TShortCut v);
    THKInvalidKeys InvalidKeys() const noexcept { return invalidKeys_; }
    void SetInvalidKeys(THKInvalidKeys v) { invalidKeys_ = v; }
    THKModifiers Modifiers() const noexcept { return modifiers_; }
    void SetModifiers(THKModifiers v);
    const TNotifyEvent& OnChange() const noexcept { return onChange_; }
    void SetOnChange(TNotifyEvent e) { onChange_ = std::move(e); }

    // The shortcut a key with these modifiers gives (rules above).
    TShortCut shortCutFor(std::uint16_t key, TShiftState shift) const;

protected:
    void Paint() override;
    void KeyDown(std::uint16_t& key, TShiftState shift) override;

private:
    TShortCut hotKey_ = scAlt | 'A';
    THKInvalidKeys invalidKeys_{THKInvalidKey::hcNone, THKInvalidKey::hcShift};
    THKModifiers modifiers_{THKModifier::hkAlt};
    TNotifyEvent onChange_;
};

} // namespace vcl
