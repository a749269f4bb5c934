/*
 * Holds the process-wide modifier-key source behind a mutex. The first read with nothing installed
 * creates the Qt implementation. setKeyboardState swaps in a replacement under the same mutex.
 */
#include "platform/win/keyboardstate.h"

#include "platform/win/qtkeyboardstate.h"

#include <mutex>

namespace win {

namespace {
std::mutex g_mutex;
std::unique_ptr<KeyboardState>& installed() {
    static std::unique_ptr<KeyboardState> state;
    return state;
}
} // namespace

const KeyboardState& keyboardState() {
    std::lock_guard lock(g_mutex);
    auto& s = installed();
    // Installing null makes the next read create a fresh Qt implementation.
    if (!s) s = std::make_unique<QtKeyboardState>();
    return *s;
}

std::unique_ptr<KeyboardState> setKeyboardState(std::unique_ptr<KeyboardState> state) {
    std::lock_guard lock(g_mutex);
    // A reference from keyboardState refers to the object this swap hands back, so it is valid
    // only while the caller keeps that object.
    std::swap(installed(), state);
    return state;
}

} // namespace win
