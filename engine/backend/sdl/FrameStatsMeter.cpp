/*
 * Each frame is added to two tallies, one restarted with every period line and one kept for the
 * whole run, and one formatter turns either into text. Only sums are stored, so averages are
 * worked out when a line is asked for.
 */
#include "engine/backend/sdl/FrameStatsMeter.h"

#include <algorithm>
#include <cstdio>

namespace engine {

void FrameStatsMeter::Tally::add(const FrameSample& frame) {
    ++frames;
    wallMs += frame.wallMs;
    maxWallMs = std::max(maxWallMs, frame.wallMs);
    cpuMs += frame.cpuMs;
    // Skipped frames add no damage, so the share is later divided by drawn frames, not by all of
    // them.
    if (frame.drawn) {
        ++drawn;
        damagedShare += frame.drawnStats.damagedShare;
    }
}

void FrameStatsMeter::addFrame(const FrameSample& frame) {
    period_.add(frame);
    total_.add(frame);
    // A skipped frame keeps the older figures, so a period that drew nothing still reports the
    // last drawn frame's calls.
    if (frame.drawn) {
        lastDrawn_ = frame.drawnStats;
    }
}

std::string FrameStatsMeter::takePeriodLine(double wallSec, double processCpuSec) {
    std::string text = line("stats", period_, wallSec, processCpuSec);
    period_ = {};
    return text;
}

std::string FrameStatsMeter::totalLine(double wallSec, double processCpuSec) const {
    return line("stats total", total_, wallSec, processCpuSec);
}

std::string FrameStatsMeter::line(const char* what, const Tally& tally, double wallSec,
                                  double processCpuSec) const {
    const auto perFrame = [&tally](double sum) {
        return tally.frames > 0 ? sum / double(tally.frames) : 0.0;
    };
    // CPU time sums over threads, so 3 s used in 2 s reads 150 %.
    const auto share = [wallSec](double part) { return wallSec > 0 ? 100 * part / wallSec : 0.0; };
    // Two drawn frames with shares 0.5 and 1.0 give 75 %.
    const double damaged = tally.drawn > 0 ? 100 * tally.damagedShare / double(tally.drawn) : 0.0;
    char text[400];
    std::snprintf(text, sizeof text,
                  "%s: %llu frames, %llu drawn (%.1f a second), frame wall %.2f ms avg %.2f ms "
                  "max, main thread cpu %.2f ms a frame, process cpu %.1f %% of a core, "
                  "%u draw calls (%u batches), %u vertices, damaged %.1f %% of the frame",
                  what, static_cast<unsigned long long>(tally.frames),
                  static_cast<unsigned long long>(tally.drawn),
                  wallSec > 0 ? double(tally.drawn) / wallSec : 0.0, perFrame(tally.wallMs),
                  tally.maxWallMs, perFrame(tally.cpuMs), share(processCpuSec),
                  lastDrawn_.issuedDrawCalls, lastDrawn_.drawCalls, lastDrawn_.vertices, damaged);
    return text;
}

}  // namespace engine
