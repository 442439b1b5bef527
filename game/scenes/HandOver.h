#pragma once

#include "engine/base/Ref.h"

namespace engine {
class Scene;
}

// The screens the start-up hands over to. The consent screen is a plain
// stand-in until the consent pages are built.
engine::RefPtr<engine::Scene> createHomeScreen();
engine::RefPtr<engine::Scene> createConsentScreen(bool fromSettings);
