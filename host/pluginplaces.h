#pragma once
// The script host's plug-in places: the one table of the 53 import plug-ins
// in the order the host registers them (a plug-in's declarations may name
// only types of itself or of a plug-in above it). The groups that build the
// plug-ins (the platform's, the visual layer's, the program's) each know
// their own; the host merges them into this order by the plug-ins' class
// names.

#include "platform/pascal/psplugin.h"

#include <memory>
#include <string_view>
#include <vector>

namespace host {

using PluginList = std::vector<std::unique_ptr<pascal::TPSPlugin>>;

// The class names by place: kPluginPlaces[0] is place 1.
extern const std::string_view kPluginPlaces[53];

// The place (1 to 53) of a plug-in class, 0 for a name not in the table.
int PluginPlace(std::string_view className);

// The plug-ins of every group in one list, by place. A plug-in without a
// place, or a place filled twice, is a fault of the program, not of a
// script: std::logic_error names it.
PluginList MergePluginGroups(std::vector<PluginList> groups);

} // namespace host
