#pragma once
// TUploaderList: the upload plug-ins as a tree, one group per sub-folder of
// the upload folder and one row per plug-in (name, URL, proxy support,
// extensions, file). A script lets the user pick one plug-in (the focused
// row) or several (check boxes), drops the ones it cannot use
// (OnFilterPlugin) and keeps the tree's state (expanded groups, top row,
// selection or checked rows) in its settings.
//
// Also here: the texts of the hosting dialog's pane (the limits text and the
// "UPLOADERINFO" template filled in).

#include "host/uploadmanager.h"
#include "platform/vtree/virtualstringtree.h"

#include <QString>
#include <memory>
#include <vector>

namespace vcl {
class TCustomImageList;
class TImageList;
} // namespace vcl

namespace host {

struct TUploaderNode {
    bool IsGroup = false;
    QString Caption; // a group's folder name; empty for a plug-in
    int PluginIndex = -1;
};

using TChangePluginEvent = rtl::TEvent<void(rtl::TObject* sender, const TPluginInfo& info)>;
// True drops the plug-in from the tree.
using TFilterPluginEvent =
    rtl::TEvent<bool(rtl::TObject* sender, int pluginIndex, const TPluginInfo& info)>;

// The limits line of the pane: "WxH пикселей, SIZE" for pictures with both
// limits, else "Нет" without a size limit (0 or the largest 64-bit value),
// else the size.
QString UploaderLimitsText(const TPluginInfo& info);
// The template with its placeholders replaced in one pass, each value
// HTML-escaped: a value holding "$url" or "<a" stays text.
QString FillUploaderInfo(const QString& templ, const TPluginInfo& info);

class TUploaderList : public vtree::TVirtualStringTree {
    KS_RTL_CLASS(TUploaderList, "TUploaderList", vtree::TVirtualStringTree)
public:
    // manager: the plug-ins shown (nullptr: the program's); programImages:
    // the data module's list (0 closed group, 1 open group, 2 plug-in).
    explicit TUploaderList(rtl::TComponent* owner, const TUploadManager* manager = nullptr,
                           vcl::TCustomImageList* programImages = nullptr);
    ~TUploaderList() override;

    void RefreshList();
    void LoadState(const QString& XMLPath);
    void SaveState(const QString& XMLPath);

    bool CheckBoxes() const noexcept { return checkBoxes_; }
    void SetCheckBoxes(bool value);
    std::vector<int> CheckedPlugins() const;
    void SetCheckedPlugins(const std::vector<int>& indexes);
    int UploadPluginIndex() const;
    void SetUploadPluginIndex(int index);

    TChangePluginEvent OnChangePlugin;
    TFilterPluginEvent OnFilterPlugin;

    // A node's key in the saved state: "A\B\" for a group, the plug-in's
    // file below the upload folder ("A\b.so") for a plug-in.
    QString NodeKey(vtree::PVirtualNode node) const;
    // The row of a key (trailing "\" ignored, any case); null when none.
    vtree::PVirtualNode FindNodeByKey(const QString& key) const;
    // The picture a node's first column shows, in Images().
    int PictureIndex(vtree::PVirtualNode node) const;
    const TUploaderNode* Record(vtree::PVirtualNode node) const {
        return GetNodeData<TUploaderNode>(node);
    }
    const TUploadManager& Manager() const noexcept { return *manager_; }

protected:
    void DoGetText(vtree::PVirtualNode node, vtree::TColumnIndex column, vtree::TVSTTextType type,
                   QString& text) override;
    void DoGetImageIndex(vtree::PVirtualNode node, vtree::TVTImageKind kind,
                         vtree::TColumnIndex column, bool& ghosted, int& index) override;
    int CompareNodes(vtree::PVirtualNode a, vtree::PVirtualNode b,
                     vtree::TColumnIndex column) override;
    void DoChange(vtree::PVirtualNode node) override;
    void HandleNodeClick(const vtree::THitInfo& hit) override;
    void HandleNodeDblClick(const vtree::THitInfo& hit) override;

private:
    void applyCheckBoxes();
    bool toggleOnClick(const vtree::THitInfo& hit);
    void buildImages();

    const TUploadManager* manager_;
    vcl::TCustomImageList* programImages_;
    std::unique_ptr<vcl::TImageList> images_; // the program's, then the plug-ins'
    int pluginImageOffset_ = 0;
    bool checkBoxes_ = false;
};

} // namespace host
