#include "PaperLevel.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

namespace cropscan {

namespace {

// Blocks see their samples within this many levels of the page's mode.
constexpr int kReach = 32;
constexpr int kBins = 2 * kReach + 1;

// The first fit takes the blocks about the page's edges within this many
// levels of the paper's there (the fall-off moves it by a few along them);
// it is reweighted at most this many times towards the least sum of
// distances, and then at most this many by the biweight, as is the fit to
// every block.
constexpr double kNearMode = 6.0;
// A lid whose paper falls by more than this many levels across the page
// along the page's edges (a plane's rise over them) is uneven: the first
// fit takes the blocks about the edges near that plane instead of near the
// paper's one level there.
constexpr double kUneven = 10.0;
// A strip of the scan's border and the block it lies in agree when their
// levels lie this close: the paper's noise moves a block's mean by less
// than a level, the light's fall-off across half a block by less still,
// and a pale print along the edge stands further off than that.
constexpr double kAgree = 3.0;
constexpr int kNearestRounds = 30;
constexpr int kBiweightRounds = 10;
// How much farther than its own spread, in levels, the paper about the
// edges may stray from the surface through every block before that surface
// is taken to be pulled off the paper by prints.
constexpr double kPulledOff = 1.0;
// A pale print over a corner of the page, its picture a few levels off the
// paper there, pulls the surface through every block only there: the paper
// about the rest of the edges keeps its spread. A stretch of the edges'
// paper about a corner (its blocks within this fraction of the page of one
// of them, that one as near the corner, a few of them at least) whose mean
// strays from that surface by this many levels beyond the paper's own
// spread tells it.
constexpr double kStretch = 0.15;
constexpr int kStretchBlocks = 6;
constexpr double kStretchPulledOff = 2.0;

// Every third sample of every third row: blocks of r / 3 samples still see
// dozens.
constexpr int kStep = 3;

struct Block {
    double x;
    double y;
    double level;
    double deviation;
    // Whether the block lies about the page's edges.
    bool edge;
    // The surface's terms at the block.
    std::array<double, 6> terms;
};

// The six terms of the surface at (x, y), in coordinates scaled to about 1.
std::array<double, 6> Terms(double x, double y) { return {1.0, x, y, x * x, y * y, x * y}; }

// The surface c at the block.
double Surface(double const (&c)[6], Block const& b)
{
    double level = 0.0;
    for (int k = 0; k < 6; ++k)
        level += c[k] * b.terms[std::size_t(k)];
    return level;
}

// Solves the 6 x 6 system a c = b by elimination with partial pivoting;
// false when it is singular.
bool Solve(std::array<std::array<double, 7>, 6>& a, double c[6])
{
    for (int col = 0; col < 6; ++col) {
        int pivot = col;
        for (int r = col + 1; r < 6; ++r)
            if (std::fabs(a[std::size_t(r)][std::size_t(col)]) > std::fabs(a[std::size_t(pivot)][std::size_t(col)]))
                pivot = r;
        if (std::fabs(a[std::size_t(pivot)][std::size_t(col)]) < 1e-12)
            return false;
        std::swap(a[std::size_t(col)], a[std::size_t(pivot)]);
        for (int r = 0; r < 6; ++r) {
            if (r == col)
                continue;
            double const f = a[std::size_t(r)][std::size_t(col)] / a[std::size_t(col)][std::size_t(col)];
            for (int k = col; k < 7; ++k)
                a[std::size_t(r)][std::size_t(k)] -= f * a[std::size_t(col)][std::size_t(k)];
        }
    }
    for (int r = 0; r < 6; ++r)
        c[r] = a[std::size_t(r)][6] / a[std::size_t(r)][std::size_t(r)];
    return true;
}

// The plane level = p[0] + p[1] x + p[2] y through the blocks `taken`
// (coordinates scaled to about 1) that tends to the least sum of distances:
// reweighted by the inverse of each block's distance from the last plane.
// The mode's level, flat, when the blocks do not fix a plane.
std::array<double, 3> RobustPlane(std::vector<Block> const& blocks, std::vector<std::size_t> const& taken, double mode)
{
    std::array<double, 3> p {mode, 0.0, 0.0};
    std::vector<double> weights(blocks.size(), 1.0);
    for (int round = 0; round < kNearestRounds; ++round) {
        double a[3][4] = {};
        for (std::size_t const i : taken) {
            double const t[3] = {1.0, blocks[i].x, blocks[i].y};
            for (int r = 0; r < 3; ++r) {
                for (int k = 0; k < 3; ++k)
                    a[r][k] += weights[i] * t[r] * t[k];
                a[r][3] += weights[i] * t[r] * blocks[i].level;
            }
        }
        // Cramer's rule.
        auto det = [&](int replaced) {
            double m[3][3];
            for (int r = 0; r < 3; ++r)
                for (int k = 0; k < 3; ++k)
                    m[r][k] = k == replaced ? a[r][3] : a[r][k];
            return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) - m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0])
                + m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
        };
        double const d = det(-1);
        if (taken.size() < 12 || std::fabs(d) < 1e-12)
            return {mode, 0.0, 0.0};
        p = {det(0) / d, det(1) / d, det(2) / d};
        for (std::size_t const i : taken)
            weights[i] = 1.0 / std::max(std::fabs(blocks[i].level - (p[0] + p[1] * blocks[i].x + p[2] * blocks[i].y)), 0.1);
    }
    return p;
}

// Whether some stretch of the blocks `held` about a corner of the page
// (those within kStretch of one of them that lies as near the corner,
// kStretchBlocks or more) lies off the surface c on average by more than
// kStretchPulledOff beyond `spread`. Along an edge away from the corners the
// paper on both sides of a print holds the surface; about a corner only the
// paper of the two edges beyond the print does, far off.
bool StretchPulledOff(std::vector<Block> const& blocks, std::vector<std::size_t> const& held, double const (&c)[6],
                      double spread)
{
    std::vector<double> off;
    off.reserve(held.size());
    for (std::size_t const i : held)
        off.push_back(blocks[i].level - Surface(c, blocks[i]));
    for (std::size_t k = 0; k < held.size(); ++k) {
        double const cornerX = std::min(blocks[held[k]].x, 1.0 - blocks[held[k]].x);
        double const cornerY = std::min(blocks[held[k]].y, 1.0 - blocks[held[k]].y);
        if (cornerX * cornerX + cornerY * cornerY > kStretch * kStretch)
            continue;
        double sum = 0.0;
        int n = 0;
        for (std::size_t j = 0; j < held.size(); ++j) {
            double const dx = blocks[held[j]].x - blocks[held[k]].x;
            double const dy = blocks[held[j]].y - blocks[held[k]].y;
            if (dx * dx + dy * dy <= kStretch * kStretch) {
                sum += off[j];
                ++n;
            }
        }
        if (n >= kStretchBlocks && std::fabs(sum / n) > spread + kStretchPulledOff)
            return true;
    }
    return false;
}

using Histogram = std::array<std::int64_t, 256>;

// The greys of a band `band` samples deep about the page's edges; only
// samples whose `alpha` is 255 count when `alpha` is given.
Histogram BandGreys(std::uint8_t const* grey, std::uint8_t const* alpha, std::int32_t width, std::int32_t height,
                    std::int32_t band)
{
    // Four histograms, a sample in each in turn, summed at the end: a
    // stretch of paper of one grey adds to one count after another, which
    // then need not wait for each other.
    std::array<Histogram, 4> partial {};
    auto count = [&](std::ptrdiff_t row, std::int32_t from, std::int32_t to) {
        for (std::int32_t x = std::max(from, 0); x < std::min(to, width); ++x)
            if (alpha == nullptr || alpha[row + x] == 255)
                ++partial[std::size_t(x & 3)][grey[row + x]];
    };
    for (std::int32_t y = 0; y < height; ++y) {
        std::ptrdiff_t const row = std::ptrdiff_t(y) * width;
        if (y < band || y >= height - band) {
            count(row, 0, width);
        } else {
            count(row, 0, band);
            count(row, std::max(band, width - band), width);
        }
    }
    Histogram histogram {};
    for (Histogram const& part : partial)
        for (std::size_t g = 0; g < 256; ++g)
            histogram[g] += part[g];
    return histogram;
}

// The commonest grey of a histogram over three levels, so that noise does
// not pick a neighbour of the true peak; then the mean about it.
int CommonLevel(Histogram const& histogram)
{
    int mode = 255;
    std::int64_t best = -1;
    for (int g = 0; g < 256; ++g) {
        std::int64_t const around = histogram[std::size_t(g)] + (g > 0 ? histogram[std::size_t(g - 1)] : 0)
            + (g < 255 ? histogram[std::size_t(g + 1)] : 0);
        if (around > best) {
            best = around;
            mode = g;
        }
    }
    std::int64_t sum = 0;
    std::int64_t n = 0;
    for (int g = std::max(0, mode - 8); g <= std::min(255, mode + 8); ++g) {
        sum += histogram[std::size_t(g)] * g;
        n += histogram[std::size_t(g)];
    }
    return n > 0 ? int((sum + n / 2) / n) : mode;
}

} // namespace

int PaperLevel::FrameLevel(std::uint8_t const* grey, std::uint8_t const* alpha, std::int32_t width,
                           std::int32_t height)
{
    return CommonLevel(BandGreys(grey, alpha, width, height, std::max(2, std::min(width, height) / 16)));
}

PaperLevel PaperLevel::Measure(std::uint8_t const* grey, std::int32_t width, std::int32_t height, std::int32_t block)
{
    PaperLevel paper;
    if (width <= 0 || height <= 0)
        return paper;
    block = std::max(block, 2 * kStep);
    paper.mMode = FrameLevel(grey, nullptr, width, height);
    // White prints (frames, burnt-out skies, snow) laid close along the
    // edges may cover more of the band about them than an uneven lid does,
    // whose paper its fall spreads over many levels where their white is
    // at one: the commonest grey is theirs, and in a channel that sets them
    // far apart (blue, under a cream lid) the lid lies beyond the blocks'
    // reach of it. Yet the prints lie a little off the glass's edge, and
    // the scan's outermost rows and columns show the lid beyond them: where
    // most of those lie near one grey and hardly any near the band's, the
    // paper's grey is theirs. A lid's dark band along one edge, with prints
    // running off the others, leaves the paper a good part of the border,
    // and the border no one grey most of its length.
    std::int32_t const depth = std::max(2, block / 6);
    if (width > 2 * depth && height > 2 * depth) {
        Histogram const border = BandGreys(grey, nullptr, width, height, depth);
        auto near = [&](int level) {
            std::int64_t within = 0;
            for (int g = std::max(0, level - kReach / 2); g <= std::min(255, level + kReach / 2); ++g)
                within += border[std::size_t(g)];
            return within;
        };
        std::int64_t all = 0;
        for (std::int64_t const count : border)
            all += count;
        int const level = CommonLevel(border);
        if (4 * near(paper.mMode) < all && 2 * near(level) > all)
            paper.mMode = level;
    }
    paper.mCoefficients[0] = paper.mMode;
    int const low = paper.mMode - kReach;

    // Each block's samples near the page's mode.
    std::int32_t const columns = (width + block - 1) / block;
    std::int32_t const rows = (height + block - 1) / block;
    std::vector<std::uint16_t> counts(std::size_t(columns) * std::size_t(rows) * kBins, 0);
    std::vector<std::int32_t> samples(std::size_t(columns) * std::size_t(rows), 0);
    for (std::int32_t y = 0; y < height; y += kStep) {
        std::uint8_t const* const row = grey + std::ptrdiff_t(y) * width;
        std::size_t const first = std::size_t(y / block) * std::size_t(columns);
        // Block by block along the row, no division for each sample.
        std::int32_t x = 0;
        for (std::int32_t bx = 0; bx < columns; ++bx) {
            std::size_t const b = first + std::size_t(bx);
            std::uint16_t* const h = counts.data() + b * kBins;
            std::int32_t const end = std::min(width, (bx + 1) * block);
            for (; x < end; x += kStep) {
                ++samples[b];
                unsigned const bin = unsigned(row[x] - low);
                if (bin < unsigned(kBins))
                    ++h[bin];
            }
        }
    }
    // Blocks whose middle lies within the band FrameLevel reads, or half a
    // block beyond it.
    double const frame = std::max(2, std::min(width, height) / 16) + block / 2.0;
    // A block is paper when a quarter of its samples or more lie within a
    // level of its own peak: its level is the mean about the peak, its
    // deviation the spread of the samples within a few levels of it.
    std::vector<Block> blocks;
    // Whether the samples h (n in all) about (x, y) are paper; if so, adds
    // their block.
    auto judge = [&](std::uint16_t const* h, std::int32_t n, double x, double y, bool edge) {
        int peak = 1;
        int most = h[0] + h[1] + h[2];
        for (int i = 2; i < kBins - 1; ++i) {
            int const around = h[i - 1] + h[i] + h[i + 1];
            if (around > most) {
                most = around;
                peak = i;
            }
        }
        if (4 * most < n || n < 16)
            return false;
        double count = 0.0, sum = 0.0, squares = 0.0;
        for (int i = std::max(0, peak - 6); i <= std::min(kBins - 1, peak + 6); ++i) {
            count += h[i];
            sum += double(h[i]) * i;
            squares += double(h[i]) * i * i;
        }
        double const mean = sum / count;
        double const variance = std::max(0.0, squares / count - mean * mean);
        blocks.push_back(
            Block {x / width, y / height, low + mean, std::sqrt(variance), edge, Terms(x / width, y / height)});
        return true;
    };
    // Each block's level where it is paper, and its place among the blocks.
    std::vector<double> levels(samples.size(), -1.0);
    std::vector<std::size_t> placed(samples.size(), 0);
    for (std::int32_t by = 0; by < rows; ++by)
        for (std::int32_t bx = 0; bx < columns; ++bx) {
            std::size_t const b = std::size_t(by) * std::size_t(columns) + std::size_t(bx);
            double const x = (std::min(width, (bx + 1) * block) + bx * block - 1) / 2.0;
            double const y = (std::min(height, (by + 1) * block) + by * block - 1) / 2.0;
            bool const edge = x < frame || y < frame || x > width - 1 - frame || y > height - 1 - frame;
            if (judge(counts.data() + b * kBins, samples[b], x, y, edge)) {
                levels[b] = blocks.back().level;
                placed[b] = blocks.size() - 1;
            }
        }
    // Prints pushed together into a corner of the glass cover the blocks along
    // its two edges, and where their pictures or margins come near the paper's
    // tone (a pale sky, a white border) those blocks pass for paper: a whole
    // edge of them, which the robust fit cannot outvote, lifts the surface there
    // by tens of levels. Yet such prints still lie a little off the glass's
    // edge, and the scan's outermost rows and columns show the paper beyond
    // them. So the border is read besides in strips a few samples deep, each as
    // long as the block it lies in, that count among the edges' blocks where
    // they say what the block does not: the block is no paper, or its level
    // does not agree with the strip's.
    // Where the block and its strip agree the strip adds nothing but a second
    // vote for the same level, which where a print's pale margin runs off the
    // scan (the block and the strip both see the margin) would outweigh the
    // paper beside it.
    // Whether a block left the edges' blocks.
    bool apart = false;
    // The print's block b on the scan's border leaves the edges' blocks, and
    // so do those in line with it farther in (a step `inward` at a time),
    // as far as the band about the edges reaches (the border's own blocks
    // may be short ones), at its level.
    auto leave = [&](std::size_t b, std::ptrdiff_t inward) {
        double const print = levels[b];
        std::ptrdiff_t k = std::ptrdiff_t(b);
        std::int32_t const most = inward == 1 || inward == -1 ? columns : rows;
        for (std::int32_t i = 0; i < most; ++i, k += inward) {
            if (levels[std::size_t(k)] < 0.0 || std::fabs(levels[std::size_t(k)] - print) > kAgree
                || (i > 0 && !blocks[placed[std::size_t(k)]].edge))
                break;
            blocks[placed[std::size_t(k)]].edge = false;
            apart = true;
        }
    };
    if (width > 2 * depth && height > 2 * depth) {
        std::array<std::uint16_t, kBins> strip {};
        // The strip [x0, x1) x [y0, y1) in block b: every row across, every
        // third sample along a row; every column down, every third row.
        // `inward` steps from block to block away from the strip's edge.
        // Where the strip is paper and its block is too at another level,
        // a print lies between the paper the strip shows and the page's
        // middle: the block, and the edges' blocks in line with it farther
        // in at its level, leave the edges' blocks (they still count among
        // all). Kept, white prints along two edges of the page, the edges'
        // blocks two deep there to the strips' one, outvote the paper beyond
        // them and the surface leans onto the prints.
        auto read = [&](std::size_t b, std::int32_t x0, std::int32_t x1, std::int32_t y0, std::int32_t y1,
                        bool across, std::ptrdiff_t inward) {
            strip.fill(0);
            std::int32_t n = 0;
            for (std::int32_t y = y0; y < y1; y += across ? 1 : kStep) {
                std::uint8_t const* const row = grey + std::ptrdiff_t(y) * width;
                for (std::int32_t x = x0; x < x1; x += across ? kStep : 1) {
                    ++n;
                    unsigned const bin = unsigned(row[x] - low);
                    if (bin < unsigned(kBins))
                        ++strip[bin];
                }
            }
            if (!judge(strip.data(), n, (x0 + x1 - 1) / 2.0, (y0 + y1 - 1) / 2.0, true) || levels[b] < 0.0)
                return;
            if (std::fabs(blocks.back().level - levels[b]) <= kAgree) {
                blocks.pop_back();
                return;
            }
            leave(b, inward);
        };
        std::size_t const lastRow = std::size_t(rows - 1) * std::size_t(columns);
        for (std::int32_t bx = 0; bx < columns; ++bx) {
            std::int32_t const x0 = bx * block, x1 = std::min(width, x0 + block);
            read(std::size_t(bx), x0, x1, 0, depth, true, columns);
            read(lastRow + std::size_t(bx), x0, x1, height - depth, height, true, -std::ptrdiff_t(columns));
        }
        for (std::int32_t by = 0; by < rows; ++by) {
            std::int32_t const y0 = by * block, y1 = std::min(height, y0 + block);
            std::size_t const first = std::size_t(by) * std::size_t(columns);
            read(first, 0, depth, y0, y1, false, 1);
            read(first + std::size_t(columns - 1), width - depth, width, y0, y1, false, -1);
        }
    }
    // A print whose pale margin runs off the scan covers the border there,
    // strip and block alike, and may cover most of an edge, or of two about
    // a corner: its blocks then pass for a stretch of the edges' paper a few
    // levels off the rest, which a surface bent along the edge takes in.
    // But the lid changes slowly round the page's border, while a margin
    // begins and ends with a step. So the border's paper blocks are read
    // round the page in runs between steps: where every run stands above
    // both its neighbours or below both, the lid's runs and the prints'
    // alternate, and the prints' are those of the side with fewer blocks
    // (prints pushed into two corners leave the lid between them a run
    // below both, but the lid round the rest of the page outnumbers them).
    if (rows >= 3 && columns >= 3) {
        // The border's blocks round the page, each with the way in from it
        // (two at a corner).
        struct Place {
            std::size_t b;
            std::ptrdiff_t inward[2];
        };
        std::vector<Place> ring;
        std::ptrdiff_t const down = columns;
        std::size_t const lastRow = std::size_t(rows - 1) * std::size_t(columns);
        std::size_t const lastColumn = std::size_t(columns - 1);
        for (std::int32_t bx = 0; bx < columns; ++bx)
            ring.push_back(Place {std::size_t(bx), {down, bx == 0 ? 1 : bx == columns - 1 ? -1 : 0}});
        for (std::int32_t by = 1; by < rows; ++by)
            ring.push_back(
                Place {std::size_t(by) * std::size_t(columns) + lastColumn, {-1, by == rows - 1 ? -down : 0}});
        for (std::int32_t bx = columns - 2; bx >= 0; --bx)
            ring.push_back(Place {lastRow + std::size_t(bx), {-down, bx == 0 ? 1 : 0}});
        for (std::int32_t by = rows - 2; by >= 1; --by)
            ring.push_back(Place {std::size_t(by) * std::size_t(columns), {1, 0}});
        // Its paper blocks in order: where a print's picture reaches the
        // border, the blocks either side of it meet.
        std::vector<std::size_t> order;
        for (std::size_t i = 0; i < ring.size(); ++i)
            if (levels[ring[i].b] >= 0.0)
                order.push_back(i);
        std::size_t const n = order.size();
        auto at = [&](std::size_t i) { return ring[order[i % n]].b; };
        auto step = [&](std::size_t i, std::size_t j) { return std::fabs(levels[at(j)] - levels[at(i)]) > kAgree; };
        // A block the step between its neighbours is blurred over: it
        // steps off neither, they step off each other. It belongs to no run.
        auto blurred = [&](std::size_t i) {
            return step(i + n - 1, i + 1) && !step(i + n - 1, i) && !step(i, i + 1);
        };
        // Whether one run ends and the next begins between i and i + 1.
        auto boundary = [&](std::size_t i) { return step(i, i + 1) || blurred(i) || blurred(i + 1); };
        std::size_t start = n;
        for (std::size_t i = 0; i < n && start == n; ++i)
            if (boundary(i))
                start = i + 1;
        struct Run {
            std::size_t first, last; // from `start` on, last inclusive
            // How far its first block stands off the block before the step
            // into it, and its last off the block past the step out of it.
            double up, down;
        };
        std::vector<Run> runs;
        for (std::size_t i = start; i < start + n; ++i) {
            std::size_t j = i;
            while (j + 1 < start + n && !boundary(j))
                ++j;
            if (i == j && blurred(i))
                continue;
            // Across a blurred step, the block beyond the blurred one.
            std::size_t const from = blurred(i + n - 1) ? i + n - 2 : i + n - 1;
            std::size_t const to = blurred(j + 1) ? j + 2 : j + 1;
            runs.push_back(Run {i, j, levels[at(i)] - levels[at(from)], levels[at(j)] - levels[at(to)]});
            i = j;
        }
        // Every run above both its neighbours or below both: the lid's
        // runs and the prints' alternate round the page, and the prints'
        // are the fewer blocks.
        std::size_t above = 0;
        std::size_t below = 0;
        bool alternate = runs.size() >= 2;
        for (Run const& run : runs) {
            alternate = alternate && (run.up > 0.0) == (run.down > 0.0);
            (run.up > 0.0 ? above : below) += run.last - run.first + 1;
        }
        if (alternate && above != below) {
            bool const printsAbove = above < below;
            for (Run const& run : runs) {
                if ((run.up > 0.0) != printsAbove)
                    continue;
                for (std::size_t k = run.first; k <= run.last; ++k)
                    for (std::ptrdiff_t const inward : ring[order[k % n]].inward)
                        if (inward != 0)
                            leave(at(k), inward);
            }
        }
    }
    // Where blocks left the edges' blocks, the commonest grey of the band
    // about the page's edges may be theirs (pale prints along most of two
    // edges): the paper's grey about the edges is then the commonest among
    // the edges' blocks left, over three levels as the band's is.
    if (apart) {
        std::array<int, 256> tally {};
        for (Block const& b : blocks)
            if (b.edge)
                ++tally[std::size_t(std::clamp(int(std::lround(b.level)), 0, 255))];
        int best = 0;
        for (int g = 1; g < 255; ++g)
            if (int const around = tally[std::size_t(g - 1)] + tally[std::size_t(g)] + tally[std::size_t(g + 1)];
                around > best) {
                best = around;
                paper.mMode = g;
            }
        paper.mCoefficients[0] = paper.mMode;
    }
    if (blocks.size() < 12)
        return paper;

    // A robust spread of residuals: 1.4826 times their median size, which
    // is the standard deviation for normal ones; a print of a tone near the
    // paper's does not widen it.
    auto robust = [](std::vector<double>& sizes) {
        if (sizes.empty())
            return 0.0;
        std::nth_element(sizes.begin(), sizes.begin() + std::ptrdiff_t(sizes.size() / 2), sizes.end());
        return 1.4826 * sizes[sizes.size() / 2];
    };
    // The surface c through the blocks `taken`, each weighed by its
    // weight (0 leaves it out); false, c unchanged, when fewer than 12 count
    // or the system is singular.
    double c[6] = {double(paper.mMode), 0, 0, 0, 0, 0};
    std::vector<double> weights(blocks.size(), 1.0);
    auto fit = [&](std::vector<std::size_t> const& taken) {
        std::array<std::array<double, 7>, 6> a {};
        int used = 0;
        for (std::size_t const i : taken) {
            double const w = weights[i];
            if (!(w > 0.0))
                continue;
            ++used;
            std::array<double, 6> const& t = blocks[i].terms;
            for (std::size_t r = 0; r < 6; ++r) {
                double const wt = w * t[r];
                for (std::size_t k = r; k < 6; ++k)
                    a[r][k] += wt * t[k];
                a[r][6] += wt * blocks[i].level;
            }
        }
        for (std::size_t r = 0; r < 6; ++r)
            for (std::size_t k = 0; k < r; ++k)
                a[r][k] = a[k][r];
        double next[6];
        if (used < 12 || !Solve(a, next))
            return false;
        std::copy(next, next + 6, c);
        return true;
    };
    // The blocks' distances from the surface c.
    std::vector<double> distances(blocks.size(), 0.0);
    std::vector<double> residuals;
    auto measure = [&](std::vector<std::size_t> const& taken) {
        residuals.clear();
        for (std::size_t const i : taken) {
            distances[i] = std::fabs(blocks[i].level - Surface(c, blocks[i]));
            residuals.push_back(distances[i]);
        }
    };
    // A round of Tukey's biweight over the blocks `taken` about the surface,
    // against the spread of their distances from it.
    auto biweight = [&](std::vector<std::size_t> const& taken) {
        measure(taken);
        double const scale = 4.685 * std::max(0.25, robust(residuals));
        for (std::size_t const i : taken) {
            double const u = distances[i] / scale;
            weights[i] = u < 1.0 ? (1.0 - u * u) * (1.0 - u * u) : 0.0;
        }
        fit(taken);
    };

    // The surface through the paper blocks. The first fit takes the blocks
    // about the page's edges only, near the paper's level there: the
    // surface's six terms show along the four edges (the fall-off bends
    // them), and no print in the middle of the page, however near the
    // paper's tone, can pull it. But a print may lie along an edge, and
    // where its picture or its own margin comes within a few levels of the
    // paper, its blocks pass for paper there: a stretch of the edge a few
    // levels off, which would tilt and bend the whole surface. So that fit
    // is a robust one, refitted again and again: each block weighed first by
    // the inverse of its distance from the last surface (which tends to the
    // least sum of distances, held by the paper that makes most of the
    // edges), then by Tukey's biweight of that distance against the spread
    // of all of them, so that such a stretch ends up counting for nothing.
    // An uneven lid's paper falls across the page, along its edges too,
    // by more than any one level's few: there the blocks taken first are
    // those near the plane that holds most of the edges' blocks, when the
    // edges' blocks stray from it by less than half what they stray from the
    // one level (a print's margin along an edge tilts the plane too, but
    // then the paper about the rest of the edges strays from it).
    std::vector<std::size_t> about;
    for (std::size_t i = 0; i < blocks.size(); ++i)
        if (blocks[i].edge)
            about.push_back(i);
    std::array<double, 3> const plane = RobustPlane(blocks, about, paper.mMode);
    auto planeLevel = [&](Block const& b) { return plane[0] + plane[1] * b.x + plane[2] * b.y; };
    std::vector<double> fromPlane, fromMode;
    for (std::size_t const i : about) {
        fromPlane.push_back(std::fabs(blocks[i].level - planeLevel(blocks[i])));
        fromMode.push_back(std::fabs(blocks[i].level - paper.mMode));
    }
    bool const uneven
        = std::fabs(plane[1]) + std::fabs(plane[2]) > kUneven && 2.0 * robust(fromPlane) < robust(fromMode);
    std::vector<std::size_t> edges;
    std::vector<std::size_t> all;
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        all.push_back(i);
        double const level = uneven ? planeLevel(blocks[i]) : paper.mMode;
        if (blocks[i].edge && std::fabs(blocks[i].level - level) <= kNearMode)
            edges.push_back(i);
    }
    // Each round until the surface settles: the round changes it by less
    // than a hundredth of a level at the page's corners and middle.
    auto settle = [&](int most, auto const& round) {
        for (int n = 0; n < most; ++n) {
            double const before[6] = {c[0], c[1], c[2], c[3], c[4], c[5]};
            round();
            double moved = 0.0;
            for (double const x : {0.0, 0.5, 1.0})
                for (double const y : {0.0, 0.5, 1.0}) {
                    std::array<double, 6> const t = Terms(x, y);
                    double change = 0.0;
                    for (std::size_t k = 0; k < 6; ++k)
                        change += (c[k] - before[k]) * t[k];
                    moved = std::max(moved, std::fabs(change));
                }
            if (moved < 0.01)
                return;
        }
    };
    double limit = kNearMode;
    // The blocks that tell how far the paper strays from the surface: every
    // block near it, or, where the fit through the edges' paper held some,
    // those (below).
    std::vector<char> paperBlocks(blocks.size(), 1);
    if (fit(edges)) {
        settle(kNearestRounds, [&] {
            measure(edges);
            for (std::size_t const i : edges)
                weights[i] = 1.0 / std::max(distances[i], 0.1);
            fit(edges);
        });
        settle(kBiweightRounds, [&] { biweight(edges); });
        // Then every block, weighed alike: the middle of the page has its
        // say, and a print there whose tone nears the paper's, like one
        // along an edge, ends up counting for nothing. But where prints
        // cover most of the page, packed a few samples apart, pale ones
        // (faded, washed out, white-bordered) may outnumber the paper's
        // blocks between them and pull the surface off the paper by tens
        // of levels: the paper about the edges, which the surface held,
        // then strays from it by more than a level beyond its own spread,
        // and the surface stays the one through the edges' paper. So it
        // does where a pale print over a corner of the page, near the
        // paper's tone where an uneven lid is lighter, outnumbers the
        // paper's blocks about that corner and lifts the surface there
        // alone: the edges' paper about the corner strays from it. That is
        // read under an uneven lid only, whose edges' blocks were taken near
        // a plane leaning across the page. Under an even one they are taken
        // near one level, and a print's white margin running off the scan
        // about a corner, a few levels off the lid, passes for the edges'
        // paper there: the fit through the edges bends onto the margin, while
        // the fit to all, the lid beside the margin having its say, keeps to
        // the lid, and the margin's stretch strays from it.
        std::vector<std::size_t> held;
        for (std::size_t const i : edges)
            if (weights[i] > 0.0)
                held.push_back(i);
        measure(held);
        double const heldSpread = robust(residuals);
        double const byEdges[6] = {c[0], c[1], c[2], c[3], c[4], c[5]};
        settle(kBiweightRounds, [&] { biweight(all); });
        measure(held);
        if (robust(residuals) > heldSpread + kPulledOff || (uneven && StretchPulledOff(blocks, held, c, heldSpread)))
            std::copy(byEdges, byEdges + 6, c);
        measure(all);
        limit = std::max(1.5, 3.0 * robust(residuals)) + 1.0;
        // Those pale prints, where they outnumber the paper's blocks, lie
        // off the surface by their few levels and would pass for its error,
        // and the spread for that much more noise: how far the paper strays
        // is read on the edges' paper the surface was held to.
        if (held.size() >= 12) {
            std::fill(paperBlocks.begin(), paperBlocks.end(), 0);
            for (std::size_t const i : held)
                paperBlocks[i] = 1;
        }
    }
    std::vector<double> noise;
    // The fit is in coordinates scaled by the page's size.
    double const sx = 1.0 / width;
    double const sy = 1.0 / height;
    paper.mCoefficients[0] = c[0];
    paper.mCoefficients[1] = c[1] * sx;
    paper.mCoefficients[2] = c[2] * sy;
    paper.mCoefficients[3] = c[3] * sx * sx;
    paper.mCoefficients[4] = c[4] * sy * sy;
    paper.mCoefficients[5] = c[5] * sx * sy;
    // The spread: the blocks' own noise (their median: a pale print's flat
    // blocks are as noisy as the paper's) and how far the paper's levels lie
    // from the surface.
    residuals.clear();
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        Block const& b = blocks[i];
        double const residual = b.level - paper.At(b.x * width, b.y * height);
        if (std::fabs(residual) > limit)
            continue;
        if (paperBlocks[i])
            residuals.push_back(std::fabs(residual));
        noise.push_back(b.deviation);
    }
    if (!noise.empty()) {
        std::nth_element(noise.begin(), noise.begin() + std::ptrdiff_t(noise.size() / 2), noise.end());
        double const within = noise[noise.size() / 2];
        double const between = robust(residuals);
        paper.mSpread = std::sqrt(within * within + between * between);
    }
    return paper;
}

double PaperLevel::At(double x, double y) const
{
    double first, slope, curve;
    Row(y, first, slope, curve);
    return first + (slope + curve * x) * x;
}

void PaperLevel::Row(double y, double& first, double& slope, double& curve) const
{
    double const* const c = mCoefficients;
    first = c[0] + (c[2] + c[4] * y) * y;
    slope = c[1] + c[5] * y;
    curve = c[3];
}

} // namespace cropscan
