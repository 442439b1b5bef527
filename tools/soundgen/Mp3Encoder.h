#pragma once

#include <cstdint>
#include <vector>

#include "tools/soundgen/Signal.h"

namespace soundgen {

// Encodes a mono signal as MP3 with LAME (VBR, high quality). The stream
// starts with a LAME tag so that decoders can drop the encoder's delay and
// padding and play exactly our samples. Empty when LAME fails.
std::vector<std::uint8_t> encodeMp3(const Signal& signal);

}  // namespace soundgen
