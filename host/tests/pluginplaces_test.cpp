// The host's plug-in places: groups merged into place order by class name,
// a plug-in without a place or in a place twice refused, and the real host's
// list in place order.
#include "host/data.h"
#include "host/pluginplaces.h"
#include "host/psscriptex.h"
#include "hosttesting.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <string>

namespace {

// Test plug-in whose name() returns the string it was built with, so MergePluginGroups can be fed
// plug-ins by class name alone.
class Named final : public pascal::TPSPlugin {
public:
    explicit Named(std::string n) : name_(std::move(n)) {}
    // The pointer comes from name_, so it stays valid as long as this object lives.
    const char* name() const override { return name_.c_str(); }

private:
    std::string name_;
};

// Joins the names with single spaces and no leading or trailing space, so the result compares
// directly with a case's merged string.
std::string namesOf(const host::PluginList& list) {
    std::string s;
    for (const auto& p : list)
        s += (s.empty() ? "" : " ") + std::string(p->name());
    return s;
}

TEST(PluginPlaces, GroupsMergeIntoPlaceOrder) {
    struct Case {
        const char* name;
        std::vector<std::vector<const char*>> groups;
        const char* merged; // nullptr: refused
    };
    // In the first case the three groups' members interleave in the result, so merging sorts
    // across groups by each class name's place rather than appending one group after another.
    const Case cases[] = {
        {"platform around visual, program after",
         {{"TPSImport_System", "TPSImport_Classes", "TPSImport_IniFiles", "TPSImport_ComObj"},
          {"TPSImport_Graphics", "TPSImport_Forms"},
          {"TPSImport_FIClasses", "TPSImport_FreeImage"}},
         "TPSImport_System TPSImport_Classes TPSImport_Graphics TPSImport_Forms "
         "TPSImport_IniFiles TPSImport_ComObj TPSImport_FreeImage TPSImport_FIClasses"},
        {"empty groups",
         {{}, {"TPSImport_HTTPSend", "TPSImport_System"}, {}},
         "TPSImport_System TPSImport_HTTPSend"},
        {"no place", {{"TPSImport_System"}, {"TPSImport_Nowhere"}}, nullptr},
        {"a place twice", {{"TPSImport_Menus"}, {"TPSImport_Menus"}}, nullptr},
    };
    // Each case builds fresh PluginLists of owning pointers and moves them into MergePluginGroups,
    // since a list of unique pointers cannot be copied.
    for (const Case& c : cases) {
        std::vector<host::PluginList> groups;
        for (const auto& g : c.groups) {
            host::PluginList list;
            for (const char* n : g)
                list.push_back(std::make_unique<Named>(n));
            groups.push_back(std::move(list));
        }
        // A null merged string marks a case the merge must refuse with std::logic_error; continue
        // skips the name comparison for it.
        if (!c.merged) {
            EXPECT_THROW(host::MergePluginGroups(std::move(groups)), std::logic_error) << c.name;
            continue;
        }
        EXPECT_EQ(namesOf(host::MergePluginGroups(std::move(groups))), c.merged) << c.name;
    }
    // PluginPlace maps an exact class name to its place; a name with no place gives 0, as the
    // lower-case spelling shows.
    EXPECT_EQ(host::PluginPlace("TPSImport_System"), 1);
    EXPECT_EQ(host::PluginPlace("TPSDllEx"), 17);
    EXPECT_EQ(host::PluginPlace("TPSImport_HTTPSend"), 53);
    EXPECT_EQ(host::PluginPlace("TPSImport_system"), 0); // class names are exact
}

TEST(PluginPlaces, TheHostRegistersEveryGroupInPlaceOrder) {
    hosttest::ensureApp();
    hosttest::ProgramFolder program;
    host::TData data({}, program.path());
    host::TPSScriptEx h(data);
    // last starts at 0, so a plug-in without a place fails the strict check, and because the check
    // is strict, a repeated place fails too.
    int last = 0;
    std::string names;
    for (const auto& p : h.plugins().plugins()) {
        const int place = host::PluginPlace(p->name());
        EXPECT_GT(place, last) << p->name();
        last = place;
        // Every name is followed by a space, and the last search also puts one before it, so each
        // find matches whole class names only.
        names += std::string(p->name()) + " ";
    }
    // The platform's group and the visual layer's, interleaved.
    EXPECT_NE(names.find("TPSImport_Classes TPSImport_Graphics "), std::string::npos) << names;
    EXPECT_NE(names.find("TPSImport_Clipbrd "), std::string::npos) << names;
    EXPECT_NE(names.find(" TPSImport_IniFiles "), std::string::npos) << names;
}

} // namespace
