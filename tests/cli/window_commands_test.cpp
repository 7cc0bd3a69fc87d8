/*
 * Tests the `move` and `open` commands and the frame limits they share with `run --place`, on one
 * simulated display. SetUp rewrites the world before each test. The quiltwright helper puts the
 * layouts, world-in and world-out options first, so that frameAfter can read each command's result
 * from out.json. The apps differ in behaviour: one refuses moves with an AX error code, one caps
 * its window size, one shifts frames by an offset, and some are not running. Exit status 1 marks a
 * failure in the world, and status 2 marks bad arguments.
 */
#include "platform/sim/simulated_mac.h"
#include "support/command_line.h"
#include "support/temp_folder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace qw {
namespace {

using namespace test_support;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::StartsWith;

// Pages runs with window 5; Small, not running, shows one window a second after it opens and will
// not grow past 500 x 450.
constexpr const char* world = R"({
  "displays": [{"id": 1, "uuid": "D1", "main": true, "frame": [[0, 0], [1440, 900]], "spaces": [{"id": 11}]}],
  "apps": [
    {"name": "Pages", "bundleID": "com.apple.Pages", "path": "/Applications/Pages.app", "pid": 100},
    {"name": "Stuck", "path": "/Applications/Stuck.app", "pid": 200, "refusesMove": -25200},
    {"name": "Small", "path": "/Applications/Small.app", "maxSize": [500, 450]},
    {"name": "Refuse", "path": "/Applications/Refuse.app", "refusesMove": -25200},
    {"name": "Drift", "path": "/Applications/Drift.app", "pid": 300, "offset": [50, 0]}
  ],
  "windows": [
    {"id": 5, "pid": 100, "title": "Report", "frame": [[40, 40], [600, 400]], "spaces": [11]},
    {"id": 6, "pid": 200, "title": "Stuck", "frame": [[700, 40], [600, 400]], "spaces": [11]},
    {"id": 4, "pid": 300, "title": "Drift", "frame": [[40, 500], [300, 200]], "spaces": [11]}
  ]
})";

class WindowCommandsTest : public ::testing::Test {
protected:
    // Rewriting the world in SetUp means every test starts from these same frames, whatever an
    // earlier test wrote to out.json.
    void SetUp() override { writeFile(folder / "world.json", world); }

    CommandRun quiltwright(std::vector<std::string> args) {
        args.insert(args.begin(), {"--layouts", (folder / "layouts.json").string(), "--world",
                                   (folder / "world.json").string(), "--world-out", (folder / "out.json").string()});
        return runCommandLine(args);
    }
    Rect frameAfter(WindowID id) { return frameInWorldFile(folder / "out.json", id); }

    TempFolder folder;
};

TEST_F(WindowCommandsTest, MovePrintsWhereTheWindowWentAndTheWorldOutShowsIt) {
    // Fractional coordinates are accepted, and the reply echoes the frame in compact form, without
    // spaces.
    const auto run = quiltwright({"move", "5", "[[100, 50.5], [800, 600]]"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "moved [[100,50.5],[800,600]]\n");
    EXPECT_EQ(frameAfter(5), Rect(100, 50.5, 800, 600));
}

TEST_F(WindowCommandsTest, MoveReportsARefusalAndWrongArguments) {
    // Window 6 belongs to the app with refusesMove, so the move fails with status 1. The message
    // names the app and repeats its AX error code.
    auto run = quiltwright({"move", "6", "[[0,25],[100,100]]"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "quiltwright: Stuck refused the move (AX error -25200)\n");

    // An id that names no window is a failure in the world (status 1), not a usage error.
    run = quiltwright({"move", "9", "[[0,25],[100,100]]"});
    EXPECT_EQ(run.status, 1);
    EXPECT_THAT(run.err, HasSubstr("no window 9"));

    for (const auto& [window, frame] : {std::pair{"x5", "[[0,0],[1,1]]"}, std::pair{"5", "[[0,0],[1]]"},
                                        std::pair{"5", "[[0,0],[-1,1]]"}, std::pair{"5", "{}"}}) {
        run = quiltwright({"move", window, frame});
        EXPECT_EQ(run.status, 2) << window << " " << frame;
        EXPECT_THAT(run.err, StartsWith("quiltwright move: "));
    }
}

TEST_F(WindowCommandsTest, OpenPlacesTheNewWindowAndNotesASizeThatDidNotHold) {
    // The app isn't running, so open launches it and places the window it shows. The requested
    // 600×500 is cut to its 500×450 maximum, while the 200,150 origin is kept. The new window gets
    // id 7, and a note records the kept size.
    const auto run = quiltwright({"open", "/Applications/Small.app", "[[200,150],[600,500]]"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_THAT(run.out, StartsWith("placed window 7 of Small at [[200,150],[500,450]]: Small kept a size of 500×450"));
    EXPECT_EQ(frameAfter(7), Rect(200, 150, 500, 450));
}

TEST_F(WindowCommandsTest, OpenFailuresNameTheAppOnce) {
    // A path that the world doesn't know fails at launch. The message names the app, from the file
    // name without ".app", exactly once, and nothing reaches stdout.
    auto run = quiltwright({"open", "/Applications/Nowhere.app", "[[200,150],[600,500]]"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "quiltwright: Nowhere: macOS couldn't open it\n");
    EXPECT_THAT(run.out, IsEmpty());

    // This app launches, but its window refuses to be placed, so open fails with the same refusal
    // message that move gives.
    run = quiltwright({"open", "/Applications/Refuse.app", "[[200,150],[600,500]]"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "quiltwright: Refuse refused the move (AX error -25200)\n");
}

// A frame must be one a world file can hold, so that the world the command leaves reads back.
TEST_F(WindowCommandsTest, FramesBeyondWhatAWorldHoldsAreUsageErrors) {
    const std::string range = "with numbers from -1000000 to 1000000";
    // Each frame breaks the ±1000000 limit in one place: x at 3000000, width at 1e300, or y one
    // below -1000000.
    for (const char* frame : {"[[3000000,0],[100,100]]", "[[0,0],[1e300,100]]", "[[0,-1000001],[100,100]]"}) {
        for (const auto& command : {std::vector<std::string>{"move", "5", frame},
                                    std::vector<std::string>{"open", "/Applications/Small.app", frame},
                                    std::vector<std::string>{"run", "--place", "5", frame}}) {
            const auto run = quiltwright(command);
            EXPECT_EQ(run.status, 2) << command[0] << " " << frame;
            EXPECT_THAT(run.err, HasSubstr("FRAME must be [[x,y],[w,h]] " + range)) << command[0] << " " << frame;
        }
    }
    // The farthest frame there is; the app's offset would carry the window beyond, but it stops there.
    const auto run = quiltwright({"move", "4", "[[1000000,-1000000],[1000000,1000000]]"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(frameAfter(4), Rect(1000000, -1000000, 1000000, 1000000));
}

} // namespace
} // namespace qw
