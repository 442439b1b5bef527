#include "engine/backend/sdl/FrameStatsMeter.h"

#include <algorithm>
#include <cstdio>

namespace engine {

void FrameStatsMeter::Tally::add(double ms, bool wasDrawn) {
    ++frames;
    drawn += wasDrawn ? 1 : 0;
    cpuMs += ms;
    maxCpuMs = std::max(maxCpuMs, ms);
}

void FrameStatsMeter::addFrame(double cpuMs, bool drawn, const FrameStats& lastDrawn) {
    period_.add(cpuMs, drawn);
    total_.add(cpuMs, drawn);
    lastDrawn_ = lastDrawn;
}

std::string FrameStatsMeter::takePeriodLine() {
    std::string text = line("stats", period_);
    period_ = {};
    return text;
}

std::string FrameStatsMeter::totalLine() const {
    return line("stats total", total_);
}

std::string FrameStatsMeter::line(const char* what, const Tally& tally) const {
    const double average = tally.frames > 0 ? tally.cpuMs / double(tally.frames) : 0.0;
    char text[256];
    std::snprintf(text, sizeof text,
                  "%s: %llu frames (%llu drawn, %llu skipped), frame cpu %.2f ms avg %.2f ms "
                  "max, %u draw calls, %u vertices",
                  what, static_cast<unsigned long long>(tally.frames),
                  static_cast<unsigned long long>(tally.drawn),
                  static_cast<unsigned long long>(tally.frames - tally.drawn), average,
                  tally.maxCpuMs, lastDrawn_.drawCalls, lastDrawn_.vertices);
    return text;
}

}  // namespace engine
