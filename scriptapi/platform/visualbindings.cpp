/*
 * Joins each plug-in's tables, controls first and common controls last, into one list built on the
 * first call.
 */
#include "scriptapi/platform/visualbindings.h"

#include <vector>

namespace scriptapi::visual {

std::span<const MemberBindings> memberBindings() {
    // Built once as a local static, so the span returned stays valid afterwards.
    static const std::vector<MemberBindings> all = [] {
        std::vector<MemberBindings> v;
        for (auto part : {controlsBindings, formsBindings, stdCtrlsBindings, extCtrlsBindings,
                          comCtrlsBindings}) {
            const std::span<const MemberBindings> p = part();
            v.insert(v.end(), p.begin(), p.end());
        }
        return v;
    }();
    return all;
}

} // namespace scriptapi::visual
