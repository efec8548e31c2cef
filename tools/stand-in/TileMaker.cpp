/*
 * Draws map tiles of an endless made-up plan, measured in metres from the world's north-west
 * corner, and caches the PNGs. tile checks the coordinates and looks in the cache under one lock;
 * draw turns zoom and column into a Frame, then paints land, parks, rivers, lakes and streets in
 * that order, skipping layers too small to see at the zoom. Every feature comes from a hash of
 * fixed-size cell indices and the river formula, never from the tile itself, so the same place
 * looks the same in neighbouring tiles and at every zoom.
 */
#include "tools/stand-in/TileMaker.h"

#include "platform/graphics/Canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace standin {

namespace {

constexpr double earthCircumference = 40075016.686;
// Kept tiles before the cache starts afresh.
constexpr size_t cacheLimit = 4096;

constexpr gfx::Color land{0.99, 0.97, 0.92};
constexpr gfx::Color water{0.78, 0.86, 0.97};
constexpr gfx::Color park{0.87, 0.95, 0.93};
constexpr gfx::Color minorStreet{1, 1, 1};
constexpr gfx::Color minorEdge{0.96, 0.82, 0.86};
constexpr gfx::Color majorStreet{0.99, 0.93, 0.86};
constexpr gfx::Color majorEdge{0.97, 0.80, 0.74};

// The town's plan, in metres from the world's north-west corner.
constexpr double streetStep = 150;
constexpr double majorStreetStep = 2400;
constexpr double blockSize = 600;
constexpr double riverSpacing = 7000;
constexpr double riverAmplitude = 600;
constexpr double riverPeriod = 5200;
constexpr double riverHalfWidth = 90;
constexpr double lakeCell = 3000;

// A pure function of the cell indices and salt, so a cell gets the same result in every tile.
// Salts 1 and 2 keep parks and lakes independent of each other.
std::uint32_t hashOf(long long i, long long j, std::uint32_t salt) {
    auto h = static_cast<std::uint64_t>(i) * 0x9E3779B97F4A7C15ull ^
             static_cast<std::uint64_t>(j) * 0xC2B2AE3D27D4EB4Full ^ salt;
    h ^= h >> 31;
    h *= 0xBF58476D1CE4E5B9ull;
    h ^= h >> 29;
    return static_cast<std::uint32_t>(h);
}

double fraction(std::uint32_t hash) {
    // Maps the low 16 bits to [0, 1): for example, 0x8000 gives 0.5.
    return (hash & 0xFFFF) / 65536.0;
}

// One tile's window onto the plan.
struct Frame {
    double left;
    double top;
    double metresPerPixel;

    double right() const { return left + TileMaker::tileSize * metresPerPixel; }
    double bottom() const { return top + TileMaker::tileSize * metresPerPixel; }
    gfx::Point pixel(double x, double y) const {
        return {(x - left) / metresPerPixel, (y - top) / metresPerPixel};
    }
    double pixels(double metres) const { return metres / metresPerPixel; }
};

void drawParks(gfx::Canvas& canvas, const Frame& frame) {
    // Starts at the block that contains the left edge, so a park only partly inside the tile is
    // still drawn.
    for (auto i = static_cast<long long>(std::floor(frame.left / blockSize)); i * blockSize < frame.right();
         ++i) {
        for (auto j = static_cast<long long>(std::floor(frame.top / blockSize));
             j * blockSize < frame.bottom(); ++j) {
            // About one block in eleven becomes a park.
            if (hashOf(i, j, 1) % 11 != 0)
                continue;
            auto corner = frame.pixel(i * blockSize, j * blockSize);
            canvas.fill({corner.x, corner.y, frame.pixels(blockSize), frame.pixels(blockSize)}, park);
        }
    }
}

// River n runs east–west around n × 7000 m, swinging ±600 m with a 5200 m period along x; the
// phase shift of n keeps the rivers out of step with one another.
double riverCentre(long long river, double x) {
    return river * riverSpacing +
           riverAmplitude * std::sin(2 * M_PI * x / riverPeriod + static_cast<double>(river));
}

void drawRivers(gfx::Canvas& canvas, const Frame& frame) {
    // A river whose base line lies up to 690 m above or below the tile can still reach into it, so
    // the loop widens by that much.
    double reach = riverAmplitude + riverHalfWidth;
    // Kept at least 0.75 px so rivers stay visible at low zoom.
    double halfWidth = std::max(frame.pixels(riverHalfWidth), 0.75);
    for (auto river = static_cast<long long>(std::floor((frame.top - reach) / riverSpacing));
         river * riverSpacing <= frame.bottom() + reach; ++river) {
        std::vector<gfx::Point> upper;
        std::vector<gfx::Point> lower;
        // Samples every 4 px from −4 to 260, just past both edges, so the band fully covers the
        // tile.
        for (double px = -4; px <= TileMaker::tileSize + 4; px += 4) {
            double x = frame.left + px * frame.metresPerPixel;
            double y = frame.pixel(x, riverCentre(river, x)).y;
            upper.push_back({px, y - halfWidth});
            lower.push_back({px, y + halfWidth});
        }
        // The upper edge followed by the reversed lower edge makes one closed outline.
        upper.insert(upper.end(), lower.rbegin(), lower.rend());
        canvas.fillPolygon(upper, water);
    }
}

void drawLakes(gfx::Canvas& canvas, const Frame& frame) {
    // Matches the largest radius below (150 + 350 × fraction), so lakes centred in cells outside
    // the tile but reaching into it are drawn.
    constexpr double largest = 500;
    for (auto i = static_cast<long long>(std::floor((frame.left - largest) / lakeCell));
         i * lakeCell <= frame.right() + largest; ++i) {
        for (auto j = static_cast<long long>(std::floor((frame.top - largest) / lakeCell));
             j * lakeCell <= frame.bottom() + largest; ++j) {
            auto hash = hashOf(i, j, 2);
            // About one cell in five has a lake.
            if (hash % 5 != 0)
                continue;
            double radius = 150 + 350 * fraction(hash >> 16);
            // Centres fall between 20% and 80% across the cell. The radius and each coordinate
            // take different bits of the hash.
            auto centre = frame.pixel((i + 0.2 + 0.6 * fraction(hash)) * lakeCell,
                                      (j + 0.2 + 0.6 * fraction(hash >> 8)) * lakeCell);
            double r = frame.pixels(radius);
            canvas.fillRounded({centre.x - r, centre.y - r, 2 * r, 2 * r}, r, water);
        }
    }
}

// The streets of the grid, edges first so that crossings stay open.
void drawStreets(gfx::Canvas& canvas, const Frame& frame) {
    double step = streetStep;
    // Doubles until lines are at least 56 px apart. At zoom 11 a pixel is about 76.4 m: 150 m is
    // about 2 px, and after five doublings 4800 m is about 62.8 px. At zoom 17 (about 1.19 m/px)
    // 150 m is already about 126 px.
    while (frame.pixels(step) < 56)
        step *= 2;
    double minorWidth = std::clamp(frame.pixels(12), 1.0, 7.0);
    double majorWidth = std::clamp(frame.pixels(24), 2.0, 12.0);
    double size = TileMaker::tileSize;
    // The lines at multiples of the step from `from` to `to` (metres along one axis), at pixel offsets.
    auto lines = [&](double from, double to, double origin, bool edges, auto&& stroke) {
        for (auto k = static_cast<long long>(std::floor(from / step)); k * step <= to; ++k) {
            // Steps are 150 × 2ⁿ, so the multiples are exact; once the step reaches 2400 m, every
            // line drawn is major.
            bool major = std::fmod(k * step, majorStreetStep) == 0;
            double width = (major ? majorWidth : minorWidth) + (edges ? 2 : 0);
            auto colour = edges ? (major ? majorEdge : minorEdge) : (major ? majorStreet : minorStreet);
            stroke(frame.pixels(k * step - origin), width, colour);
        }
    };
    // All edges, which are 2 px wider, are stroked before any fills. Each street's fill then
    // covers the edges of the streets that cross it.
    for (bool edges : {true, false}) {
        lines(frame.left, frame.right(), frame.left, edges, [&](double x, double width, gfx::Color colour) {
            canvas.strokeLine({x, 0}, {x, size}, width, colour);
        });
        lines(frame.top, frame.bottom(), frame.top, edges, [&](double y, double width, gfx::Color colour) {
            canvas.strokeLine({0, y}, {size, y}, width, colour);
        });
    }
}

} // namespace

std::optional<std::string> TileMaker::tile(int zoom, long long x, long long y) {
    // Accepts zoom 0–19 and columns and rows in [0, 2^zoom); zoom 2 allows 0–3 only.
    if (zoom < 0 || zoom > maximumZoom || x < 0 || y < 0 || x >= (1ll << zoom) || y >= (1ll << zoom))
        return std::nullopt;
    auto key = std::to_string(zoom) + "/" + std::to_string(x) + "/" + std::to_string(y);
    // The lock is held while drawing, so two requests for the same tile draw it once; drawing of
    // different tiles also runs one at a time.
    std::lock_guard lock(m_mutex);
    auto found = m_cache.find(key);
    if (found != m_cache.end())
        return found->second;
    if (m_cache.size() >= cacheLimit)
        m_cache.clear();
    // Returns a copy of the cached PNG.
    return m_cache.emplace(key, draw(zoom, x, y)).first->second;
}

std::string TileMaker::draw(int zoom, long long x, long long y) {
    // Zoom 0 spreads the circumference over 256 px, about 156543 m per pixel; each zoom level
    // halves that.
    double metresPerPixel = earthCircumference / (tileSize * std::ldexp(1.0, zoom));
    Frame frame{x * tileSize * metresPerPixel, y * tileSize * metresPerPixel, metresPerPixel};
    gfx::Canvas canvas(tileSize, tileSize, 1);
    canvas.reset(land);
    // Smaller than a pixel below these zoom levels: land alone.
    if (zoom >= 12)
        drawParks(canvas, frame);
    if (zoom >= 9) {
        drawRivers(canvas, frame);
        drawLakes(canvas, frame);
    }
    if (zoom >= 11)
        drawStreets(canvas, frame);
    return canvas.image().encodePng();
}

} // namespace standin
