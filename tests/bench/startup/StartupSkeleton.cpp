// The yardstick for the game's start-up: a bare SDL/GL program that does what
// any game must before its first screen can take a touch, and nothing else.
// It opens a window with the game's context attributes, then decodes the
// game's eight start-up images (the seven sheets and the star burst) on a
// number of threads, uploads each as a texture as it arrives, draws one frame
// with all of them and exits.
//
//   startup_skeleton ASSET_DIR [THREADS] [WIDTHxHEIGHT]
//
// scripts/bench times it as a whole process beside the game.
#include <SDL.h>
#include <SDL_opengl.h>
#include <png.h>

#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

struct Decoded {
    std::string path;
    int width = 0;
    int height = 0;
    std::vector<unsigned char> pixels;  // RGBA8, empty when the file did not decode
};

Decoded decode(const std::string& path) {
    Decoded result;
    result.path = path;
    std::ifstream in(path, std::ios::binary);
    const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in),
                                           std::istreambuf_iterator<char>()};
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (bytes.empty() ||
        png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()) == 0) {
        return result;
    }
    image.format = PNG_FORMAT_RGBA;
    std::vector<unsigned char> pixels(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr) == 0) {
        png_image_free(&image);
        return result;
    }
    result.width = int(image.width);
    result.height = int(image.height);
    result.pixels = std::move(pixels);
    return result;
}

// Files handed out to the decoding threads; results handed back in turn.
class DecodeQueue {
  public:
    explicit DecodeQueue(std::vector<std::string> files) : files_(files.begin(), files.end()) {}

    void work() {
        while (true) {
            std::string path;
            {
                const std::lock_guard lock(mutex_);
                if (files_.empty()) {
                    return;
                }
                path = files_.front();
                files_.pop_front();
            }
            Decoded image = decode(path);
            const std::lock_guard lock(mutex_);
            done_.push_back(std::move(image));
            arrived_.notify_one();
        }
    }
    Decoded next() {
        std::unique_lock lock(mutex_);
        arrived_.wait(lock, [this] { return !done_.empty(); });
        Decoded image = std::move(done_.front());
        done_.pop_front();
        return image;
    }

  private:
    std::mutex mutex_;
    std::condition_variable arrived_;
    std::deque<std::string> files_;
    std::deque<Decoded> done_;
};

int fail(const char* what) {
    std::fprintf(stderr, "startup_skeleton: %s: %s\n", what, SDL_GetError());
    return 1;
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: startup_skeleton ASSET_DIR [THREADS] [WIDTHxHEIGHT]\n");
        return 2;
    }
    const std::string assets = argv[1];
    const int threads = argc > 2 ? std::max(1, std::atoi(argv[2])) : 2;
    int width = 500;
    int height = 800;
    if (argc > 3 && std::sscanf(argv[3], "%dx%d", &width, &height) != 2) {
        std::fprintf(stderr, "startup_skeleton: bad window size %s\n", argv[3]);
        return 2;
    }
    std::vector<std::string> files;
    for (int sheet = 1; sheet <= 7; ++sheet) {
        files.push_back(assets + "/pListFiles/game-assets-" + std::to_string(sheet) + ".png");
    }
    files.push_back(assets + "/pngFiles/star_burst.png");
    const size_t count = files.size();

    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        return fail("SDL_Init");
    }
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_Window* window =
        SDL_CreateWindow("startup skeleton", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                         height, SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
    if (window == nullptr) {
        return fail("SDL_CreateWindow");
    }
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (context == nullptr) {
        return fail("SDL_GL_CreateContext");
    }

    DecodeQueue queue(files);
    std::vector<std::thread> workers;
    for (int i = 0; i < threads; ++i) {
        workers.emplace_back([&queue] { queue.work(); });
    }
    std::vector<GLuint> textures(count, 0);
    glGenTextures(GLsizei(count), textures.data());
    for (size_t i = 0; i < count; ++i) {
        const Decoded image = queue.next();
        if (image.pixels.empty()) {
            std::fprintf(stderr, "startup_skeleton: cannot decode %s\n", image.path.c_str());
            return 1;
        }
        glBindTexture(GL_TEXTURE_2D, textures[i]);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, image.width, image.height, 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, image.pixels.data());
    }
    for (std::thread& worker : workers) {
        worker.join();
    }

    // One frame that uses every texture: a strip of each across the window.
    glViewport(0, 0, width, height);
    glClearColor(0.4f, 0.25f, 0.12f, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    for (size_t i = 0; i < count; ++i) {
        const float left = -1 + 2 * float(i) / float(count);
        const float right = -1 + 2 * float(i + 1) / float(count);
        glBindTexture(GL_TEXTURE_2D, textures[i]);
        glBegin(GL_TRIANGLE_STRIP);
        glTexCoord2f(0, 1);
        glVertex2f(left, -1);
        glTexCoord2f(1, 1);
        glVertex2f(right, -1);
        glTexCoord2f(0, 0);
        glVertex2f(left, 1);
        glTexCoord2f(1, 0);
        glVertex2f(right, 1);
        glEnd();
    }
    SDL_GL_SwapWindow(window);
    glFinish();

    glDeleteTextures(GLsizei(count), textures.data());
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
