#include "scriptapi/program/dlgcomponents_p.h"

#include <map>
#include <unordered_map>

namespace scriptapi::dialogs {

namespace {

// The references scripts assigned, by the dialog's handle; a handle is
// never issued twice, so an entry of a freed dialog only waits to be swept.
using Refs = std::map<int, rtl::TWeak<rtl::TObject>>;
std::unordered_map<rtl::Handle, Refs>& assigned() {
    static std::unordered_map<rtl::Handle, Refs> table;
    return table;
}

void sweep() {
    auto& table = assigned();
    for (auto it = table.begin(); it != table.end();)
        it = rtl::TObject::fromHandle(it->first) ? std::next(it) : table.erase(it);
}

} // namespace

void readComponent(pascal::NativeCall& c, int slot, rtl::TObject* own) {
    const auto& table = assigned();
    auto dialog = table.find(static_cast<rtl::Handle>(c.objArg(0)));
    if (dialog != table.end()) {
        auto ref = dialog->second.find(slot);
        if (ref != dialog->second.end()) {
            returnObject(c, ref->second.get());
            return;
        }
    }
    if (own) own->setProgramOwned(true);
    returnObject(c, own);
}

void writeComponent(pascal::NativeCall& c, int slot) {
    sweep();
    assigned()[static_cast<rtl::Handle>(c.objArg(0))][slot] =
        rtl::TWeak<rtl::TObject>(objectOf(c.objArg(1)));
}

} // namespace scriptapi::dialogs
