#pragma once
// The heap's next megabytes in huge pages, for a program's start-up.
//
// Declaring and binding the plug-ins makes tens of thousands of small blocks
// (symbols, signatures, class and property tables: about 2 MB) right after a
// program starts. In base pages each first touch of a page is a fault, which
// on virtual machines costs tens of microseconds; a huge page costs about
// what one such fault does.

#include <cstddef>

namespace pascal {

// Grows the heap by `bytes` and two huge pages of slack now and marks the
// part of the new space aligned to huge pages for them (MADV_HUGEPAGE:
// Debian's transparent huge pages are "madvise"); answers the bytes marked
// (0: none), at least `bytes`. From then on the heap grows in steps of that
// size and keeps that much free space at its top,
// and blocks under a megabyte come from the heap: glibc stops adapting its
// threshold for mapping a block of its own once the step is set, so the
// threshold is set to where the engine's own mappings of large blocks begin.
// A process-wide setting, for a program's main to call first thing (later
// calls do nothing and answer 0); nothing else may be changing the heap's
// settings meanwhile. Without huge
// pages only the settings change; on a C library other than glibc or under
// the sanitizers (their own allocators) it does nothing and answers 0.
size_t heapInHugePages(size_t bytes = size_t(8) << 20);

} // namespace pascal
