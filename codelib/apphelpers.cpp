/*
 * Thin wrappers over the platform layer. One maps a priority index to a pair of process class and
 * thread priority, one toggles the busy cursor, and three read the current keyboard modifiers.
 */
#include "codelib/apphelpers.h"

#include "platform/win/keyboardstate.h"
#include "platform/win/lasterror.h"
#include "platform/win/priority.h"
#include "platform/win/screencursor.h"

namespace codelib {

bool SetAppPriority(int PriorityIndex) {
    using win::PriorityClass;
    struct Row {
        PriorityClass cls;
        int thread;
    };
    // Row i belongs to PriorityIndex i; rows 0 and 1 share the Idle class and differ only in
    // thread priority.
    static constexpr Row rows[7] = {
        {PriorityClass::Idle, win::THREAD_PRIORITY_IDLE},
        {PriorityClass::Idle, win::THREAD_PRIORITY_LOWEST},
        {PriorityClass::BelowNormal, win::THREAD_PRIORITY_BELOW_NORMAL},
        {PriorityClass::Normal, win::THREAD_PRIORITY_NORMAL},
        {PriorityClass::AboveNormal, win::THREAD_PRIORITY_ABOVE_NORMAL},
        {PriorityClass::High, win::THREAD_PRIORITY_HIGHEST},
        {PriorityClass::RealTime, win::THREAD_PRIORITY_TIME_CRITICAL},
    };
    // An index outside 0..6 goes to failWith with ERROR_INVALID_PARAMETER before either priority
    // is touched.
    if (PriorityIndex < 0 || PriorityIndex > 6) return win::failWith(win::ERROR_INVALID_PARAMETER);
    const Row& r = rows[PriorityIndex];
    // The && short-circuits, so the thread priority is set only when the process class succeeded;
    // a failing thread call still leaves the new class in place.
    return win::setProcessPriorityClass(r.cls) && win::setCurrentThreadPriority(r.thread);
}

void WaitCursor(bool Show) {
    win::setBusyCursor(Show);
}

bool IsCtrlPressed() {
    // Each test reads the modifier state afresh and masks one flag, so keys held together each
    // report true.
    return win::keyboardState().modifiers() & Qt::ControlModifier;
}

bool IsShiftPressed() {
    return win::keyboardState().modifiers() & Qt::ShiftModifier;
}

bool IsAltPressed() {
    return win::keyboardState().modifiers() & Qt::AltModifier;
}

} // namespace codelib
