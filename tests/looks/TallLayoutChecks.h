#pragma once

#include "platform/core/ClassRegistry.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Resources.h"

#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <span>

// Checks of the "_i5" layouts: each is an overlay of its plain layout that moves only the views it names.
namespace tall_layouts {

using nlohmann::json;
using Frame = std::array<double, 4>;
using Frames = std::map<std::string, Frame>;

// A screen with a tall layout: the frames that its "_i5" layout gives the objects named by id or outlet;
// every other view keeps its frame of the plain layout.
struct TallScreen {
    std::string name;
    std::function<std::shared_ptr<core::Object>()> make;
    Frames frames;
};

template <typename Screen>
std::shared_ptr<core::Object> make() {
    return std::make_shared<Screen>();
}

inline json document(const std::string& name) {
    std::ifstream file(ui::Layout::pathFor(name));
    return json::parse(file);
}

inline Frame frameOf(const ui::View& view) {
    auto frame = view.frame();
    return {frame.x(), frame.y(), frame.width(), frame.height()};
}

// The id and outlets of a layout object.
inline std::vector<std::string> namesOf(const json& object) {
    std::vector<std::string> names;
    if (object.contains("id"))
        names.push_back(object["id"]);
    if (object.contains("outlet")) {
        auto& outlet = object["outlet"];
        if (outlet.is_array())
            names.insert(names.end(), outlet.begin(), outlet.end());
        else
            names.push_back(outlet);
    }
    return names;
}

struct ViewPair {
    std::vector<std::string> names;
    std::shared_ptr<ui::View> plain;
    std::shared_ptr<ui::View> tall;
};

// Pairs the views that both layouts built for each object of the plain layout. A view adds the subviews of
// the layout after its own (a button's title label), so they are its last ones.
inline void pairViews(const json& objects, const std::vector<std::shared_ptr<ui::View>>& plain,
                      const std::vector<std::shared_ptr<ui::View>>& tall, std::vector<ViewPair>& pairs) {
    ASSERT_EQ(plain.size(), tall.size());
    ASSERT_GE(plain.size(), objects.size());
    size_t first = plain.size() - objects.size();
    for (size_t index = 0; index < objects.size(); ++index) {
        auto& object = objects[index];
        auto& plainView = plain[first + index];
        auto& tallView = tall[first + index];
        ASSERT_EQ(plainView->className(), tallView->className());
        pairs.push_back({namesOf(object), plainView, tallView});
        if (object.contains("subviews"))
            pairViews(object["subviews"], plainView->subviews(), tallView->subviews(), pairs);
    }
}

// The "_i5" layouts of screens that the program registers and the table does not list; layouts of screens
// it does not know are left to their subsystem's tests.
inline std::vector<std::string> unlistedTallLayouts(std::span<const TallScreen> screens) {
    std::set<std::string> listed;
    for (auto& screen : screens)
        listed.insert(screen.name);
    std::vector<std::string> unlisted;
    for (auto& entry : std::filesystem::directory_iterator(ui::Resources::layoutsFolder())) {
        auto file = entry.path().filename().string();
        if (!file.ends_with("_i5.json"))
            continue;
        auto name = file.substr(0, file.size() - std::string_view("_i5.json").size());
        EXPECT_EQ(document(entry.path().stem().string()).value("base", ""), name) << file;
        if (core::ClassRegistry::shared().contains(name) && !listed.contains(name))
            unlisted.push_back(file);
    }
    return unlisted;
}

// The tall layout's views have the table's frames where it names them and their plain frames elsewhere.
inline void expectTallFrames(const TallScreen& screen) {
    SCOPED_TRACE(screen.name);
    auto plain = ui::Layout::load(screen.name, screen.make());
    auto tall = ui::Layout::load(screen.name + "_i5", screen.make());
    std::vector<ViewPair> pairs;
    pairViews(document(screen.name)["objects"], plain, tall, pairs);
    std::set<std::string> found;
    for (auto& pair : pairs) {
        Frame expected = frameOf(*pair.plain);
        for (auto& name : pair.names) {
            if (auto listed = screen.frames.find(name); listed != screen.frames.end()) {
                expected = listed->second;
                found.insert(name);
            }
        }
        EXPECT_EQ(frameOf(*pair.tall), expected)
            << pair.tall->className() << " " << (pair.names.empty() ? "" : pair.names.front());
    }
    EXPECT_EQ(found.size(), screen.frames.size()) << "a name of the table names no object";
}

// A screen whose back strip (33 points high, made in code) sits lower on a tall screen than at the top.
struct LowerStrip {
    std::string name;
    std::function<std::shared_ptr<core::Object>()> make;
    double tallStripY;
};

inline constexpr double stripHeight = 33;
inline constexpr std::string_view headingImage = "common_heading_i5";

inline bool isHeading(const ui::View& view) {
    auto* image = dynamic_cast<const ui::ImageView*>(&view);
    return image && image->image().name.starts_with(headingImage);
}

// The band above the lower strip shows the heading, which the plain layout (its strip at the top) hides;
// nothing else lies in the band, and nothing under the strip comes closer to it than on the plain layout.
inline void expectHeadingInTheBand(const LowerStrip& screen) {
    SCOPED_TRACE(screen.name);
    auto plain = ui::Layout::load(screen.name, screen.make()).front();
    auto tall = ui::Layout::load(screen.name + "_i5", screen.make()).front();
    auto& plainViews = plain->subviews();
    auto& tallViews = tall->subviews();
    ASSERT_EQ(plainViews.size(), tallViews.size());
    int headings = 0;
    for (size_t index = 0; index < tallViews.size(); ++index) {
        auto plainFrame = plainViews[index]->frame();
        auto tallFrame = tallViews[index]->frame();
        if (isHeading(*tallViews[index])) {
            ++headings;
            EXPECT_EQ(plainFrame.height(), 0);
            EXPECT_GE(tallFrame.y(), 0);
            EXPECT_GE(tallFrame.height(), 24);
            EXPECT_LE(tallFrame.maxY(), screen.tallStripY);
            continue;
        }
        SCOPED_TRACE(tallViews[index]->className());
        EXPECT_GE(tallFrame.y() - (screen.tallStripY + stripHeight), plainFrame.y() - stripHeight);
    }
    EXPECT_EQ(headings, 1);
}

} // namespace tall_layouts
