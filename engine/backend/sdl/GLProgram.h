#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/backend/sdl/GLHeaders.h"

namespace engine {

// A linked shader program with the quad vertex layout's attributes bound to
// fixed locations. GLSL without a version line, so the same text compiles as
// GLSL 1.10 on desktop OpenGL 2.1 and as GLSL ES 1.00 on OpenGL ES 2. Needs a
// current GL context for its whole life. Move-only.
class GLProgram {
  public:
    static constexpr GLuint kPositionLocation = 0;
    static constexpr GLuint kTexCoordLocation = 1;
    static constexpr GLuint kColorLocation = 2;
    // Per vertex, the sampler of a several-sheet program it reads (a byte).
    static constexpr GLuint kSlotLocation = 3;

    GLProgram() = default;
    ~GLProgram();
    GLProgram(GLProgram&& other) noexcept;
    GLProgram& operator=(GLProgram&& other) noexcept;
    GLProgram(const GLProgram&) = delete;
    GLProgram& operator=(const GLProgram&) = delete;

    // False, with the compiler's or linker's words in `error`, when the
    // sources do not build.
    bool build(const char* vertexSource, const char* fragmentSource, std::string& error);

    [[nodiscard]] GLuint id() const { return program_; }
    GLint uniform(const char* name) const;

    // Points the attributes at Vertex records (engine/render/RenderQueue.h) in
    // the bound array buffer, from this byte on.
    static void pointQuadAttributesAt(size_t firstVertexByte);
    // Points the slot attribute at one byte per vertex in the bound array
    // buffer, from this byte on.
    static void pointSlotAttributeAt(size_t firstSlotByte);

  private:
    GLuint program_ = 0;
};

// The quad shaders: every vertex is (position in design points, texture
// coordinates, straight-alpha colour); u_transform maps design points to
// clip space (scale in xy, offset in zw).
extern const char* const kQuadVertexShader;
// The same for quads from several sheets: a_slot per vertex picks the sampler.
extern const char* const kSlottedQuadVertexShader;

// The fragment shader for quads from `samplers` sheets: 0 is solid colour,
// 1 one sheet (u_texture), more several (u_texture0 … u_texture<samplers - 1>,
// with the slotted vertex shader). GLSL ES 1.00 cannot index samplers with a
// varying, so the pick is a ladder of comparisons (a quad's four vertices
// share their slot, so every fragment of a quad takes the same branch).
// Alpha tested, fragments at or below u_alphaThreshold are discarded, which
// is how stencils honour an alpha threshold. Only stencils need that: a
// shader that can discard costs a software rasterizer (llvmpipe) more per
// fragment, even when it never does.
std::string quadFragmentShader(uint32_t samplers, bool alphaTested);

}  // namespace engine
