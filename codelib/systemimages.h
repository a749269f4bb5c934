#pragma once
// TSystemImages: an image list over the process's system icon list
// (win::SystemIconList), so list controls draw file-type icons by the index
// GetShellFileIcon gives. The system list only grows and its names never
// change, so this list follows it by appending the pictures of new indexes
// (Update); an index means the same icon in both for the life of the
// process.

#include "platform/vcl/imagelist.h"

#include <QImage>
#include <QString>
#include <cstdint>

namespace codelib {

class TSystemImages : public vcl::TImageList {
    KS_RTL_CLASS(TSystemImages, "TSystemImages", vcl::TImageList)
public:
    // Small icons (kind 0).
    explicit TSystemImages(rtl::TComponent* owner = nullptr);

    // 0 small (16 px), 1 large (32), 2 extra-large (48), 3 jumbo (256). The
    // list is emptied and filled again at the new size. A kind outside 0..3
    // leaves the list empty and Kind unchanged (the system has no such list).
    void SetImageSize(std::uint8_t kind);
    std::uint8_t ImageSize() const noexcept { return kind_; }

    // Appends the pictures of the system list's indexes this list does not
    // have yet.
    void Update();

    // The picture drawn for an icon name: the theme's icon of that name, else
    // the generic icon of its kind ("image-x-generic" for "image-png"), else
    // "application-x-generic", else a plain sheet drawn here.
    static QImage iconImage(const QString& iconName, int size);
    static int pixelSize(std::uint8_t kind) noexcept;

private:
    std::uint8_t kind_ = 0;
    bool valid_ = true;
};

// The shared list of small icons: made on first call (user-interface thread),
// brought up to date with the system list on every call, freed by the
// program's clean-up.
TSystemImages* SystemImages();

// For a control that draws from SystemImages(): the system list's index
// (from GetShellFileIcon or TExtList::SysIndex) after the shared list has
// taken the pictures of the indexes it lacks, so a file type first looked
// up after the control got the list is drawn too. A negative index is
// returned as it is.
int ShownSystemImage(int index);

} // namespace codelib
