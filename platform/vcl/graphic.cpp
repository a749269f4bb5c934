/*
 * Change tracking and file access for pictures. A change sets Modified, then tells the script's
 * handler, then the owner's hook. Files go through a TFileStream into the subclass's stream
 * methods.
 */
#include "platform/vcl/graphic.h"

#include "platform/rtl/streamfile.h"

namespace vcl {

void TGraphic::SetModified(bool v) {
    // True counts as a change and notifies; false only clears the flag.
    if (v)
        Changed();
    else
        modified_ = false;
}

void TGraphic::SetTransparent(bool v) {
    if (v == transparent_) return;
    transparent_ = v;
    Changed();
}

void TGraphic::Changed() {
    modified_ = true;
    rtl::raiseGuarded(this, onChange_, this); // the handler may free this
    if (ownerNotify_) ownerNotify_();
}

void TGraphic::LoadFromFile(const QString& fileName) {
    rtl::TFileStream stream(fileName, rtl::fmOpenRead | rtl::fmShareDenyWrite);
    LoadFromStream(&stream);
}

void TGraphic::SaveToFile(const QString& fileName) {
    rtl::TFileStream stream(fileName, rtl::fmCreate);
    SaveToStream(&stream);
}

} // namespace vcl
