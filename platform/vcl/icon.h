#pragma once
// TIcon: an icon picture (ICO data in streams and files) with an icon
// handle in the process-wide table. Its size is the icon's own.

#include "platform/rtl/handles.h"
#include "platform/vcl/graphic.h"

namespace vcl {

class TIcon : public TGraphic {
    KS_RTL_CLASS(TIcon, "TIcon", TGraphic)
public:
    TIcon() = default;
    ~TIcon() override;

    bool Empty() const override { return image_.isNull(); }
    int Width() const override { return image_.width(); }
    int Height() const override { return image_.height(); }
    // Raises EInvalidGraphicOperation "Cannot change the size of an icon".
    void SetSize(int width, int height) override;

    rtl::Handle Handle();
    void SetHandle(rtl::Handle h);
    bool HandleAllocated() const noexcept { return handle_ != rtl::kNoHandle; }
    rtl::Handle ReleaseHandle() { return Handle(); }

    void LoadFromResourceName(rtl::Handle instance, const QString& resName);
    void LoadFromResourceID(rtl::Handle instance, int resId);
    // ICO data; a damaged one raises EInvalidGraphic "Icon image is not valid".
    void LoadFromStream(rtl::TStream* stream) override;
    void SaveToStream(rtl::TStream* stream) override;

    void DrawOn(QPainter& painter, const TRect& r) override;
    QImage toImage() const override { return image_; }
    void setImage(const QImage& image);
    void Assign(rtl::TPersistent* source) override;

private:
    void loadBytes(const QByteArray& bytes);
    QImage image_;
    rtl::Handle handle_ = rtl::kNoHandle;
};

} // namespace vcl
