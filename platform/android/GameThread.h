#pragma once

#include <functional>

// The thread the game runs on, and how the Java layer's callbacks get there.
// Android's ad and login services answer on threads of their own; a handler run
// there would race the frame, since the game uses no locks. So a callback that
// arrives on the game's thread runs at once, one from any other thread waits in
// the scheduler's main-thread queue for the start of the next frame, and one
// that comes before the game has started waits for its first frame.
//
// Safe to call from any thread.

// The calling thread starts the game and runs its frames from now on; callbacks
// that came too early are queued for the next frame. Call after the launch, so
// the engine they need exists.
void becomeGameThread();
void runOnGameThread(std::function<void()> callback);
