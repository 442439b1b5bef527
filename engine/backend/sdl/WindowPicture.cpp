/*
 * Composes what the window shows, the renderer's frame and then the optional side ground, either
 * onto the window or into an offscreen picture that is read back. Both routes share one drawing
 * helper, so a screenshot is put together like the screen.
 */
#include "engine/backend/sdl/WindowPicture.h"

#include "engine/backend/sdl/GLFrameTarget.h"
#include "engine/backend/sdl/GLRenderer.h"
#include "engine/backend/sdl/GLSideGround.h"
#include "engine/backend/sdl/SdlView.h"

namespace engine {

namespace {

void drawWindow(GLRenderer& renderer, const SdlView& view, const GLSideGround* sides,
                GLFrameTarget* picture) {
    const Size window(float(view.getDrawablePixelsWide()), float(view.getDrawablePixelsHigh()));
    renderer.present(int(window.width), int(window.height), view.getGameArea(), picture);
    // The side ground is given no target, so it comes after present(), which has chosen where
    // drawing goes.
    if (sides != nullptr) {
        sides->draw(window, view.getGameArea(), view.getScale());
    }
}

}  // namespace

void presentFrame(GLRenderer& renderer, const SdlView& view, const GLSideGround* sides) {
    drawWindow(renderer, view, sides, nullptr);
}

bool readWindowPicture(GLRenderer& renderer, const SdlView& view, const GLSideGround* sides,
                       Image& out) {
    const Rect& area = view.getGameArea();
    const bool allGame = area.size.width == float(view.getDrawablePixelsWide()) &&
                         area.size.height == float(view.getDrawablePixelsHigh());
    // No sides to add: the frame alone is the picture. A 1440x1080 area in a 1920x1080 drawable is
    // composed below instead.
    if (allGame) {
        return renderer.readPixels(out);
    }
    if (!renderer.hasFrame()) {
        return false;
    }
    GLFrameTarget picture;
    drawWindow(renderer, view, sides, &picture);
    return picture.readPixels(out);
}

}  // namespace engine
