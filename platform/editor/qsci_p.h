#pragma once
// QScintilla's headers use Qt's bare keywords, which this build turns off
// (QT_NO_KEYWORDS): every file of this layer includes them through here.

#ifndef slots
#define slots Q_SLOTS
#define KS_QSCI_SLOTS_DEFINED
#endif
#ifndef signals
#define signals Q_SIGNALS
#define KS_QSCI_SIGNALS_DEFINED
#endif

#include <Qsci/qscilexerpascal.h>
#include <Qsci/qsciscintilla.h>

#ifdef KS_QSCI_SLOTS_DEFINED
#undef slots
#undef KS_QSCI_SLOTS_DEFINED
#endif
#ifdef KS_QSCI_SIGNALS_DEFINED
#undef signals
#undef KS_QSCI_SIGNALS_DEFINED
#endif
