/*
 * Calls cli::run in-process with string streams. The tests cover `inventory` output in JSON and
 * text, the errors for broken or missing world files, and the world that --world-out writes. The
 * quiltwright helper puts a layouts file in the temp folder ahead of the arguments and gathers the
 * exit status, stdout and stderr into an Outcome. Tests either write world.json first or give no
 * --world, so that the demo world is used. The --world-out tests compare the parsed world or JSON,
 * not raw text, because members that keep their fixed defaults are left out when written.
 */
#include "cli/run.h"

#include "platform/sim/simulated_mac.h"
#include "support/temp_folder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

namespace qw {
namespace {

using namespace test_support;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Holds one command's exit status and everything it printed, so tests can check all three after
// the call returns.
struct Outcome {
    int status;
    std::string out;
    std::string err;
};

// Two displays, the second listed first by the system; a full-screen space; a nickname; a minimized
// window that the inventory leaves out.
constexpr const char* twoDisplays = R"({
  "displays": [
    {"id": 2, "uuid": "SIDE", "name": "Side", "frame": [[1440, 0], [1920, 1080]],
     "spaces": [{"id": 21}, {"id": 22, "uuid": "S22"}], "currentSpace": 22},
    {"id": 1, "uuid": "LAPTOP", "name": "Laptop", "main": true, "frame": [[0, 0], [1440, 900]],
     "spaces": [{"id": 11}, {"id": 12, "fullscreen": true, "pid": 100}]}
  ],
  "apps": [{"name": "Keynote", "bundleID": "com.apple.Keynote", "path": "/Applications/Keynote.app", "pid": 100}],
  "windows": [
    {"id": 5, "pid": 100, "title": "Slides", "frame": [[1500, 40], [900, 700]], "spaces": [22]},
    {"id": 6, "pid": 100, "title": "Notes", "frame": [[40, 40], [600, 400]], "spaces": [11], "minimized": true}
  ],
  "defaults": {"desktopNames": {"S22": "Talk"}}
})";

class WorldCommandsTest : public ::testing::Test {
protected:
    Outcome quiltwright(std::vector<std::string> args) {
        args.insert(args.begin(), {"--layouts", (folder / "layouts.json").string()});
        std::ostringstream out, err;
        // Output goes into the streams rather than the console, so tests can parse stdout as JSON.
        const int status = cli::run(args, out, err);
        return {status, out.str(), err.str()};
    }

    TempFolder folder;
};

TEST_F(WorldCommandsTest, InventoryJsonGivesDisplaysWithDesktopsThenRecordableWindows) {
    writeFile(folder / "world.json", twoDisplays);
    const auto run = quiltwright({"--world", (folder / "world.json").string(), "inventory", "--json"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_THAT(run.err, IsEmpty());
    const auto printed = nlohmann::json::parse(run.out);

    const auto& displays = printed.at("displays");
    ASSERT_EQ(displays.size(), 2u);
    // Display 2 comes first in the file, yet the laptop, at left edge 0, is listed before the side
    // display at 1440.
    EXPECT_EQ(displays[0]["uuid"], "LAPTOP"); // by left edge
    EXPECT_EQ(displays[0]["frame"], nlohmann::json::parse("[[0,0],[1440,900]]"));
    // The visible frame of the main display is its frame with 25 points taken off the top: 0,0
    // 1440×900 becomes 0,25 1440×875.
    EXPECT_EQ(displays[0]["visibleFrame"], nlohmann::json::parse("[[0,25],[1440,875]]"));
    EXPECT_EQ(displays[0]["currentSpaceID"], 11);
    // Desktop numbers follow the system's order of displays, so the side display's spaces 21 and
    // 22 are Desktops 1 and 2, and the laptop's space 11 is Desktop 3.
    EXPECT_EQ(displays[0]["spaces"][0]["name"], "Desktop 3"); // the side display is listed first
    // Space 12 is full screen for pid 100, so it takes that app's name and gets no desktop number.
    EXPECT_EQ(displays[0]["spaces"][1]["name"], "Keynote");
    EXPECT_FALSE(displays[0]["spaces"][1].contains("number"));
    // Space 22's uuid S22 is a key of desktopNames in defaults, so it shows that nickname
    // alongside its number 2.
    EXPECT_EQ(displays[1]["spaces"][1]["nickname"], "Talk");
    EXPECT_EQ(displays[1]["spaces"][1]["number"], 2);

    const auto& windows = printed.at("windows");
    // Window 6 is minimized, so only window 5 counts as recordable.
    ASSERT_EQ(windows.size(), 1u);
    EXPECT_EQ(windows[0]["id"], 5);
    EXPECT_EQ(windows[0]["bundleID"], "com.apple.Keynote");
    EXPECT_EQ(windows[0]["spaceIDs"], nlohmann::json::parse("[22]"));
    // Window 5 is on space 22, the side display's current space, so it is on screen.
    EXPECT_EQ(windows[0]["isOnScreen"], true);
}

TEST_F(WorldCommandsTest, InventoryTextNamesDesktopsByNickname) {
    writeFile(folder / "world.json", twoDisplays);
    const auto run = quiltwright({"--world", (folder / "world.json").string(), "inventory"});
    ASSERT_EQ(run.status, 0) << run.err;
    // In text form, a nickname comes first, the numbered name follows in parentheses, and "shown"
    // marks the display's current space.
    EXPECT_THAT(run.out, HasSubstr("    2. Talk (Desktop 2), id 22, shown\n"));
    EXPECT_THAT(run.out, HasSubstr("  5  Keynote \u201CSlides\u201D  [[1500,40],[900,700]], desktops 22, on screen\n"));
}

TEST_F(WorldCommandsTest, WithoutAWorldTheDemoWorldStandsIn) {
    // With no --world, the demo world is used. Only lower bounds are checked, so the demo world
    // can grow without breaking this test.
    const auto run = quiltwright({"inventory", "--json"});
    ASSERT_EQ(run.status, 0) << run.err;
    const auto printed = nlohmann::json::parse(run.out);
    EXPECT_GE(printed["displays"].size(), 2u);
    EXPECT_GE(printed["windows"].size(), 6u);
}

TEST_F(WorldCommandsTest, ABrokenWorldFileExitsWithTwoAndNamesTheMember) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {R"({"windows": [{"id": 1, "pid": 5, "frame": [[0, 0], [10, 10]]}]})", "windows[0].pid"},
        {R"({"displays": [{"id": 1, "frame": [[0, 0], [1440]]}]})", "displays[0].frame"},
        {R"({"colour": "blue"})", "colour"},
        {"{", "world file"},
        // The world after it could not be written: its date would lie beyond what a world file holds.
        {R"({"now": "2199-12-31T23:00:00Z", "timeline": [{"at": 7200, "event": "wake"}]})",
         "timeline[0].at: 7200 is out of range (expected a number from 0 to 3599)"},
    };
    // The message names the file once.
    const auto timesNamed = [](const std::string& err, const std::string& file) {
        std::size_t times = 0;
        // Searching again from at + 1 counts every occurrence, so a path printed twice gives 2 and
        // fails the check.
        for (auto at = err.find(file); at != std::string::npos; at = err.find(file, at + 1)) ++times;
        return times;
    };
    for (const auto& [text, names] : cases) {
        writeFile(folder / "world.json", text);
        const auto run = quiltwright({"--world", (folder / "world.json").string(), "inventory"});
        // A broken world file is a usage failure (2), and nothing is printed to stdout.
        EXPECT_EQ(run.status, 2) << text;
        EXPECT_THAT(run.err, HasSubstr(names)) << text;
        EXPECT_EQ(timesNamed(run.err, (folder / "world.json").string()), 1u) << run.err;
        EXPECT_THAT(run.out, IsEmpty());
    }
    // A missing world file fails the same way even for `layouts`, and its name appears exactly
    // once.
    const auto missing = quiltwright({"--world", (folder / "nowhere.json").string(), "layouts"});
    EXPECT_EQ(missing.status, 2);
    EXPECT_EQ(timesNamed(missing.err, "nowhere.json"), 1u) << missing.err;
}

TEST_F(WorldCommandsTest, WorldOutWritesAWorldThatAnotherRunContinuesFrom) {
    writeFile(folder / "world.json", twoDisplays);
    // `layouts` leaves the world unchanged, so the written file should hold the same displays,
    // windows and defaults as the input.
    const auto first = quiltwright({"--world", (folder / "world.json").string(), "--world-out",
                                    (folder / "out.json").string(), "layouts"});
    ASSERT_EQ(first.status, 0) << first.err;

    const auto written = sim::readWorldFile(folder / "out.json");
    ASSERT_TRUE(written) << written.message();
    const auto given = sim::readWorld(twoDisplays);
    ASSERT_TRUE(given);
    // Parsed members are compared, not text, because the written file may leave out members that
    // still hold their defaults.
    EXPECT_EQ(written->displays, given->displays);
    EXPECT_EQ(written->windows, given->windows);
    EXPECT_EQ(written->defaults, given->defaults);

    const auto second = quiltwright({"--world", (folder / "out.json").string(), "inventory", "--json"});
    const auto third = quiltwright({"--world", (folder / "world.json").string(), "inventory", "--json"});
    // Reading the written world back gives the same inventory output as the original file.
    EXPECT_EQ(second.out, third.out);
}

// Members that hold a fixed default are left out; those whose default depends on the rest of the
// file are written.
TEST_F(WorldCommandsTest, WorldOutLeavesOutMembersThatHoldTheirDefaults) {
    // Every member here that is dropped in the expected output holds its default: the four
    // permissions, main on the first display, name "Display 1" on display 1, running with a pid,
    // and a launchDate equal to now. "Side" and asksBeforeClosing are kept.
    writeFile(folder / "world.json", R"({
      "now": "2026-01-05T09:00:00Z",
      "accessibility": true, "screenRecording": true, "separateSpaces": true, "desktopFunctions": true,
      "displays": [{"id": 1, "name": "Display 1", "main": true, "frame": [[0, 0], [1440, 900]], "spaces": [{"id": 11}]},
                   {"id": 2, "name": "Side", "frame": [[1440, 0], [1440, 900]], "spaces": [{"id": 21}]}],
      "apps": [{"name": "Notes", "path": "/Applications/Notes.app", "running": true, "pid": 100,
                "launchDate": "2026-01-05T09:00:00Z", "asksBeforeClosing": true}],
      "windows": [{"id": 1, "pid": 100, "frame": [[40, 40], [600, 400]], "spaces": [11]}]
    })");
    const auto run = quiltwright({"--world", (folder / "world.json").string(), "--world-out",
                                  (folder / "out.json").string(), "layouts"});
    ASSERT_EQ(run.status, 0) << run.err;
    std::ifstream file(folder / "out.json");
    const auto written = nlohmann::json::parse(file);
    // JSON values compare by content, so the order of members and the spacing in out.json don't
    // matter.
    EXPECT_EQ(written, nlohmann::json::parse(R"({
      "now": "2026-01-05T09:00:00Z",
      "displays": [{"id": 1, "frame": [[0, 0], [1440, 900]], "spaces": [{"id": 11}]},
                   {"id": 2, "name": "Side", "frame": [[1440, 0], [1440, 900]], "spaces": [{"id": 21}]}],
      "apps": [{"name": "Notes", "path": "/Applications/Notes.app", "pid": 100, "asksBeforeClosing": true}],
      "windows": [{"id": 1, "pid": 100, "frame": [[40, 40], [600, 400]], "spaces": [11]}]
    })"));

    // An empty world keeps its empty list of displays, which is not the default display.
    writeFile(folder / "world.json", R"({"displays": []})");
    // An explicitly empty list of displays must survive the write.
    ASSERT_EQ(quiltwright({"--world", (folder / "world.json").string(), "--world-out", (folder / "out.json").string(),
                           "layouts"}).status, 0);
    const auto empty = sim::readWorldFile(folder / "out.json");
    ASSERT_TRUE(empty) << empty.message();
    // Reading the written file back yields no displays, so a default display was not filled in.
    EXPECT_TRUE(empty->displays.empty());
}

} // namespace
} // namespace qw
