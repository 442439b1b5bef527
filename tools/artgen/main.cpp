// artgen: draws every image the game names and writes the sprite sheets, the loose
// images and a contact sheet for review.
//
//   artgen --manifest tools/artgen/frames.txt --out build/assets [--jobs N]

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "Canvas.h"
#include "ContactSheet.h"
#include "Fonts.h"
#include "FrameCatalog.h"
#include "Manifest.h"
#include "Parallel.h"
#include "PngFile.h"
#include "SheetBuilder.h"
#include "SheetPlist.h"

namespace fs = std::filesystem;
using namespace artgen;

namespace {

// hardware_concurrency may return 0 when the count is unknown, so the default is held to at least
// one job.
struct Options {
    fs::path manifest;
    fs::path out;
    unsigned jobs = std::max(1u, std::thread::hardware_concurrency());
};

// Each known flag takes the next argument as its value and steps i past it. An unknown flag, or a
// flag left last with no value, makes the whole parse fail. When a flag is repeated, the later
// value wins.
bool parseOptions(int argc, char** argv, Options* o) {
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        bool hasValue = i + 1 < argc;
        if (arg == "--manifest" && hasValue) {
            o->manifest = argv[++i];
        } else if (arg == "--out" && hasValue) {
            o->out = argv[++i];
        } else if (arg == "--jobs" && hasValue) {
            // The clamp comes before the cast: --jobs -3 becomes 1, where a direct cast to
            // unsigned would give a huge count.
            o->jobs = static_cast<unsigned>(std::max(1, std::stoi(argv[++i])));
        } else {
            return false;
        }
    }
    // Both paths are required; only --jobs may be left out.
    return !o->manifest.empty() && !o->out.empty();
}

// The manifest and the catalog must name the same images: nothing missing, nothing extra.
bool catalogMatches(const Manifest& manifest, const FrameCatalog& catalog) {
    // A set, so a name that several sections list is checked and reported once.
    std::set<std::string> listed;
    for (const auto& section : manifest.sections) {
        listed.insert(section.names.begin(), section.names.end());
    }
    // Both loops run to the end, so one run reports every mismatch and not just the first.
    bool ok = true;
    for (const std::string& name : listed) {
        if (catalog.find(name) == nullptr) {
            std::fprintf(stderr, "artgen: the manifest names %s, which nothing draws\n",
                         name.c_str());
            ok = false;
        }
    }
    for (const std::string& name : catalog.names()) {
        if (!listed.contains(name)) {
            std::fprintf(stderr, "artgen: %s is drawn but missing from the manifest\n",
                         name.c_str());
            ok = false;
        }
    }
    return ok;
}

void writeText(const fs::path& file, const std::string& text) {
    // Binary mode keeps line ends as they are in the text on every platform.
    std::ofstream out(file, std::ios::binary);
    out << text;
    // A file that failed to open leaves the stream in a failed state too, so this one check covers
    // both opening and inserting.
    if (!out) {
        throw std::runtime_error("cannot write " + file.string());
    }
}

// Turns writePng's false result into an exception, so callers need no check of their own.
void writeImage(const fs::path& file, const Bitmap& bitmap) {
    std::string error;
    if (!writePng(file, toRgba(bitmap), &error)) {
        throw std::runtime_error(error);
    }
}

// Reads the written property list back and checks it lists exactly the section's frames.
void verifySheet(const fs::path& plist, const ManifestSection& section) {
    std::string error;
    auto sheet = loadSheetPlist(plist, &error);
    if (!sheet) {
        throw std::runtime_error(plist.string() + ": " + error);
    }
    // Comparing sets ignores the order of the frames, so the sheet may list them differently from
    // the manifest.
    std::set<std::string> written;
    for (const SheetFrame& f : sheet->frames) {
        written.insert(f.name);
    }
    if (written != std::set<std::string>(section.names.begin(), section.names.end())) {
        throw std::runtime_error(plist.string() + " does not list the manifest's frames");
    }
}

}  // namespace

// Runs in stages: parse, load the manifest and fonts, check names, draw every image into memory,
// then pack and write. Returns 2 for bad usage, 1 for a failure and 0 on success.
int main(int argc, char** argv) {
    Options options;
    if (!parseOptions(argc, argv, &options)) {
        std::fprintf(stderr, "usage: artgen --manifest FILE --out DIR [--jobs N]\n");
        return 2;
    }
    auto started = std::chrono::steady_clock::now();
    std::string error;
    auto manifest = loadManifest(options.manifest, &error);
    if (!manifest) {
        std::fprintf(stderr, "artgen: %s: %s\n", options.manifest.c_str(), error.c_str());
        return 1;
    }
    if (!loadFonts(&error)) {
        std::fprintf(stderr, "artgen: %s\n", error.c_str());
        return 1;
    }
    try {
        FrameCatalog catalog = buildCatalog();
        // Must pass before the drawing starts: it proves that each manifest name has a catalog
        // entry, so the find calls below give pointers that can be used without a null test.
        if (!catalogMatches(*manifest, catalog)) {
            return 1;
        }

        // Draw everything, in manifest order.
        std::vector<const FrameSpec*> specs;
        // One spec per manifest entry, in section and then name order. The packing loop below
        // walks the same order and relies on it.
        for (const auto& section : manifest->sections) {
            for (const std::string& name : section.names) {
                specs.push_back(catalog.find(name));
            }
        }
        // Sized before the jobs start, so each job writes only its own slot and needs no lock. The
        // vector must not be resized later, because the frames and contact entries below keep
        // pointers into it.
        std::vector<Bitmap> drawn(specs.size());
        parallelFor(specs.size(), options.jobs, [&](size_t i) {
            Canvas canvas(specs[i]->width, specs[i]->height);
            specs[i]->draw(canvas.cr());
            drawn[i] = canvas.bitmap();
        });

        // Pack and write each section; remember the pieces for the contact sheet.
        std::vector<ContactGroup> contact(manifest->sections.size());
        std::vector<std::vector<DrawnFrame>> sectionFrames(manifest->sections.size());
        // k runs on across sections and is not reset. If the first section has 3 names, the second
        // starts at k = 3, which matches the order in which specs was filled.
        size_t k = 0;
        for (size_t s = 0; s < manifest->sections.size(); ++s) {
            const auto& section = manifest->sections[s];
            contact[s].title = section.path;
            for (const std::string& name : section.names) {
                sectionFrames[s].push_back({specs[k], &drawn[k]});
                contact[s].entries.push_back({name, &drawn[k]});
                ++k;
            }
            // A sheet's path is a file stem, so only its parent folder is made; an image section's
            // path is itself the folder. For "a/b" that means out/a for a sheet and out/a/b for
            // images. Done here so that the folders exist before the parallel writes.
            fs::create_directories(options.out / (section.kind == ManifestSection::Kind::Sheet
                                                      ? fs::path(section.path).parent_path()
                                                      : fs::path(section.path)));
        }
        // Each job fills only its own element of these two vectors. Printing waits until later, so
        // the lines come out in manifest order whichever job ends first.
        std::vector<std::string> report(manifest->sections.size());
        std::vector<uintmax_t> sectionBytes(manifest->sections.size(), 0);
        // The one extra index draws the contact sheet alongside the sections. With 4 sections, 0
        // to 3 are sections and 4 is the contact sheet. The jobs share the drawn bitmaps.
        parallelFor(manifest->sections.size() + 1, options.jobs, [&](size_t s) {
            if (s == manifest->sections.size()) {
                writeImage(options.out / "contact-sheet.png", drawContactSheet(contact));
                return;
            }
            const auto& section = manifest->sections[s];
            if (section.kind == ManifestSection::Kind::Images) {
                for (const DrawnFrame& f : sectionFrames[s]) {
                    fs::path file = options.out / section.path / f.spec->name;
                    writeImage(file, *f.pixels);
                    sectionBytes[s] += fs::file_size(file);
                }
                report[s] = section.path + ": " + std::to_string(section.names.size()) + " images";
                return;
            }
            // The path without an extension. Below, concat changes the path it is called on, hence
            // the temporary copies; it also appends, so a dot already in the name is kept.
            fs::path stem = options.out / section.path;
            std::string problem;
            auto sheet = buildSheet(stem.filename().string() + ".png", sectionFrames[s], &problem);
            if (!sheet) {
                throw std::runtime_error(problem);
            }
            writeImage(fs::path(stem).concat(".png"), sheet->image);
            writeText(fs::path(stem).concat(".plist"), writeSheetPlist(sheet->description));
            // writeText has closed its stream by the time it returns, so this reads the finished
            // file.
            verifySheet(fs::path(stem).concat(".plist"), section);
            sectionBytes[s] = fs::file_size(fs::path(stem).concat(".png")) +
                              fs::file_size(fs::path(stem).concat(".plist"));
            long used = 0;
            for (const SheetFrame& f : sheet->description.frames) {
                used += static_cast<long>(f.frame.width) * f.frame.height;
            }
            long area =
                static_cast<long>(sheet->description.size.width) * sheet->description.size.height;
            // Multiplying by 100 before the integer division keeps the percentage: 3 of 4 pixels
            // gives 300 / 4 = 75, while 3 / 4 would already be 0. The result is rounded down.
            report[s] = section.path + ".png: " + std::to_string(sheet->description.size.width) +
                        " x " + std::to_string(sheet->description.size.height) + ", " +
                        std::to_string(section.names.size()) + " frames, " +
                        std::to_string(used * 100 / area) + " % covered";
        });

        // The contact sheet is not counted, since its job returns without recording a size.
        uintmax_t bytes = 0;
        for (size_t s = 0; s < report.size(); ++s) {
            std::printf("artgen: %s, %.2f MB\n", report[s].c_str(),
                        static_cast<double>(sectionBytes[s]) / 1e6);
            bytes += sectionBytes[s];
        }
        double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        std::printf("artgen: %zu images, %.1f MB of sheets and images, %.2f s on %u threads\n",
                    specs.size(), static_cast<double>(bytes) / 1e6, seconds, options.jobs);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "artgen: %s\n", e.what());
        return 1;
    }
    return 0;
}
