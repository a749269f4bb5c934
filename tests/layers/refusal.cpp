// A library that shares its folder with a library above it cannot use that
// library's headers. CMakeLists.txt compiles this file twice per case: as
// part of the build with the higher library linked (so the include and the
// call are right), and from a test with the lower library's probe flags,
// where the compiler must stop at the include.

#if defined(KS_REFUSAL_CODELIB)
#include "codelib/product.h"
[[maybe_unused]] static const void* used = &codelib::AppPath();
#elif defined(KS_REFUSAL_SCRIPTAPI)
#include "scriptapi/platform/visualplugins.h"
[[maybe_unused]] static auto* used = &scriptapi::visualPlugins;
#elif defined(KS_REFUSAL_MEDIA)
#include "media/imageex.h"
[[maybe_unused]] static constexpr auto used = sizeof(media::TImageEx);
#else
#error "a refusal without a case"
#endif
