#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "PlotModuleFile.h"

namespace {

// The plot module is looked for only by absolute paths: beside the program, then where the
// package puts it from the program's folder, or, when that folder is unknown, in the
// configured install folder; never relative to the current folder.
struct PlacesCase {
    const char* name;
    std::optional<std::string> programFolder;
    std::string installFolder;
    std::vector<std::string> places;
};

void PrintTo(const PlacesCase& row, std::ostream* out) {
    *out << row.name;
}

class PlotModulePlaces : public testing::TestWithParam<PlacesCase> {};

TEST_P(PlotModulePlaces, AreAbsolute) {
    const PlacesCase& row = GetParam();
    EXPECT_EQ(plotModulePlaces(row.programFolder, "../lib/tallowen", row.installFolder),
              row.places);
}

INSTANTIATE_TEST_SUITE_P(
    Folders, PlotModulePlaces,
    testing::Values(PlacesCase{"program folder known",
                               "/opt/t/bin",
                               "/usr/lib/tallowen",
                               {"/opt/t/bin/tallowen-eval-plot.so",
                                "/opt/t/bin/../lib/tallowen/tallowen-eval-plot.so"}},
                    PlacesCase{"no /proc",
                               std::nullopt,
                               "/usr/lib/tallowen",
                               {"/usr/lib/tallowen/tallowen-eval-plot.so"}},
                    PlacesCase{"relative program folder",
                               "bin",
                               "/usr/lib/tallowen",
                               {"/usr/lib/tallowen/tallowen-eval-plot.so"}},
                    PlacesCase{"relative install folder", std::nullopt, "../lib/tallowen", {}}),
    [](const testing::TestParamInfo<PlacesCase>& info) {
        std::string name = info.param.name;
        for (char& c : name) {
            c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        }
        return name;
    });

}  // namespace
