/*
 * Quad shaders are written here as text, compiled and linked into a program, and fed from vertex
 * and slot buffers. The vertex shader, the fragment shader and the number of samplers must agree:
 * with two or more samplers the fragment shader reads v_slot, which only the slotted vertex shader
 * writes. Attribute locations are fixed before linking, so the static pointer methods serve every
 * program built here without asking it anything.
 */
#include "engine/backend/sdl/GLProgram.h"

#include <cstddef>
#include <utility>
#include <vector>

#include "engine/render/RenderQueue.h"

namespace engine {

// With a scale of 2 / width and an offset of -1, a point at x = 400 of 800 lands at 400 * 2 / 800
// - 1 = 0, the middle of clip space.
const char* const kQuadVertexShader = R"(
attribute vec2 a_position;
attribute vec2 a_texCoord;
attribute vec4 a_color;
uniform vec4 u_transform;
varying vec2 v_texCoord;
varying vec4 v_color;
void main() {
    gl_Position = vec4(a_position * u_transform.xy + u_transform.zw, 0.0, 1.0);
    v_texCoord = a_texCoord;
    v_color = a_color;
}
)";

const char* const kSlottedQuadVertexShader = R"(
attribute vec2 a_position;
attribute vec2 a_texCoord;
attribute vec4 a_color;
attribute float a_slot;
uniform vec4 u_transform;
varying vec2 v_texCoord;
varying vec4 v_color;
varying float v_slot;
void main() {
    gl_Position = vec4(a_position * u_transform.xy + u_transform.zw, 0.0, 1.0);
    v_texCoord = a_texCoord;
    v_color = a_color;
    v_slot = a_slot;
}
)";

std::string quadFragmentShader(uint32_t samplers, bool alphaTested) {
    // GL_ES is defined only by ES compilers, whose fragment shaders have no default float
    // precision; desktop GLSL 1.10 does not know the statement.
    std::string source = R"(
#ifdef GL_ES
precision mediump float;
#endif
varying vec2 v_texCoord;
varying vec4 v_color;
)";
    if (alphaTested) {
        source += "uniform float u_alphaThreshold;\n";
    }
    if (samplers == 1) {
        source += "uniform sampler2D u_texture;\n";
    }
    if (samplers > 1) {
        source += "varying float v_slot;\n";
        for (uint32_t i = 0; i < samplers; ++i) {
            source += "uniform sampler2D u_texture" + std::to_string(i) + ";\n";
        }
        source += "vec4 texel() {\n";
        // For three samplers the tests are v_slot < 0.5 and v_slot < 1.5, and the last sampler is
        // the fall-through. Comparing halfway between slots tolerates small interpolation errors.
        for (uint32_t i = 0; i + 1 < samplers; ++i) {
            const std::string n = std::to_string(i);
            source += "    if (v_slot < " + n + ".5) { return texture2D(u_texture" + n +
                      ", v_texCoord); }\n";
        }
        source +=
            "    return texture2D(u_texture" + std::to_string(samplers - 1) + ", v_texCoord);\n}\n";
    }
    source += "void main() {\n";
    if (samplers == 0) {
        source += "    vec4 color = v_color;\n";
    } else {
        source += samplers == 1 ? "    vec4 color = texture2D(u_texture, v_texCoord) * v_color;\n"
                                : "    vec4 color = texel() * v_color;\n";
    }
    if (alphaTested) {
        // A threshold of 0 discards fully transparent fragments, while a negative one keeps them
        // all, as alpha is never below 0.
        source += "    if (color.a <= u_alphaThreshold) {\n        discard;\n    }\n";
    }
    source += "    gl_FragColor = color;\n}\n";
    return source;
}

namespace {

std::string shaderLog(GLuint shader) {
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // The extra zero byte makes an empty log a valid empty string, even when the reported length
    // is 0.
    std::vector<char> text(size_t(length) + 1, '\0');
    glGetShaderInfoLog(shader, length, nullptr, text.data());
    return text.data();
}

std::string programLog(GLuint program) {
    GLint length = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> text(size_t(length) + 1, '\0');
    glGetProgramInfoLog(program, length, nullptr, text.data());
    return text.data();
}

// Returns 0 on failure with the shader already deleted, so the caller has only its other objects
// to clean up.
GLuint compile(GLenum type, const char* source, std::string& error) {
    const GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        error = (type == GL_VERTEX_SHADER ? "vertex shader: " : "fragment shader: ") +
                shaderLog(shader);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

GLProgram::~GLProgram() {
    if (program_ != 0) {
        glDeleteProgram(program_);
    }
}

// The source is left with 0, so its destructor does not delete the program that moved.
GLProgram::GLProgram(GLProgram&& other) noexcept : program_(std::exchange(other.program_, 0)) {}

GLProgram& GLProgram::operator=(GLProgram&& other) noexcept {
    if (this != &other) {
        if (program_ != 0) {
            glDeleteProgram(program_);
        }
        program_ = std::exchange(other.program_, 0);
    }
    return *this;
}

bool GLProgram::build(const char* vertexSource, const char* fragmentSource, std::string& error) {
    const GLuint vertex = compile(GL_VERTEX_SHADER, vertexSource, error);
    if (vertex == 0) {
        return false;
    }
    const GLuint fragment = compile(GL_FRAGMENT_SHADER, fragmentSource, error);
    if (fragment == 0) {
        glDeleteShader(vertex);
        return false;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    // Locations take effect at link time, so they must be set before it. Naming an attribute that
    // a shader lacks, such as a_slot in the plain one, is no error.
    glBindAttribLocation(program, kPositionLocation, "a_position");
    glBindAttribLocation(program, kTexCoordLocation, "a_texCoord");
    glBindAttribLocation(program, kColorLocation, "a_color");
    glBindAttribLocation(program, kSlotLocation, "a_slot");
    glLinkProgram(program);
    // Attached shaders are only marked for deletion and go when the program does, so this is right
    // whether or not linking worked.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        error = "link: " + programLog(program);
        glDeleteProgram(program);
        return false;
    }
    *this = GLProgram();
    // The old program is replaced only after the new one has linked, so a failed build leaves it
    // usable. Uniform locations fetched earlier belong to the old program and must be looked up
    // again.
    program_ = program;
    return true;
}

GLint GLProgram::uniform(const char* name) const {
    // Gives -1 for a name the linked program does not use, such as u_alphaThreshold without the
    // alpha test.
    return glGetUniformLocation(program_, name);
}

void GLProgram::pointQuadAttributesAt(size_t firstVertexByte) {
    const auto at = [firstVertexByte](size_t offset) {
        return reinterpret_cast<const void*>(firstVertexByte +
                                             offset);  // NOLINT: GL buffer offsets
    };
    glVertexAttribPointer(kPositionLocation, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          at(offsetof(Vertex, position)));
    glVertexAttribPointer(kTexCoordLocation, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          at(offsetof(Vertex, texCoords)));
    // Normalised, so a colour byte of 255 reaches the shader as 1.0.
    glVertexAttribPointer(kColorLocation, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                          at(offsetof(Vertex, color)));
}

void GLProgram::pointSlotAttributeAt(size_t firstSlotByte) {
    // Not normalised, so slot 2 arrives as 2.0, which the fragment shader's comparisons rely on.
    glVertexAttribPointer(
        kSlotLocation, 1, GL_UNSIGNED_BYTE, GL_FALSE, 1,
        reinterpret_cast<const void*>(firstSlotByte));  // NOLINT: GL buffer offset
}

}  // namespace engine
