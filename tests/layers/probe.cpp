// Built once per library (see CMakeLists.txt) with only that library linked.
// Every folder holds a CMakeLists.txt, so __has_include on it tells whether
// the folder's headers are on this target's include path; each library must
// see its own folder and the layers it is built on, and must not see the
// layers it may not use.

enum : unsigned {
    Rtl = 1u << 0,
    Pascal = 1u << 1,
    Win = 1u << 2,
    Vcl = 1u << 3,
    Net = 1u << 4,
    Codelib = 1u << 5,
    Media = 1u << 6,
    ScriptApi = 1u << 7,
    Host = 1u << 8,
    App = 1u << 9,
    VTree = 1u << 10,
    Program = 1u << 11,
    Html = 1u << 12,
    Editor = 1u << 13,
    ListView = 1u << 14,
};

// __has_include may only stand in #if, so each answer becomes a macro.
#if __has_include("platform/rtl/CMakeLists.txt")
#define KS_SEES_RTL Rtl
#else
#define KS_SEES_RTL 0u
#endif
#if __has_include("platform/pascal/CMakeLists.txt")
#define KS_SEES_PASCAL Pascal
#else
#define KS_SEES_PASCAL 0u
#endif
#if __has_include("platform/win/CMakeLists.txt")
#define KS_SEES_WIN Win
#else
#define KS_SEES_WIN 0u
#endif
#if __has_include("platform/vcl/CMakeLists.txt")
#define KS_SEES_VCL Vcl
#else
#define KS_SEES_VCL 0u
#endif
#if __has_include("platform/net/CMakeLists.txt")
#define KS_SEES_NET Net
#else
#define KS_SEES_NET 0u
#endif
#if __has_include("codelib/CMakeLists.txt")
#define KS_SEES_CODELIB Codelib
#else
#define KS_SEES_CODELIB 0u
#endif
#if __has_include("media/CMakeLists.txt")
#define KS_SEES_MEDIA Media
#else
#define KS_SEES_MEDIA 0u
#endif
#if __has_include("scriptapi/platform/CMakeLists.txt")
#define KS_SEES_SCRIPTAPI ScriptApi
#else
#define KS_SEES_SCRIPTAPI 0u
#endif
#if __has_include("scriptapi/program/CMakeLists.txt")
#define KS_SEES_PROGRAM Program
#else
#define KS_SEES_PROGRAM 0u
#endif
#if __has_include("host/CMakeLists.txt")
#define KS_SEES_HOST Host
#else
#define KS_SEES_HOST 0u
#endif
#if __has_include("platform/vtree/CMakeLists.txt")
#define KS_SEES_VTREE VTree
#else
#define KS_SEES_VTREE 0u
#endif
#if __has_include("platform/html/CMakeLists.txt")
#define KS_SEES_HTML Html
#else
#define KS_SEES_HTML 0u
#endif
#if __has_include("platform/editor/CMakeLists.txt")
#define KS_SEES_EDITOR Editor
#else
#define KS_SEES_EDITOR 0u
#endif
#if __has_include("platform/listview/CMakeLists.txt")
#define KS_SEES_LISTVIEW ListView
#else
#define KS_SEES_LISTVIEW 0u
#endif
#if __has_include("app/CMakeLists.txt")
#define KS_SEES_APP App
#else
#define KS_SEES_APP 0u
#endif

constexpr unsigned seen = KS_SEES_RTL | KS_SEES_PASCAL | KS_SEES_WIN | KS_SEES_VCL | KS_SEES_NET |
                          KS_SEES_CODELIB | KS_SEES_MEDIA | KS_SEES_SCRIPTAPI | KS_SEES_HOST |
                          KS_SEES_APP | KS_SEES_VTREE | KS_SEES_PROGRAM | KS_SEES_HTML |
                          KS_SEES_EDITOR | KS_SEES_LISTVIEW;

struct Rule {
    unsigned mustSee;
    unsigned mustNotSee;
};

// The layers without widgets (the sanitizer build's core) see neither system
// services nor the visual layer.
constexpr unsigned Gui = Win | Vcl;

#if defined(KS_PROBE_RTL)
constexpr Rule rule{Rtl, ~Rtl};
#elif defined(KS_PROBE_PASCAL)
constexpr Rule rule{Pascal | Rtl, ~(Pascal | Rtl)};
#elif defined(KS_PROBE_WIN)
constexpr Rule rule{Win | Rtl, ~(Win | Rtl)};
#elif defined(KS_PROBE_VCL)
constexpr Rule rule{Vcl | Win | Rtl, ~(Vcl | Win | Rtl)};
#elif defined(KS_PROBE_VTREE)
constexpr Rule rule{VTree | Vcl | Win | Rtl, ~(VTree | Vcl | Win | Rtl)};
#elif defined(KS_PROBE_LISTVIEW_THREADS)
// The thread-request manager is QtCore only: it sees no other layer.
constexpr Rule rule{ListView, ~ListView};
#elif defined(KS_PROBE_LISTVIEW)
constexpr Rule rule{ListView | Vcl | Win | Rtl, ~(ListView | Vcl | Win | Rtl)};
#elif defined(KS_PROBE_HTML)
constexpr Rule rule{Html | Vcl | Win | Rtl, ~(Html | Vcl | Win | Rtl)};
#elif defined(KS_PROBE_EDITOR)
constexpr Rule rule{Editor | Pascal | Vcl | Win | Rtl, ~(Editor | Pascal | Vcl | Win | Rtl)};
#elif defined(KS_PROBE_NET)
constexpr Rule rule{Net | Rtl, Pascal | Win | Codelib | Media | ScriptApi | Host | App};
#elif defined(KS_PROBE_CODELIB_CORE) || defined(KS_PROBE_CODELIB_FI)
constexpr Rule rule{Codelib | Rtl, Gui | Pascal | Media | ScriptApi | Host | App};
#elif defined(KS_PROBE_CODELIB_HTTP)
constexpr Rule rule{Codelib | Net | Rtl, Gui | Pascal | Media | ScriptApi | Host | App};
#elif defined(KS_PROBE_CODELIB_BUFFERS)
constexpr Rule rule{Codelib | Pascal | Rtl, Gui | Media | ScriptApi | Host | App};
#elif defined(KS_PROBE_CODELIB)
constexpr Rule rule{Codelib | Win | Rtl, Media | ScriptApi | Host | App};
#elif defined(KS_PROBE_MEDIA_LISTVIEW)
constexpr Rule rule{Media | ListView | Codelib | Vcl | Win | Rtl, ScriptApi | Host | App | VTree};
#elif defined(KS_PROBE_MEDIA_CORE)
constexpr Rule rule{Media | Rtl, Gui | ScriptApi | Host | App};
#elif defined(KS_PROBE_MEDIA_CONTROLS)
constexpr Rule rule{Media | Codelib | VTree | Vcl | Win | Rtl, ScriptApi | Host | App | Program};
#elif defined(KS_PROBE_MEDIA_DIALOGS)
// The dialogs derive from the host's base dialog: the one media library
// above the host.
constexpr Rule rule{Media | Host | Codelib | VTree | Vcl | Win | Rtl, App | Program};
#elif defined(KS_PROBE_MEDIA_LISTS)
constexpr Rule rule{Media | VTree | Codelib | Vcl | Win | Rtl, ScriptApi | Host | App};
#elif defined(KS_PROBE_SCRIPTAPI_PLATFORM)
constexpr Rule rule{ScriptApi | Pascal | Rtl, Gui | Codelib | Media | Host | App};
#elif defined(KS_PROBE_SCRIPTAPI_VISUAL)
constexpr Rule rule{ScriptApi | Pascal | Vcl | Win | Rtl, Codelib | Media | Host | App};
#elif defined(KS_PROBE_SCRIPTAPI_PROGRAM_CORE)
constexpr Rule rule{Program | ScriptApi | Codelib | Net | Pascal | Rtl, Gui | Media | Host | App};
#elif defined(KS_PROBE_SCRIPTAPI_PROGRAM)
constexpr Rule rule{Program | ScriptApi | Codelib | Vcl | Win | Pascal | Rtl, App};
#elif defined(KS_PROBE_HOST_CORE)
// The script header, the text reader and the update feeds' formats: over the
// code library's core and its HTTP client, still without widgets.
constexpr Rule rule{Host | Codelib | Net | Rtl, Gui | Pascal | Media | ScriptApi | App};
#elif defined(KS_PROBE_HOST)
constexpr Rule rule{Host | Codelib | Vcl | VTree | Html | Editor | ScriptApi | Pascal | Rtl, App};
#else
#error "a layer probe without a rule"
#endif

// On failure the compiler shows the masks: see the enum above.
static_assert((seen & rule.mustSee) == rule.mustSee,
              "the library cannot see its own headers or a layer it is built on");
static_assert((seen & rule.mustNotSee) == 0, "the library sees a layer it may not use");

// An object library needs a symbol of its own.
namespace {
[[maybe_unused]] int layerProbe = 0;
}
