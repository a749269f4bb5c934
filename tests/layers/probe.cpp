// Built once per layer (see CMakeLists.txt). Every folder holds a
// CMakeLists.txt, so __has_include on it tells whether the folder's headers
// are on this target's include path.

#if defined(KS_PROBE_RTL)
#if !__has_include("platform/rtl/CMakeLists.txt")
#error "rtl cannot see its own headers"
#endif
#if __has_include("platform/pascal/CMakeLists.txt") ||                                             \
                  __has_include("platform/win/CMakeLists.txt") ||                                  \
                                __has_include("codelib/CMakeLists.txt") ||                         \
                                              __has_include("scriptapi/platform/CMakeLists.txt")
#error "rtl sees a layer above it"
#endif

#elif defined(KS_PROBE_PASCAL)
#if !__has_include("platform/pascal/CMakeLists.txt") ||                                            \
                   !__has_include("platform/rtl/CMakeLists.txt")
#error "the engine cannot see its own headers or the runtime library"
#endif
#if __has_include("platform/win/CMakeLists.txt") ||                                                \
                  __has_include("codelib/CMakeLists.txt") ||                                       \
                                __has_include("scriptapi/platform/CMakeLists.txt")
#error "the engine sees system services, the code library or the bindings"
#endif

#elif defined(KS_PROBE_WIN)
#if !__has_include("platform/win/CMakeLists.txt") || !__has_include("platform/rtl/CMakeLists.txt")
#error "system services cannot see their own headers or the runtime library"
#endif
#if __has_include("platform/pascal/CMakeLists.txt") || __has_include("codelib/CMakeLists.txt")
#error "system services see the engine or the code library"
#endif

#elif defined(KS_PROBE_SCRIPTAPI_PLATFORM)
#if !__has_include("scriptapi/platform/CMakeLists.txt") ||                                         \
                   !__has_include("platform/pascal/CMakeLists.txt") ||                             \
                                  !__has_include("platform/rtl/CMakeLists.txt")
#error "the platform bindings cannot see their own headers, the engine or the runtime library"
#endif
#if __has_include("codelib/CMakeLists.txt")
#error "the platform bindings see the code library"
#endif

#elif defined(KS_PROBE_NET)
#if !__has_include("platform/net/CMakeLists.txt") || !__has_include("platform/rtl/CMakeLists.txt")
#error "the network layer cannot see its own headers or the runtime library"
#endif
#if __has_include("platform/pascal/CMakeLists.txt") ||                                             \
                  __has_include("platform/win/CMakeLists.txt") ||                                  \
                                __has_include("codelib/CMakeLists.txt")
#error "the network layer sees the engine, system services or the code library"
#endif

#elif defined(KS_PROBE_VCL)
#if !__has_include("platform/vcl/CMakeLists.txt") ||                                               \
                   !__has_include("platform/win/CMakeLists.txt") ||                                \
                                  !__has_include("platform/rtl/CMakeLists.txt")
#error "the visual layer cannot see its own headers, system services or the runtime library"
#endif
#if __has_include("platform/pascal/CMakeLists.txt") || __has_include("codelib/CMakeLists.txt")
#error "the visual layer sees the engine or the code library"
#endif

#elif defined(KS_PROBE_HOST)
#if !__has_include(                                                                                \
    "host/CMakeLists.txt") ||                                                                      \
    !__has_include("codelib/CMakeLists.txt") ||                                                    \
                   !__has_include("platform/vcl/CMakeLists.txt") ||                                \
                                  !__has_include("scriptapi/platform/CMakeLists.txt")
#error                                                                                             \
    "the script host cannot see its own headers, the code library, the visual layer or the bindings"
#endif
#if __has_include("app/CMakeLists.txt")
#error "the script host sees the program"
#endif
#endif

// An object library needs a symbol of its own.
namespace {
[[maybe_unused]] int layerProbe = 0;
}
