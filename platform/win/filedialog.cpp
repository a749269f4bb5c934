/*
 * Holds the process's one dialog service behind a mutex. The getter creates the Qt implementation
 * when the slot is empty.
 */
#include "platform/win/filedialog.h"

#include "platform/win/filedialogqt.h"

#include <mutex>

namespace win {

namespace {

std::mutex g_mutex;
std::unique_ptr<FileDialogService>& installed() {
    static std::unique_ptr<FileDialogService> service;
    return service;
}

} // namespace

FileDialogService& fileDialogService() {
    std::lock_guard lock(g_mutex);
    auto& s = installed();
    if (!s) s = std::make_unique<FileDialogQt>();
    return *s;
}

std::unique_ptr<FileDialogService>
setFileDialogService(std::unique_ptr<FileDialogService> service) {
    std::lock_guard lock(g_mutex);
    // Installing nullptr empties the slot, so the next getter call builds a fresh Qt
    // implementation.
    std::swap(installed(), service);
    return service;
}

} // namespace win
