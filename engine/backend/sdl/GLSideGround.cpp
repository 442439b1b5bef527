/*
 * Paints the strips of a window to the left and right of the game's area in two layers: a clear to
 * the ground colour, then the image repeated over it as textured quads. create() hands out an
 * object only once init() has built the program, texture and vertex buffer that draw() relies on.
 * draw() works out its geometry from its arguments on each call and keeps none of it between
 * calls.
 */
#include "engine/backend/sdl/GLSideGround.h"

#include <vector>

#include "engine/render/Image.h"
#include "engine/render/RenderQueue.h"

namespace engine {

std::unique_ptr<GLSideGround> GLSideGround::create(const SideGroundLook& look, std::string& error) {
    std::unique_ptr<GLSideGround> ground(new GLSideGround(look));
    // On failure the half-made object is destroyed on return; its texture and buffer names are
    // still 0 then, which the glDelete calls ignore.
    if (!ground->init(error)) {
        return nullptr;
    }
    return ground;
}

bool GLSideGround::init(std::string& error) {
    Image image;
    if (!image.initWithFile(look_.imagePath)) {
        error = "cannot read " + look_.imagePath;
        return false;
    }
    if (!program_.build(kQuadVertexShader, quadFragmentShader(1, false).c_str(), error)) {
        return false;
    }
    transform_ = program_.uniform("u_transform");
    // glUniform1i writes to the program in use, so this has to come first. Texture unit 0 is the
    // one draw() makes active.
    glUseProgram(program_.id());
    glUniform1i(program_.uniform("u_texture"), 0);

    imageSize_ = {float(image.getWidth()), float(image.getHeight())};
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, image.getWidth(), image.getHeight(), 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, image.getData());
    // GL's default minifying filter reads mipmaps; with only level 0 uploaded, the texture would
    // count as incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glBindTexture(GL_TEXTURE_2D, 0);
    glGenBuffers(1, &vertexBuffer_);
    return true;
}

GLSideGround::~GLSideGround() {
    glDeleteBuffers(1, &vertexBuffer_);
    glDeleteTextures(1, &texture_);
}

void GLSideGround::draw(Size window, const Rect& area, float pixelsPerPoint) const {
    const std::vector<Rect> sides = {
        {0, 0, area.getMinX(), window.height},
        {area.getMaxX(), 0, window.width - area.getMaxX(), window.height},
    };
    glViewport(0, 0, GLsizei(window.width), GLsizei(window.height));
    glDisable(GL_STENCIL_TEST);
    glEnable(GL_SCISSOR_TEST);
    glClearColor(float(look_.color.r) / 255, float(look_.color.g) / 255, float(look_.color.b) / 255,
                 1);
    // The image's pixel under a window pixel, the way the game's background maps it.
    const float visibleHeight = area.size.height / pixelsPerPoint;
    auto texCoords = [&](float x, float y) {
        const float pointX = (x - area.getMinX()) / pixelsPerPoint;
        const float pointY = (y - area.getMinY()) / pixelsPerPoint;
        // Left of the area pointX is negative, and GL_REPEAT wraps the coordinate. Rows count
        // downwards while y goes up: with an area 1600 pixels high at 2 pixels per point and a
        // first row at 1 visible height, y = 1600 above the area's bottom is point 800, giving row
        // 0, and the bottom gives row 800 * imagePixelsPerPoint.
        const float column = pointX * look_.imagePixelsPerPoint;
        const float row =
            (look_.firstRowInVisibleHeights * visibleHeight - pointY) * look_.imagePixelsPerPoint;
        return Vec2(column / imageSize_.width, row / imageSize_.height);
    };
    std::vector<Quad> quads;
    const Color4B tint(255, 255, 255, look_.imageOpacity);
    for (const Rect& side : sides) {
        if (side.size.width <= 0 || side.size.height <= 0) {
            continue;
        }
        glScissor(GLint(side.getMinX()), GLint(side.getMinY()), GLsizei(side.size.width),
                  GLsizei(side.size.height));
        // The scissor box confines the clear to this strip; the viewport would not, and the game's
        // area would be wiped too.
        glClear(GL_COLOR_BUFFER_BIT);
        Quad quad;
        const float left = side.getMinX();
        const float right = side.getMaxX();
        const float bottom = side.getMinY();
        const float top = side.getMaxY();
        quad.bottomLeft = {{left, bottom}, texCoords(left, bottom), tint};
        quad.bottomRight = {{right, bottom}, texCoords(right, bottom), tint};
        quad.topLeft = {{left, top}, texCoords(left, top), tint};
        quad.topRight = {{right, top}, texCoords(right, top), tint};
        quads.push_back(quad);
    }
    // Switched off ahead of the early return, so later drawing is not cut to the last strip on
    // either path.
    glDisable(GL_SCISSOR_TEST);
    if (quads.empty()) {
        return;
    }

    // Two triangles a quad, corners as RenderQueue orders them.
    std::vector<Vertex> vertices;
    for (const Quad& quad : quads) {
        for (const Vertex& corner : {quad.bottomLeft, quad.bottomRight, quad.topLeft,
                                     quad.bottomRight, quad.topRight, quad.topLeft}) {
            vertices.push_back(corner);
        }
    }
    glUseProgram(program_.id());
    // Scale and offset from pixels to clip space: x = 0 becomes -1, and x = window.width becomes 2
    // - 1 = 1.
    const float transform[4] = {2 / window.width, 2 / window.height, -1, -1};
    glUniform4fv(transform_, 1, transform);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that the cleared alpha of 1 survives: a + 1 * (1 - a) = 1.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(Vertex)), vertices.data(),
                 GL_STREAM_DRAW);
    glEnableVertexAttribArray(GLProgram::kPositionLocation);
    glEnableVertexAttribArray(GLProgram::kTexCoordLocation);
    glEnableVertexAttribArray(GLProgram::kColorLocation);
    GLProgram::pointQuadAttributesAt(0);
    glDrawArrays(GL_TRIANGLES, 0, GLsizei(vertices.size()));
    glBindTexture(GL_TEXTURE_2D, 0);
    glUseProgram(0);
}

}  // namespace engine
