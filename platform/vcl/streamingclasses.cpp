/*
 * Registers, once per process, a set of published properties on TControl's class info and a
 * factory for each listed visual class, so that component streams can create these classes by name
 * and read or write the common properties. registerClass pairs a class's static class info with a
 * lambda that builds the class for a given owner. ordinal and text wrap typed getters and setters
 * on TControl into rtl::PublishedProperty entries whose accessors take an rtl::TObject and cast it
 * back through asControl. Nothing here depends on call order beyond registerStreamingClasses
 * itself, whose static flag turns every call after the first into a no-op.
 */
#include "platform/vcl/streamingclasses.h"

#include "platform/rtl/streamproperties.h"
#include "platform/vcl/action.h"
#include "platform/vcl/actionlist.h"
#include "platform/vcl/bevel.h"
#include "platform/vcl/button.h"
#include "platform/vcl/checkbox.h"
#include "platform/vcl/combobox.h"
#include "platform/vcl/edit.h"
#include "platform/vcl/form.h"
#include "platform/vcl/frame.h"
#include "platform/vcl/groupbox.h"
#include "platform/vcl/image.h"
#include "platform/vcl/imagelist.h"
#include "platform/vcl/label.h"
#include "platform/vcl/listbox.h"
#include "platform/vcl/mainmenu.h"
#include "platform/vcl/memo.h"
#include "platform/vcl/menuitem.h"
#include "platform/vcl/paintbox.h"
#include "platform/vcl/panel.h"
#include "platform/vcl/popupmenu.h"
#include "platform/vcl/radiobutton.h"
#include "platform/vcl/radiogroup.h"
#include "platform/vcl/scrollbar.h"
#include "platform/vcl/scrollbox.h"
#include "platform/vcl/scrollboxex.h"
#include "platform/vcl/shape.h"
#include "platform/vcl/splitter.h"
#include "platform/vcl/statictext.h"
#include "platform/vcl/timer.h"

namespace vcl {

namespace {

// Each registration hands rtl::RegisterClass a factory that builds T with the owner it is given,
// so T must have a constructor taking an rtl::TComponent* owner.
template <class T> void registerClass() {
    rtl::RegisterClass(T::staticClassInfo(),
                       [](rtl::TComponent* owner) -> rtl::TComponent* { return new T(owner); });
}

// The cast does no check: the accessors built below are registered on TControl's class info and
// rely on the object they receive being a TControl or derived from it.
TControl* asControl(rtl::TObject* o) {
    return static_cast<TControl*>(o);
}

// Builds an integer-like property whose value travels as std::int64_t in both directions, with
// defaultValue stored as the default ordinal. For PropType::Boolean the names False and True are
// attached in that order, False first.
rtl::PublishedProperty ordinal(const char* name, std::function<std::int64_t(TControl*)> get,
                               std::function<void(TControl*, std::int64_t)> set,
                               rtl::PropType type = rtl::PropType::Integer,
                               std::int64_t defaultValue = 0) {
    rtl::PublishedProperty p;
    p.name = QString::fromLatin1(name);
    p.type = type;
    p.getOrdinal = [get](rtl::TObject* o) { return get(asControl(o)); };
    p.setOrdinal = [set](rtl::TObject* o, std::int64_t v) { set(asControl(o), v); };
    p.defaultOrdinal = defaultValue;
    if (type == rtl::PropType::Boolean) p.names = {QStringLiteral("False"), QStringLiteral("True")};
    return p;
}

// Builds a wide-string property; unlike ordinal it takes no default value, so none is set here.
rtl::PublishedProperty text(const char* name, std::function<QString(TControl*)> get,
                            std::function<void(TControl*, const QString&)> set) {
    rtl::PublishedProperty p;
    p.name = QString::fromLatin1(name);
    p.type = rtl::PropType::WideString;
    p.getText = [get](rtl::TObject* o) { return get(asControl(o)); };
    p.setText = [set](rtl::TObject* o, const QString& v) { set(asControl(o), v); };
    return p;
}

} // namespace

void registerStreamingClasses() {
    // The flag is set before any registration runs, so a second call returns at once even if made
    // while the first is still registering.
    static bool done = false;
    if (done) return;
    done = true;
    using P = rtl::PropType;
    // Left, Top, Width and Height default to 0, while Visible and Enabled default to 1; the
    // geometry setters narrow the streamed std::int64_t with static_cast<int>. Caption is read and
    // written through the control's Text and SetText.
    rtl::RegisterPublishedProperties(
        TControl::staticClassInfo(),
        {
            ordinal(
                "Left", [](TControl* c) { return c->Left(); },
                [](TControl* c, std::int64_t v) { c->SetLeft(static_cast<int>(v)); }),
            ordinal(
                "Top", [](TControl* c) { return c->Top(); },
                [](TControl* c, std::int64_t v) { c->SetTop(static_cast<int>(v)); }),
            ordinal(
                "Width", [](TControl* c) { return c->Width(); },
                [](TControl* c, std::int64_t v) { c->SetWidth(static_cast<int>(v)); }),
            ordinal(
                "Height", [](TControl* c) { return c->Height(); },
                [](TControl* c, std::int64_t v) { c->SetHeight(static_cast<int>(v)); }),
            ordinal(
                "Visible", [](TControl* c) { return c->Visible() ? 1 : 0; },
                [](TControl* c, std::int64_t v) { c->SetVisible(v != 0); }, P::Boolean, 1),
            ordinal(
                "Enabled", [](TControl* c) { return c->Enabled() ? 1 : 0; },
                [](TControl* c, std::int64_t v) { c->SetEnabled(v != 0); }, P::Boolean, 1),
            text(
                "Caption", [](TControl* c) { return c->Text(); },
                [](TControl* c, const QString& s) { c->SetText(s); }),
            text(
                "Hint", [](TControl* c) { return c->Hint(); },
                [](TControl* c, const QString& s) { c->SetHint(s); }),
        });
    // Only the classes listed from here on get a factory from this function.
    registerClass<TForm>();
    registerClass<TFrame>();
    registerClass<TButton>();
    registerClass<TCheckBox>();
    registerClass<TRadioButton>();
    registerClass<TEdit>();
    registerClass<TMemo>();
    registerClass<TLabel>();
    registerClass<TStaticText>();
    registerClass<TListBox>();
    registerClass<TComboBox>();
    registerClass<TGroupBox>();
    registerClass<TPanel>();
    registerClass<TScrollBox>();
    registerClass<TScrollBoxEx>();
    registerClass<TScrollBar>();
    registerClass<TTimer>();
    registerClass<TTntShape>();
    registerClass<TPaintBox>();
    registerClass<TImage>();
    registerClass<TBevel>();
    registerClass<TRadioGroup>();
    registerClass<TSplitter>();
    registerClass<TMainMenu>();
    registerClass<TPopupMenu>();
    registerClass<TMenuItem>();
    registerClass<TImageList>();
    registerClass<TActionList>();
    registerClass<TAction>();
}

} // namespace vcl
