#pragma once
// TUpDown: a pair of arrow buttons that step Position within Min..Max; it
// runs as the Unicode control set's "TTntUpDown". With an Associate the
// up-down sits against that control's side (AlignButton), shows Position as
// its text (with thousands separators when Thousands) and follows the
// arrow keys typed into it (ArrowKeys). Every step asks OnChanging and
// OnChangingEx (with the new value and the direction) and may be refused;
// then OnClick tells which button was used. Wrap goes round at the ends.

#include "platform/vcl/customcontrol.h"
#include "platform/vcl/events.h"

namespace vcl {

enum class TUDAlignButton : std::uint8_t { udLeft, udRight };
enum class TUDOrientation : std::uint8_t { udHorizontal, udVertical };
enum class TUDBtnType : std::uint8_t { btNext, btPrev };
enum class TUpDownDirection : std::uint8_t { updNone, updUp, updDown };
using TUDClickEvent = rtl::TEvent<void(rtl::TObject* sender, TUDBtnType button)>;
using TUDChangingEvent = rtl::TEvent<void(rtl::TObject* sender, bool& allowChange)>;
using TUDChangingEventEx = rtl::TEvent<void(rtl::TObject* sender, bool& allowChange, int newValue,
                                            TUpDownDirection direction)>;

class TUpDown : public TCustomControl {
    KS_RTL_CLASS(TUpDown, "TTntUpDown", TCustomControl)
public:
    explicit TUpDown(rtl::TComponent* owner = nullptr);
    ~TUpDown() override;

    TUDAlignButton AlignButton() const noexcept { return alignButton_; }
    void SetAlignButton(TUDAlignButton v);
    bool ArrowKeys() const noexcept { return arrowKeys_; }
    void SetArrowKeys(bool v) { arrowKeys_ = v; }
    TWinControl* Associate() const noexcept { return associate_; }
    void SetAssociate(TWinControl* v);
    int Increment() const noexcept { return increment_; }
    void SetIncrement(int v) { increment_ = v; }
    std::int16_t Min() const noexcept { return min_; }
    void SetMin(std::int16_t v);
    std::int16_t Max() const noexcept { return max_; }
    void SetMax(std::int16_t v);
    // Reads the associate's text first, as the platform's control does.
    std::int16_t Position();
    void SetPosition(std::int16_t v);
    TUDOrientation Orientation() const noexcept { return orientation_; }
    void SetOrientation(TUDOrientation v);
    bool Thousands() const noexcept { return thousands_; }
    void SetThousands(bool v);
    bool Wrap() const noexcept { return wrap_; }
    void SetWrap(bool v) { wrap_ = v; }

    const TUDChangingEvent& OnChanging() const noexcept { return onChanging_; }
    void SetOnChanging(TUDChangingEvent e) { onChanging_ = std::move(e); }
    const TUDChangingEventEx& OnChangingEx() const noexcept { return onChangingEx_; }
    void SetOnChangingEx(TUDChangingEventEx e) { onChangingEx_ = std::move(e); }
    const TUDClickEvent& OnUDClick() const noexcept { return onUDClick_; }
    void SetOnUDClick(TUDClickEvent e) { onUDClick_ = std::move(e); }

    // One step as the user's button: btNext goes up by Increment.
    void stepBy(TUDBtnType button);
    // The associate's text for a value.
    QString textOf(int value) const;

protected:
    void Paint() override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void KeyDown(std::uint16_t& key, TShiftState shift) override;
    void Notification(rtl::TComponent* component, rtl::TOperation operation) override;
    void BoundsChanged(bool sizeChanged) override;

private:
    void placeBeside();
    void showPosition();
    void readAssociate();

    TWinControl* associate_ = nullptr;
    TUDAlignButton alignButton_ = TUDAlignButton::udRight;
    TUDOrientation orientation_ = TUDOrientation::udVertical;
    int increment_ = 1;
    std::int16_t min_ = 0, max_ = 100, position_ = 0;
    bool arrowKeys_ = true, thousands_ = true, wrap_ = false, placing_ = false;
    TKeyEvent associateKeys_;
    TUDChangingEvent onChanging_;
    TUDChangingEventEx onChangingEx_;
    TUDClickEvent onUDClick_;
};

} // namespace vcl
