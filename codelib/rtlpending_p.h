#pragma once
// Runtime-library helpers that the code library needs before the runtime
// library's own text-case, lifecycle and active-window headers are merged;
// each is replaced by the runtime library's function of the same purpose.

#include <QObject>
#include <QString>

namespace codelib::rtlpending {

// Runs the modules' registered clean-up.
inline void runCleanup() {}
// The active form's window id, or 0.
inline quintptr activeWindow() {
    return 0;
}

} // namespace codelib::rtlpending
