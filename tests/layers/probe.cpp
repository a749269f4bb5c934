// Built once per layer (see CMakeLists.txt). Every folder holds a
// CMakeLists.txt, so __has_include on it tells whether the folder's headers
// are on this target's include path.
#define KS_SEES(folder) __has_include(folder "/CMakeLists.txt")

#if defined(KS_PROBE_RTL)
static_assert(KS_SEES("platform/rtl"));
static_assert(!KS_SEES("platform/pascal"), "rtl must not see the engine");
static_assert(!KS_SEES("platform/win"), "rtl must not see system services");
static_assert(!KS_SEES("codelib"), "rtl must not see the code library");
#elif defined(KS_PROBE_PASCAL)
static_assert(KS_SEES("platform/pascal") && KS_SEES("platform/rtl"));
static_assert(!KS_SEES("platform/win"), "the engine must not see system services");
static_assert(!KS_SEES("codelib"), "the engine must not see the code library");
#elif defined(KS_PROBE_WIN)
static_assert(KS_SEES("platform/win") && KS_SEES("platform/rtl"));
static_assert(!KS_SEES("platform/pascal"), "system services must not see the engine");
static_assert(!KS_SEES("codelib"), "system services must not see the code library");
#endif
