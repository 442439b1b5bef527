// The --stats lines: wall time and CPU time apart, drawn frames a second,
// draw calls and the share of the frame that was redrawn.
#include "engine/backend/sdl/FrameStatsMeter.h"

#include <gtest/gtest.h>

#include <string>

namespace engine {
namespace {

// Feeds a meter hand-picked frame samples and checks the numbers in the text lines it returns.
// Samples gather through addFrame(); takePeriodLine() reports those since the previous period line
// and starts a new period, while totalLine() covers the whole run. Undrawn samples keep the
// default damagedShare of 1, which would raise the damaged average if such frames were counted.
FrameSample frame(double wallMs, double cpuMs, bool drawn, double damagedShare = 1,
                  uint32_t issued = 0) {
    FrameSample sample;
    sample.wallMs = wallMs;
    sample.cpuMs = cpuMs;
    sample.drawn = drawn;
    sample.drawnStats.drawCalls = 5;
    sample.drawnStats.issuedDrawCalls = issued;
    sample.drawnStats.vertices = 40;
    sample.drawnStats.damagedShare = damagedShare;
    return sample;
}

bool says(const std::string& line, const std::string& part) {
    return line.find(part) != std::string::npos;
}

TEST(FrameStatsMeterTest, APeriodLineSaysWallAndCpuTimeApart) {
    FrameStatsMeter meter;
    meter.addFrame(frame(10, 2, true, 0.25, 3));
    meter.addFrame(frame(4, 1, false));
    meter.addFrame(frame(1, 0, false));
    meter.addFrame(frame(5, 3, true, 0.75, 7));
    // Wall: (10 + 4 + 1 + 5) / 4 = 5; main thread: (2 + 1 + 0 + 3) / 4 = 1.5; process: 0.5 s over
    // 2 s = 25 %.
    const std::string line = meter.takePeriodLine(2.0, 0.5);
    EXPECT_TRUE(says(line, "stats: 4 frames, 2 drawn (1.0 a second)")) << line;
    EXPECT_TRUE(says(line, "frame wall 5.00 ms avg 10.00 ms max")) << line;
    EXPECT_TRUE(says(line, "main thread cpu 1.50 ms a frame")) << line;
    EXPECT_TRUE(says(line, "process cpu 25.0 % of a core")) << line;
    EXPECT_TRUE(says(line, "7 draw calls (5 batches), 40 vertices")) << line << " (the last drawn)";
    EXPECT_TRUE(says(line, "damaged 50.0 % of the frame")) << line << " (drawn frames only)";

    meter.addFrame(frame(2, 2, false));
    const std::string next = meter.takePeriodLine(1.0, 0.01);
    EXPECT_TRUE(says(next, "stats: 1 frames, 0 drawn (0.0 a second)")) << next;
    EXPECT_TRUE(says(next, "process cpu 1.0 % of a core")) << next;
    EXPECT_TRUE(says(next, "damaged 0.0 % of the frame")) << next;

    // The four frames already reported still count here: 2 drawn / 3 s rounds to 0.7, and 0.51 / 3
    // = 17 %.
    const std::string total = meter.totalLine(3.0, 0.51);
    EXPECT_TRUE(says(total, "stats total: 5 frames, 2 drawn (0.7 a second)")) << total;
    EXPECT_TRUE(says(total, "process cpu 17.0 % of a core")) << total;
}

}  // namespace
}  // namespace engine
