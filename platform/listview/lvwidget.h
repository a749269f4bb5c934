#pragma once
// The Qt side of the list view: a scroll area whose viewport paints
// through the list and whose scroll bars follow the list's offsets.

namespace listview {

// Registers the backend for the list classes (once; later calls do nothing).
void registerListBackend();

} // namespace listview
