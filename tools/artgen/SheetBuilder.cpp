/*
 * Packs drawn frames into one texture and describes where they went. Frames are first trimmed to
 * their opaque part, unless they are stretched, and ordered by size. Sheet sizes are then tried
 * from the smallest area up, and the first that holds all the frames is used. Pixels are copied
 * only after a complete layout is found; the same pass repeats the frame edges outwards and fills
 * in the description.
 */
#include "SheetBuilder.h"

#include <algorithm>
#include <numeric>

#include "RectPacker.h"
#include "Trim.h"

namespace artgen {

namespace {

// Each stored frame is surrounded by one repeated edge pixel and one clear pixel.
constexpr int kPad = 2;

struct Candidate {
    int width;
    int height;
};

// Widths double from 64 and heights are the width or half of it: 64 x 64, 128 x 64, 128 x 128, 256
// x 128. Sorting by area means the first size that fits is also the smallest.
std::vector<Candidate> sheetSizes() {
    std::vector<Candidate> sizes;
    for (int w = 64; w <= kMaxSheetSide; w *= 2) {
        for (int h = w / 2; h <= w; h *= 2) {
            if (h >= 64) {
                sizes.push_back({w, h});
            }
        }
    }
    std::sort(sizes.begin(), sizes.end(), [](const Candidate& a, const Candidate& b) {
        long areaA = static_cast<long>(a.width) * a.height;
        long areaB = static_cast<long>(b.width) * b.height;
        return areaA != areaB ? areaA < areaB : a.width < b.width;
    });
    return sizes;
}

// Rows are stored without gaps; the caller must keep x and y inside the bitmap.
std::uint32_t& at(Bitmap& b, int x, int y) {
    return b.argb[static_cast<size_t>(y) * b.width + x];
}

void blit(Bitmap& sheet, const Bitmap& frame, int x, int y, bool rotated) {
    for (int sy = 0; sy < frame.height; ++sy) {
        for (int sx = 0; sx < frame.width; ++sx) {
            std::uint32_t p = frame.argb[static_cast<size_t>(sy) * frame.width + sx];
            if (rotated) {
                // A clockwise quarter turn: in a 3 x 2 frame, pixel (0, 0) lands at (x + 1, y) and
                // pixel (2, 1) at (x, y + 2).
                at(sheet, x + frame.height - 1 - sy, y + sx) = p;
            } else {
                at(sheet, x + sx, y + sy) = p;
            }
        }
    }
}

// Repeats the border pixels of the region one pixel outwards.
void extrude(Bitmap& sheet, const IntRect& r) {
    for (int x = r.x; x < r.x + r.width; ++x) {
        at(sheet, x, r.y - 1) = at(sheet, x, r.y);
        at(sheet, x, r.y + r.height) = at(sheet, x, r.y + r.height - 1);
    }
    // Runs one row beyond the region at both ends, so the rows written above also fill the
    // corners; this loop must therefore come second.
    for (int y = r.y - 1; y <= r.y + r.height; ++y) {
        at(sheet, r.x - 1, y) = at(sheet, r.x, y);
        at(sheet, r.x + r.width, y) = at(sheet, r.x + r.width - 1, y);
    }
}

struct Prepared {
    Bitmap pixels;
    // Where `pixels` lay within the drawn frame; for a stretched frame this is the whole of it.
    IntRect colorRect;
    bool mayRotate;
};

}  // namespace

std::optional<BuiltSheet> buildSheet(const std::string& textureFileName,
                                     const std::vector<DrawnFrame>& frames, std::string* error) {
    std::vector<Prepared> prepared;
    prepared.reserve(frames.size());
    for (const DrawnFrame& f : frames) {
        if (f.spec->storage == Storage::Stretched) {
            prepared.push_back({*f.pixels, {0, 0, f.pixels->width, f.pixels->height}, false});
        } else {
            IntRect r = opaqueBounds(*f.pixels);
            prepared.push_back({crop(*f.pixels, r), r, true});
        }
    }
    // Big frames first: the packer does best when the hard cases come early.
    std::vector<size_t> order(frames.size());
    // Indices are sorted rather than frames, so `prepared`, `placements` and `frames` keep sharing
    // one index and the description lists frames in the caller's order.
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        const Bitmap& pa = prepared[a].pixels;
        const Bitmap& pb = prepared[b].pixels;
        int sideA = std::max(pa.width, pa.height);
        int sideB = std::max(pb.width, pb.height);
        if (sideA != sideB) {
            return sideA > sideB;
        }
        return pa.width * pa.height > pb.width * pb.height;
    });

    for (const Candidate& size : sheetSizes()) {
        // A fresh packer for each size, as a failed attempt leaves it partly filled.
        RectPacker packer(size.width, size.height);
        std::vector<Placement> placements(frames.size());
        bool fits = true;
        for (size_t i : order) {
            const Bitmap& p = prepared[i].pixels;
            // Padding goes on both sides: a 10 x 20 frame reserves 14 x 24. After extrusion, two
            // clear pixels remain between adjacent frames.
            auto placed =
                packer.insert(p.width + 2 * kPad, p.height + 2 * kPad, prepared[i].mayRotate);
            if (!placed) {
                fits = false;
                break;
            }
            placements[i] = *placed;
        }
        if (!fits) {
            continue;
        }
        BuiltSheet sheet;
        sheet.description.textureFileName = textureFileName;
        sheet.description.size = {size.width, size.height};
        sheet.image.width = size.width;
        sheet.image.height = size.height;
        sheet.image.argb.assign(static_cast<size_t>(size.width) * size.height, 0);
        for (size_t i = 0; i < frames.size(); ++i) {
            const Prepared& p = prepared[i];
            const Placement& place = placements[i];
            int x = place.x + kPad;
            int y = place.y + kPad;
            blit(sheet.image, p.pixels, x, y, place.rotated);
            SheetFrame f;
            f.name = frames[i].spec->name;
            // Width and height are those of the unturned frame, even when it is stored rotated.
            f.frame = {x, y, p.pixels.width, p.pixels.height};
            f.rotated = place.rotated;
            f.sourceColorRect = p.colorRect;
            f.sourceSize = {frames[i].spec->width, frames[i].spec->height};
            // Distance from the centre of the source to the centre of the trimmed part: x = 10 and
            // width 60 in a source 100 wide give (20 + 60 - 100) / 2 = -10. Y counts upwards,
            // hence the reversed signs below. An odd difference is truncated towards zero.
            f.offsetX = (2 * p.colorRect.x + p.colorRect.width - f.sourceSize.width) / 2;
            f.offsetY = (f.sourceSize.height - 2 * p.colorRect.y - p.colorRect.height) / 2;
            extrude(sheet.image, f.storedRegion());
            sheet.description.frames.push_back(std::move(f));
        }
        return sheet;
    }
    *error = textureFileName + ": the frames do not fit in a 2048 x 2048 sheet";
    return std::nullopt;
}

}  // namespace artgen
