#pragma once

#include <httplib.h>

#include <cstdint>

namespace server {

// GET /time → {"dateString":"<seconds since 1970 in decimal>"} from the
// server's clock moved by `clockOffsetSec` (64-bit throughout, so times past
// 2038 come out right). The offset lets tests and demos put the server at any
// moment, for example just before the weekly challenges turn over.
void addTimeRoute(httplib::Server& routes, std::int64_t clockOffsetSec);

// The server's clock: now, shifted by the offset, in whole seconds.
std::int64_t serverTimeSec(std::int64_t clockOffsetSec);

}  // namespace server
