/*
 * Tests the `run` command against a simulated world. Each test first saves a layout called "Desk",
 * marked for automatic restore, and then runs a timeline of events. It then checks the exit
 * status, the printed report lines and the window frames in the world written out afterwards. The
 * `run` helper writes the world file and puts the world-in and world-out options and the
 * subcommand ahead of the test's own arguments. `quiltwright` then puts the shared layouts file
 * ahead of everything. saveDesk must come before run, because run restores from the layouts file
 * that the save wrote.
 */
#include "platform/sim/simulated_mac.h"
#include "support/command_line.h"
#include "support/temp_folder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace qw {
namespace {

using namespace test_support;
using ::testing::ContainsRegex;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// A laptop with an external display on its right; Notes has its window on the laptop. With
// `calendarRunning`, Calendar shows its window on the external display; otherwise it is installed
// and shows that window four seconds after it is opened, on the laptop.
std::string world(const std::string& timeline, bool calendarRunning = false) {
    // With the app running, it gets a pid and so is live from the start. Otherwise it has no pid,
    // a launch delay and a window it opens, so it only appears once the timeline launches it.
    const std::string calendar =
        calendarRunning
            ? R"({"name": "Calendar", "bundleID": "com.apple.iCal", "path": "/Applications/Calendar.app", "pid": 200})"
            : R"({"name": "Calendar", "bundleID": "com.apple.iCal", "path": "/Applications/Calendar.app",
                 "launchDelay": 4, "opensWindows": [{"title": "Calendar", "frame": [[200, 200], [800, 600]]}]})";
    // This window sits on space 21, the external display's only space, at x 1600, inside the
    // external frame that starts at 1440. The empty string leaves the windows list valid JSON when
    // the app is not running.
    const std::string calendarWindow =
        calendarRunning
            ? R"(, {"id": 2, "pid": 200, "title": "Calendar", "frame": [[1600, 100], [800, 600]], "spaces": [21]})"
            : "";
    // The raw literal is cut so that calendar lands after "Notes, " and calendarWindow after the
    // first window. The timeline lands inside its brackets, so an empty timeline gives "[]".
    return R"({
      "now": "2026-03-02T09:00:00Z",
      "displays": [
        {"id": 1, "uuid": "LAPTOP", "vendor": 1552, "model": 41001, "name": "Built-in Display", "main": true,
         "frame": [[0, 0], [1440, 900]], "spaces": [{"id": 11}]},
        {"id": 2, "uuid": "EXTERNAL", "vendor": 4268, "model": 16700, "serial": 7, "name": "Studio Display",
         "frame": [[1440, 0], [1920, 1080]], "spaces": [{"id": 21}]}
      ],
      "apps": [
        {"name": "Notes", "bundleID": "com.apple.Notes", "path": "/Applications/Notes.app", "pid": 100}, )" +
           calendar + R"(
      ],
      "windows": [
        {"id": 1, "pid": 100, "title": "Groceries", "frame": [[100, 100], [600, 400]], "spaces": [11]})" +
           calendarWindow + R"(
      ],
      "timeline": [)" + timeline + "]}";
}

// The user drags Notes away; then the external display is nudged three times, a second apart.
constexpr const char* displayBurst = R"(
    {"at": 0.5, "event": "moveWindow", "id": 1, "frame": [[400, 300], [600, 400]]},
    {"at": 1, "event": "moveDisplay", "id": 2, "frame": [[1440, 100], [1920, 1080]]},
    {"at": 2, "event": "moveDisplay", "id": 2, "frame": [[1440, 200], [1920, 1080]]},
    {"at": 3, "event": "moveDisplay", "id": 2, "frame": [[1440, 300], [1920, 1080]]})";

// Each test gets its own TempFolder, so layouts.json, saved.json, world.json and out.json never
// carry over between tests.
class RunCommandTest : public ::testing::Test {
protected:
    // Saves "Desk", marked for automatic restore, from `saveWorld` as it stands.
    void saveDesk(const std::string& saveWorld) {
        // The save reads its own file, separate from world.json, so the layout records window 1 at
        // 100,100 before any timeline event drags it.
        writeFile(folder / "saved.json", saveWorld);
        // A failed ASSERT in this void helper returns only from the helper. The test body still
        // runs on, with a fatal failure recorded.
        ASSERT_EQ(quiltwright({"--world", (folder / "saved.json").string(), "save", "Desk", "--auto"}).status, 0);
    }
    CommandRun run(const std::string& runWorld, std::vector<std::string> args = {}) {
        writeFile(folder / "world.json", runWorld);
        // The arguments end up as "--world W --world-out O run <args>". The options have to
        // precede the subcommand, and the test's own arguments follow it.
        args.insert(args.begin(), {"--world", (folder / "world.json").string(), "--world-out",
                                   (folder / "out.json").string(), "run"});
        return quiltwright(std::move(args));
    }
    CommandRun quiltwright(std::vector<std::string> args) {
        args.insert(args.begin(), {"--layouts", (folder / "layouts.json").string()});
        return runCommandLine(args);
    }
    // This reads out.json, so it shows the world only as the most recent run call left it.
    Rect frameAfter(WindowID id) { return frameInWorldFile(folder / "out.json", id); }

    TempFolder folder;
};

// The drag at 0.5 moves window 1 off its saved frame. The display moves at 1, 2 and 3 restart a
// wait, so one restore happens at 3 + 3 = 6.0 and puts window 1 back at 100,100.
TEST_F(RunCommandTest, ThreeDisplayChangesGiveOneRunThreeSecondsAfterTheLast) {
    saveDesk(world(""));
    const auto result = run(world(displayBurst));
    EXPECT_EQ(result.status, 0) << result.err;
    // The ^ and $ anchors rule out any other output. The lastRun time is a wall-clock time that
    // the world doesn't fix, so only its digits-colon-digits shape is matched.
    EXPECT_THAT(result.out, ContainsRegex("^6\\.0 report: Moved 1 window\\. Auto-restored “Desk” for these displays\n"
                                          "6\\.0 lastRun: [0-9]+:[0-9]+: Moved 1 window\\. Auto-restored “Desk” for "
                                          "these displays\n$"));
    EXPECT_EQ(frameAfter(1), Rect(100, 100, 600, 400));
}

TEST_F(RunCommandTest, ForSecondsStopsBeforeTheRun) {
    saveDesk(world(""));
    // World time stops at 5.5, half a second before the 6.0 restore. So nothing is printed, and
    // window 1 keeps the frame it was dragged to.
    const auto result = run(world(displayBurst), {"--for", "5.5"});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_THAT(result.out, IsEmpty());
    EXPECT_EQ(frameAfter(1), Rect(400, 300, 600, 400));
}

TEST_F(RunCommandTest, AWakeWithTheSameDisplaysLeavesWindowsWhereTheyWere) {
    saveDesk(world(""));
    // Sleeping and waking with the same displays prints only a lastRun line and no report, and the
    // dragged frame at 400,300 is kept.
    const auto result = run(world(R"({"at": 0.5, "event": "moveWindow", "id": 1, "frame": [[400, 300], [600, 400]]},
                                     {"at": 1, "event": "sleep"}, {"at": 2, "event": "wake"})"));
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_THAT(result.out,
                ContainsRegex("^6\\.0 lastRun: [0-9]+:[0-9]+: woke with the same displays; left windows where they were\n$"));
    EXPECT_EQ(frameAfter(1), Rect(400, 300, 600, 400));
}

TEST_F(RunCommandTest, AnAppWhoseWindowAppearsAfterFourSecondsIsRestoredAtTheSixSecondCheck) {
    // The saved layout has the window on the external display at 1600,100. The run world starts
    // with the app not running.
    saveDesk(world("", true));
    // The launch at 1 plus the four-second delay makes the window appear at 5, at 200,200 on the
    // laptop. The check six seconds after the launch, at 7.0, moves it back.
    const auto result = run(world(R"({"at": 1, "event": "launchApp", "path": "/Applications/Calendar.app"})"));
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_THAT(result.out, ContainsRegex("^7\\.0 report: Moved 1 window\\. Auto-restored Calendar from “Desk”\n"
                                          "7\\.0 lastRun: [0-9]+:[0-9]+: Moved 1 window\\. Auto-restored Calendar "
                                          "from “Desk”\n$"));
    const auto after = sim::readWorldFile(folder / "out.json");
    ASSERT_TRUE(after);
    // The window opened during the run has an id that no world file sets, so it is found by title.
    const auto calendar = std::find_if(after->windows.begin(), after->windows.end(),
                                       [](const sim::Window& w) { return w.title == "Calendar"; });
    ASSERT_NE(calendar, after->windows.end());
    EXPECT_EQ(calendar->frame, Rect(1600, 100, 800, 600));
}

TEST_F(RunCommandTest, UnsavedEditorWorkSkipsTheRun) {
    saveDesk(world(""));
    // --place stages a placement for window 1 without applying it. The 6.0 restore is then
    // skipped, and window 1 stays where it was dragged, neither at 700,300 nor at the saved
    // 100,100.
    const auto result = run(world(displayBurst), {"--place", "1", "[[700,300],[600,400]]"});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_THAT(result.out, ContainsRegex("^6\\.0 lastRun: [0-9]+:[0-9]+: skipped “Desk” for these displays; the "
                                          "editor has unapplied changes\n$"));
    EXPECT_EQ(frameAfter(1), Rect(400, 300, 600, 400));
}

TEST_F(RunCommandTest, WrongArgumentsAreUsageErrors) {
    // In order, the bad argument lists are: --for with no value, a negative value, a non-number,
    // --place without a frame, a non-numeric window id, and a stray word.
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"--for"}, {"--for", "-1"}, {"--for", "soon"}, {"--place", "1"}, {"--place", "x", "[[0,0],[1,1]]"}, {"now"}}) {
        const auto result = run(world(""), args);
        EXPECT_EQ(result.status, 2) << args.front();
        EXPECT_THAT(result.err, HasSubstr("quiltwright run: "));
    }
    // A well-formed --place naming a window the world lacks fails with 1, not with the usage
    // status 2.
    EXPECT_EQ(run(world(""), {"--place", "9", "[[0,0],[600,400]]"}).status, 1) << "no such window";
}

// World time runs at most as far as a world file can follow: the timeline's reach, and no later
// than the last date a world file holds, so that the world written afterwards reads back.
TEST_F(RunCommandTest, ForSecondsIsBoundedByWhatAWorldFileHolds) {
    // 1e300 exceeds the 10000000-second cap, so it is rejected before any world time runs.
    auto result = run(world(""), {"--for", "1e300"});
    EXPECT_EQ(result.status, 2);
    EXPECT_THAT(result.err, HasSubstr("quiltwright run: --for must be a number of seconds from 0 to 10000000, not “1e300”"));

    std::string late = world("");
    // 20 is the length of the timestamp being replaced. The new clock is one hour before the
    // latest time a world file holds.
    late.replace(late.find("2026-03-02T09:00:00Z"), 20, "2199-12-31T23:00:00Z");
    // With one hour left, the cap shrinks to 3599, so 7200 is a usage error.
    result = run(late, {"--for", "7200"});
    EXPECT_EQ(result.status, 2);
    EXPECT_THAT(result.err, HasSubstr("--for must be a number of seconds from 0 to 3599, not “7200”"));

    result = run(late, {"--for", "3599"});
    EXPECT_EQ(result.status, 0) << result.err;
    const auto after = sim::readWorldFile(folder / "out.json");
    ASSERT_TRUE(after) << after.message();
    // 3599 seconds after the late clock lands on the very last second a world file holds, and the
    // written world reads back.
    EXPECT_EQ(formatTimestamp(after->now), "2199-12-31T23:59:59Z");
}

} // namespace
} // namespace qw
