// The virtual list's rows of the common tree properties, in a compile of
// their own: the fifty-three rows are helper instances over the platform's
// controls, and with the list's own members in the same file the plug-in
// was the costliest of the list files to build.

#include "scriptapi/program/psimport_virtuallist_common.h"

#include "scriptapi/platform/visualcells.h"

#include "platform/vcl/customcontrol.h"

namespace scriptapi {

std::span<const MemberDecl> virtualListTreeMembers() {
    static const MemberDecl kRows[] = {
        KS_TREE_COMMON_PROPERTIES(KS_SUBRO("Canvas", "TCanvas", &vcl::TCustomControl::Canvas)),
    };
    static_assert(std::size(kRows) == 53);
    return kRows;
}

} // namespace scriptapi
