// The table of backends: which control family's Qt side serves which
// component class. A class without an entry uses its nearest ancestor's
// (the plain ControlWidget of TControl when none has one).

#include "platform/vcl/buttonbackend.h"
#include "platform/vcl/buttoncontrol.h"
#include "platform/vcl/comctrlsbackend.h"
#include "platform/vcl/customcombobox.h"
#include "platform/vcl/customedit.h"
#include "platform/vcl/customform.h"
#include "platform/vcl/customgroupbox.h"
#include "platform/vcl/customlistbox.h"
#include "platform/vcl/editbackend.h"
#include "platform/vcl/formbackend.h"
#include "platform/vcl/groupboxbackend.h"
#include "platform/vcl/listbackend.h"
#include "platform/vcl/scrollbar.h"
#include "platform/vcl/scrollbarbackend.h"
#include "platform/vcl/scrollboxbackend.h"
#include "platform/vcl/scrollingwincontrol.h"
#include "platform/vcl/widgetbackend.h"

namespace vcl {

void registerStandardBackends() {
    static const FormBackend form;
    static const ButtonBackend buttons;
    static const EditBackend edits;
    static const ListBackend lists;
    static const GroupBoxBackend groupBoxes;
    static const ScrollBoxBackend scrollBoxes;
    static const ScrollBarBackend scrollBars;
    registerBackend(TCustomForm::staticClassInfo(), &form);
    registerBackend(TButtonControl::staticClassInfo(), &buttons);
    registerBackend(TCustomEdit::staticClassInfo(), &edits);
    registerBackend(TCustomListBox::staticClassInfo(), &lists);
    registerBackend(TCustomComboBox::staticClassInfo(), &lists);
    registerBackend(TCustomGroupBox::staticClassInfo(), &groupBoxes);
    registerBackend(TScrollingWinControl::staticClassInfo(), &scrollBoxes);
    registerBackend(TScrollBar::staticClassInfo(), &scrollBars);
    registerCommonControlBackends();
}

} // namespace vcl
