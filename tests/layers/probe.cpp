// Built once per library (see CMakeLists.txt) with only that library linked.
// Each library's include root holds its own headers and nothing else, so
// __has_include on one header of each library tells whether that library
// is on this target's include path. A library must see exactly itself and
// the libraries it is built on: no other library, even one of its own
// folder, and no folder's tests/ helpers.

enum : unsigned {
    Rtl = 1u << 0,
    Pascal = 1u << 1,
    WinOsError = 1u << 2,
    Win = 1u << 3,
    Vcl = 1u << 4,
    VTree = 1u << 5,
    ListViewThreads = 1u << 6,
    ListView = 1u << 7,
    Html = 1u << 8,
    Editor = 1u << 9,
    Net = 1u << 10,
    Sdk = 1u << 11,
    CodelibCore = 1u << 12,
    CodelibFi = 1u << 13,
    CodelibBuffers = 1u << 14,
    CodelibHttp = 1u << 15,
    Codelib = 1u << 16,
    MediaCore = 1u << 17,
    MediaControls = 1u << 18,
    MediaDialogs = 1u << 19,
    MediaLists = 1u << 20,
    MediaListView = 1u << 21,
    ScriptApi = 1u << 22,
    ScriptVisual = 1u << 23,
    ProgramCore = 1u << 24,
    Program = 1u << 25,
    HostCore = 1u << 26,
    Host = 1u << 27,
    App = 1u << 28,
    TestHelpers = 1u << 29,
};

// __has_include may only stand in #if, so each answer becomes a macro; one
// header of each library (one its sources bring) stands for the library.
#if __has_include("platform/rtl/codepage.h")
#define KS_SEES_RTL Rtl
#else
#define KS_SEES_RTL 0u
#endif
#if __has_include("platform/pascal/compiler.h")
#define KS_SEES_PASCAL Pascal
#else
#define KS_SEES_PASCAL 0u
#endif
#if __has_include("platform/win/oserrorsource.h")
#define KS_SEES_WIN_OS_ERROR WinOsError
#else
#define KS_SEES_WIN_OS_ERROR 0u
#endif
#if __has_include("platform/win/paths.h")
#define KS_SEES_WIN Win
#else
#define KS_SEES_WIN 0u
#endif
#if __has_include("platform/vcl/control.h")
#define KS_SEES_VCL Vcl
#else
#define KS_SEES_VCL 0u
#endif
#if __has_include("platform/vtree/basevirtualtree.h")
#define KS_SEES_V_TREE VTree
#else
#define KS_SEES_V_TREE 0u
#endif
#if __has_include("platform/listview/threadrequest.h")
#define KS_SEES_LIST_VIEW_THREADS ListViewThreads
#else
#define KS_SEES_LIST_VIEW_THREADS 0u
#endif
#if __has_include("platform/listview/lvmodel.h")
#define KS_SEES_LIST_VIEW ListView
#else
#define KS_SEES_LIST_VIEW 0u
#endif
#if __has_include("platform/html/htmlviewer.h")
#define KS_SEES_HTML Html
#else
#define KS_SEES_HTML 0u
#endif
#if __has_include("platform/editor/synedit.h")
#define KS_SEES_EDITOR Editor
#else
#define KS_SEES_EDITOR 0u
#endif
#if __has_include("platform/net/blocksocket.h")
#define KS_SEES_NET Net
#else
#define KS_SEES_NET 0u
#endif
#if __has_include("sdk/kestrune_upload.h")
#define KS_SEES_SDK Sdk
#else
#define KS_SEES_SDK 0u
#endif
#if __has_include("codelib/wstrings.h")
#define KS_SEES_CODELIB_CORE CodelibCore
#else
#define KS_SEES_CODELIB_CORE 0u
#endif
#if __has_include("codelib/fibitmap.h")
#define KS_SEES_CODELIB_FI CodelibFi
#else
#define KS_SEES_CODELIB_FI 0u
#endif
#if __has_include("codelib/buffer.h")
#define KS_SEES_CODELIB_BUFFERS CodelibBuffers
#else
#define KS_SEES_CODELIB_BUFFERS 0u
#endif
#if __has_include("codelib/httpsend.h")
#define KS_SEES_CODELIB_HTTP CodelibHttp
#else
#define KS_SEES_CODELIB_HTTP 0u
#endif
#if __has_include("codelib/product.h")
#define KS_SEES_CODELIB Codelib
#else
#define KS_SEES_CODELIB 0u
#endif
#if __has_include("media/cuesheet.h")
#define KS_SEES_MEDIA_CORE MediaCore
#else
#define KS_SEES_MEDIA_CORE 0u
#endif
#if __has_include("media/imageex.h")
#define KS_SEES_MEDIA_CONTROLS MediaControls
#else
#define KS_SEES_MEDIA_CONTROLS 0u
#endif
#if __has_include("media/dlgaddimage.h")
#define KS_SEES_MEDIA_DIALOGS MediaDialogs
#else
#define KS_SEES_MEDIA_DIALOGS 0u
#endif
#if __has_include("media/virtuallist.h")
#define KS_SEES_MEDIA_LISTS MediaLists
#else
#define KS_SEES_MEDIA_LISTS 0u
#endif
#if __has_include("media/listview.h")
#define KS_SEES_MEDIA_LIST_VIEW MediaListView
#else
#define KS_SEES_MEDIA_LIST_VIEW 0u
#endif
#if __has_include("scriptapi/platform/platformplugins.h")
#define KS_SEES_SCRIPT_API ScriptApi
#else
#define KS_SEES_SCRIPT_API 0u
#endif
#if __has_include("scriptapi/platform/visualplugins.h")
#define KS_SEES_SCRIPT_VISUAL ScriptVisual
#else
#define KS_SEES_SCRIPT_VISUAL 0u
#endif
#if __has_include("scriptapi/program/programcoreplugins.h")
#define KS_SEES_PROGRAM_CORE ProgramCore
#else
#define KS_SEES_PROGRAM_CORE 0u
#endif
#if __has_include("scriptapi/program/programplugins.h")
#define KS_SEES_PROGRAM Program
#else
#define KS_SEES_PROGRAM 0u
#endif
#if __has_include("host/scriptinfo.h")
#define KS_SEES_HOST_CORE HostCore
#else
#define KS_SEES_HOST_CORE 0u
#endif
#if __has_include("host/mainform.h")
#define KS_SEES_HOST Host
#else
#define KS_SEES_HOST 0u
#endif
#if __has_include("app/programlife.h")
#define KS_SEES_APP App
#else
#define KS_SEES_APP 0u
#endif
#if __has_include("host/tests/hosttesting.h")
#define KS_SEES_TEST_HELPERS TestHelpers
#else
#define KS_SEES_TEST_HELPERS 0u
#endif

constexpr unsigned seen =
    KS_SEES_RTL | KS_SEES_PASCAL | KS_SEES_WIN_OS_ERROR | KS_SEES_WIN | KS_SEES_VCL |
    KS_SEES_V_TREE | KS_SEES_LIST_VIEW_THREADS | KS_SEES_LIST_VIEW | KS_SEES_HTML | KS_SEES_EDITOR |
    KS_SEES_NET | KS_SEES_SDK | KS_SEES_CODELIB_CORE | KS_SEES_CODELIB_FI |
    KS_SEES_CODELIB_BUFFERS | KS_SEES_CODELIB_HTTP | KS_SEES_CODELIB | KS_SEES_MEDIA_CORE |
    KS_SEES_MEDIA_CONTROLS | KS_SEES_MEDIA_DIALOGS | KS_SEES_MEDIA_LISTS | KS_SEES_MEDIA_LIST_VIEW |
    KS_SEES_SCRIPT_API | KS_SEES_SCRIPT_VISUAL | KS_SEES_PROGRAM_CORE | KS_SEES_PROGRAM |
    KS_SEES_HOST_CORE | KS_SEES_HOST | KS_SEES_APP | KS_SEES_TEST_HELPERS;

// What each library is built on (its DEPS, followed through), lowest first.
constexpr unsigned RtlOnly = Rtl;
constexpr unsigned Visual = Vcl | Win | WinOsError | Rtl;
constexpr unsigned CodelibAll = Codelib | CodelibCore | CodelibFi | CodelibHttp | Net | Visual;
constexpr unsigned ScriptApiAll = ScriptApi | Pascal | Rtl;
constexpr unsigned ScriptVisualAll = ScriptVisual | ScriptApiAll | Visual;
constexpr unsigned HostAll =
    Host | HostCore | CodelibAll | VTree | Html | Editor | ScriptVisualAll | Sdk;
constexpr unsigned ListViewAll = ListView | ListViewThreads | Visual;
constexpr unsigned MediaControlsAll = MediaControls | MediaCore | CodelibAll | VTree;
constexpr unsigned ProgramCoreAll = ProgramCore | ScriptApiAll | CodelibHttp | CodelibBuffers | Net;

#if defined(KS_PROBE_RTL)
constexpr unsigned sees = RtlOnly;
#elif defined(KS_PROBE_PASCAL)
constexpr unsigned sees = Pascal | Rtl;
#elif defined(KS_PROBE_WIN_OSERROR)
constexpr unsigned sees = WinOsError | Rtl;
#elif defined(KS_PROBE_WIN)
constexpr unsigned sees = Win | WinOsError | Rtl;
#elif defined(KS_PROBE_VCL)
constexpr unsigned sees = Visual;
#elif defined(KS_PROBE_VTREE)
constexpr unsigned sees = VTree | Visual;
#elif defined(KS_PROBE_LISTVIEW_THREADS)
// The thread-request manager is QtCore only: it sees no other layer.
constexpr unsigned sees = ListViewThreads;
#elif defined(KS_PROBE_LISTVIEW)
constexpr unsigned sees = ListViewAll;
#elif defined(KS_PROBE_HTML)
constexpr unsigned sees = Html | Visual;
#elif defined(KS_PROBE_EDITOR)
constexpr unsigned sees = Editor | Pascal | Visual;
#elif defined(KS_PROBE_NET)
constexpr unsigned sees = Net | Rtl;
#elif defined(KS_PROBE_CODELIB_CORE)
constexpr unsigned sees = CodelibCore | Rtl;
#elif defined(KS_PROBE_CODELIB_FI)
constexpr unsigned sees = CodelibFi | Rtl;
#elif defined(KS_PROBE_CODELIB_HTTP)
constexpr unsigned sees = CodelibHttp | Net | Rtl;
#elif defined(KS_PROBE_CODELIB_BUFFERS)
constexpr unsigned sees = CodelibBuffers | Pascal | Rtl;
#elif defined(KS_PROBE_CODELIB)
constexpr unsigned sees = CodelibAll;
#elif defined(KS_PROBE_MEDIA_CORE)
constexpr unsigned sees = MediaCore | Rtl;
#elif defined(KS_PROBE_MEDIA_CONTROLS)
constexpr unsigned sees = MediaControlsAll;
#elif defined(KS_PROBE_MEDIA_DIALOGS)
// The dialogs derive from the host's base dialog: the one media library
// above the host.
constexpr unsigned sees = MediaDialogs | MediaControlsAll | HostAll;
#elif defined(KS_PROBE_MEDIA_LISTS)
constexpr unsigned sees = MediaLists | MediaCore | VTree | CodelibAll;
#elif defined(KS_PROBE_MEDIA_LISTVIEW)
constexpr unsigned sees = MediaListView | ListViewAll | CodelibAll;
#elif defined(KS_PROBE_SCRIPTAPI_PLATFORM)
constexpr unsigned sees = ScriptApiAll;
#elif defined(KS_PROBE_SCRIPTAPI_VISUAL)
constexpr unsigned sees = ScriptVisualAll;
#elif defined(KS_PROBE_SCRIPTAPI_PROGRAM_CORE)
constexpr unsigned sees = ProgramCoreAll;
#elif defined(KS_PROBE_SCRIPTAPI_PROGRAM)
constexpr unsigned sees = Program | ProgramCoreAll | HostAll | MediaDialogs | MediaControlsAll |
                          MediaLists | MediaListView | ListViewAll;
#elif defined(KS_PROBE_HOST_CORE)
// The script header, the text reader and the update feeds' formats: over the
// code library's core and its HTTP client, still without widgets.
constexpr unsigned sees = HostCore | CodelibCore | CodelibHttp | Net | Rtl;
#elif defined(KS_PROBE_HOST)
constexpr unsigned sees = HostAll;
#else
#error "a layer probe without a rule"
#endif

// On failure the compiler shows the masks: see the enum above.
static_assert((seen & sees) == sees,
              "the library cannot see its own headers or a library it is built on");
static_assert((seen & ~sees) == 0, "the library sees a library it is not built on");

// An object library needs a symbol of its own.
namespace {
[[maybe_unused]] int layerProbe = 0;
}
