#include "DirtPages.h"

#include "Corpus.h"
#include "CorpusRandom.h"
#include "RectangleOverlap.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace cropcorpus {

namespace {

using CropPhotos::FPoint;
using CropPhotos::RotatedFRectangle;

constexpr double kPi = 3.14159265358979323846;
// A sample at 150 dpi, in inches.
constexpr double kSample = 1.0 / 150.0;

char const* const kPhotos[]
    = {"astronaut", "brick", "camera", "chelsea", "coffee", "coins", "grass", "gravel", "hubble_deep_field", "rocket"};

RotatedFRectangle Footprint(LaidPrint const& print)
{
    return TurnedRectangle(print.centreX, print.centreY, print.width, print.height, print.degrees);
}

LaidPrint Laid(char const* photo, double width, double height, double degrees)
{
    LaidPrint print;
    print.photo = photo;
    print.width = width;
    print.height = height;
    print.degrees = degrees;
    return print;
}

ScanPage Blank(std::string name, char const* kind, bool a4, unsigned seed)
{
    ScanPage page;
    page.name = std::move(name);
    page.kind = kind;
    page.width = a4 ? kA4Width : kLetterWidth;
    page.height = a4 ? kA4Height : kLetterHeight;
    page.seed = seed;
    return page;
}

// Where the ray from p along d first meets the rectangle's outline, as a
// distance along d; none when it misses.
std::optional<double> RayToRectangle(FPoint p, FPoint d, RotatedFRectangle const& r)
{
    FPoint const q[4] = {r.p0, r.p1, r.p2, r.p3};
    std::optional<double> nearest;
    for (int k = 0; k < 4; ++k) {
        FPoint const a = q[k], b = q[(k + 1) % 4];
        FPoint const e {b.x - a.x, b.y - a.y};
        double const denominator = d.x * e.y - d.y * e.x;
        if (std::fabs(denominator) < 1e-12)
            continue;
        // p + t d = a + s e.
        double const t = ((a.x - p.x) * e.y - (a.y - p.y) * e.x) / denominator;
        double const s = ((a.x - p.x) * d.y - (a.y - p.y) * d.x) / denominator;
        if (t > 0.0 && s >= 0.0 && s <= 1.0 && (!nearest || t < *nearest))
            nearest = t;
    }
    return nearest;
}

// The lowest gap from the print to any of the others.
double NearestGap(LaidPrint const& print, std::vector<LaidPrint const*> const& others)
{
    double gap = 1e300;
    for (LaidPrint const* other : others)
        gap = std::min(gap, Gap(Footprint(print), Footprint(*other)));
    return gap;
}

// Moves the print along `axis` out from the others' centres until it keeps
// `gap` from the nearest of them.
void PlaceAway(LaidPrint& print, std::vector<LaidPrint const*> const& others, double gap, double LaidPrint::*axis)
{
    double near = -1e300;
    for (LaidPrint const* other : others)
        near = std::max(near, other->*axis);
    double far = near + 2.0 * (print.width + print.height + 20.0);
    for (int step = 0; step < 40; ++step) {
        print.*axis = (near + far) / 2;
        (NearestGap(print, others) < gap ? near : far) = print.*axis;
    }
    print.*axis = far;
}

// The upright box about the print: left, top, right, bottom.
void Box(LaidPrint const& print, double box[4])
{
    RotatedFRectangle const r = Footprint(print);
    box[0] = box[1] = 1e300;
    box[2] = box[3] = -1e300;
    for (FPoint const& p : {r.p0, r.p1, r.p2, r.p3}) {
        box[0] = std::min(box[0], p.x);
        box[1] = std::min(box[1], p.y);
        box[2] = std::max(box[2], p.x);
        box[3] = std::max(box[3], p.y);
    }
}

// Lays rows of prints top down on the page from (left, top): each print
// `across[row][i - 1]` right of the one before it in its row where they
// come closest, each row `down[row - 1]` below the prints of the rows above
// that it lies under, or below the row above where it lies under none.
// False, the page unchanged, when they do not fit on the glass.
bool PackRows(ScanPage& page, std::vector<std::vector<LaidPrint>> rows,
    std::vector<std::vector<double>> const& across, std::vector<double> const& down, double left, double top)
{
    // The top of each row: below the lowest corner of the row above.
    auto rowTop = [&](std::size_t r) {
        if (r == 0)
            return top;
        double lowest = -1e300;
        for (LaidPrint const& other : rows[r - 1]) {
            double box[4];
            Box(other, box);
            lowest = std::max(lowest, box[3]);
        }
        return lowest + down[r - 1];
    };
    // Each row's prints start with their tops on the row's top; then moves
    // across and down in turn until the gaps settle (a move one way changes
    // the gap the other way a little).
    for (int round = 0; round < 6; ++round)
        for (std::size_t r = 0; r < rows.size(); ++r)
            for (std::size_t i = 0; i < rows[r].size(); ++i) {
                LaidPrint& print = rows[r][i];
                double box[4];
                if (round == 0) {
                    Box(print, box);
                    print.centreY += rowTop(r) - box[1];
                }
                if (i == 0) {
                    Box(print, box);
                    print.centreX += left - box[0];
                } else {
                    // Across from the one before at its height: the gap
                    // between them is where they face each other.
                    double const y = print.centreY;
                    LaidPrint const& before = rows[r][i - 1];
                    double beforeBox[4];
                    Box(before, beforeBox);
                    Box(print, box);
                    print.centreY += beforeBox[1] - box[1];
                    PlaceAway(print, {&before}, across[r][i - 1], &LaidPrint::centreX);
                    print.centreY = y;
                }
                Box(print, box);
                std::vector<LaidPrint const*> above;
                for (std::size_t q = 0; q < r; ++q)
                    for (LaidPrint const& other : rows[q]) {
                        double otherBox[4];
                        Box(other, otherBox);
                        if (otherBox[0] < box[2] && otherBox[2] > box[0])
                            above.push_back(&other);
                    }
                if (above.empty())
                    print.centreY += rowTop(r) - box[1];
                else
                    PlaceAway(print, above, down[r - 1], &LaidPrint::centreY);
            }
    // On the glass, and no two closer than the least gap asked for.
    double least = 1e300;
    for (std::vector<double> const& gaps : across)
        for (double gap : gaps)
            least = std::min(least, gap);
    for (double gap : down)
        least = std::min(least, gap);
    std::vector<LaidPrint> laid;
    for (std::vector<LaidPrint> const& row : rows)
        for (LaidPrint const& print : row) {
            double box[4];
            Box(print, box);
            if (box[0] < 0.05 || box[1] < 0.05 || box[2] > page.width - 0.05 || box[3] > page.height - 0.05)
                return false;
            if (NearestGap(print, [&] {
                    std::vector<LaidPrint const*> others;
                    for (LaidPrint const& other : laid)
                        others.push_back(&other);
                    return others;
                }()) < least - 1e-9)
                return false;
            laid.push_back(print);
        }
    page.prints.insert(page.prints.end(), laid.begin(), laid.end());
    return true;
}

// Specks of dust anywhere on the glass, over prints and paper.
void Dust(ScanPage& page, int count, CorpusRandom& random)
{
    for (int i = 0; i < count; ++i) {
        Speck speck;
        speck.x = random.Between(0.1, page.width - 0.1);
        speck.y = random.Between(0.1, page.height - 0.1);
        speck.radius = random.Between(0.002, 0.009);
        speck.tone = std::uint8_t(40 + random.Below(100));
        page.dirt.specks.push_back(speck);
    }
}

// A fingerprint over the print's side `side` (0 top, 1 right, 2 bottom,
// 3 left before the turn), `along` of the way along it.
Smudge SmudgeOver(LaidPrint const& print, int side, double along, double radiusX, double radiusY, int darkness)
{
    double const theta = print.degrees * kPi / 180;
    double u = 0.0, v = 0.0;
    switch (side) {
    case 0:
        u = (along - 0.5) * print.width, v = -print.height / 2;
        break;
    case 1:
        u = print.width / 2, v = (along - 0.5) * print.height;
        break;
    case 2:
        u = (0.5 - along) * print.width, v = print.height / 2;
        break;
    default:
        u = -print.width / 2, v = (0.5 - along) * print.height;
        break;
    }
    Smudge smudge;
    smudge.centreX = print.centreX + u * std::cos(theta) - v * std::sin(theta);
    smudge.centreY = print.centreY + u * std::sin(theta) + v * std::cos(theta);
    smudge.radiusX = radiusX;
    smudge.radiusY = radiusY;
    smudge.degrees = print.degrees + 20.0 * side + 15.0;
    smudge.darkness = darkness;
    return smudge;
}

// A point on the print, (u, v) in fractions of its width and height from
// its middle.
FPoint OnPrint(LaidPrint const& print, double u, double v)
{
    double const theta = print.degrees * kPi / 180;
    double const x = u * print.width, y = v * print.height;
    return FPoint {print.centreX + x * std::cos(theta) - y * std::sin(theta),
        print.centreY + x * std::sin(theta) + y * std::cos(theta)};
}

} // namespace

Hair HairAt(double x, double y, double degrees, double length, double width, std::uint8_t tone, double bend, double twist)
{
    double const c = std::cos(degrees * kPi / 180), s = std::sin(degrees * kPi / 180);
    // Along the hair from its middle, and across it.
    auto at = [&](double along, double aside) {
        return FPoint {x + (along * c - aside * s) * length, y + (along * s + aside * c) * length};
    };
    Hair hair;
    FPoint const from = at(-0.5, 0.0), to = at(0.5, 0.0);
    // A cubic curve passes a third of the way along two thirds as far off
    // its chord as its inner points lie.
    FPoint const first = at(-1.0 / 6, 1.5 * bend), second = at(1.0 / 6, 1.5 * twist);
    hair.fromX = from.x;
    hair.fromY = from.y;
    hair.bendX[0] = first.x;
    hair.bendY[0] = first.y;
    hair.bendX[1] = second.x;
    hair.bendY[1] = second.y;
    hair.toX = to.x;
    hair.toY = to.y;
    hair.width = width;
    hair.tone = tone;
    return hair;
}

Hair HairAcross(LaidPrint const& from, LaidPrint const& to, double along, double slant, double length, double width,
    std::uint8_t tone, double bend, double twist)
{
    // The side of `from` that faces `to` most, and its outward normal.
    double const theta = from.degrees * kPi / 180;
    FPoint const axes[2] = {{std::cos(theta), std::sin(theta)}, {-std::sin(theta), std::cos(theta)}};
    FPoint const towards {to.centreX - from.centreX, to.centreY - from.centreY};
    double const alongX = towards.x * axes[0].x + towards.y * axes[0].y;
    double const alongY = towards.x * axes[1].x + towards.y * axes[1].y;
    bool const sideways = std::fabs(alongX) / from.width >= std::fabs(alongY) / from.height;
    double const sign = (sideways ? alongX : alongY) >= 0.0 ? 1.0 : -1.0;
    FPoint const normal = sideways ? FPoint {sign * axes[0].x, sign * axes[0].y} : FPoint {sign * axes[1].x, sign * axes[1].y};
    FPoint const start = sideways ? OnPrint(from, sign * 0.5, along - 0.5) : OnPrint(from, along - 0.5, sign * 0.5);
    double const gap = RayToRectangle(start, normal, Footprint(to)).value_or(0.0);
    double const degrees = std::atan2(normal.y, normal.x) * 180 / kPi + slant;
    return HairAt(start.x + normal.x * gap / 2, start.y + normal.y * gap / 2, degrees, length, width, tone, bend,
        twist);
}

std::vector<ScanPage> DirtPages()
{
    std::vector<ScanPage> pages;

    // A shoebox emptied onto the glass: eight prints packed 5 to 40
    // samples apart, hairs over prints and paper and specks everywhere;
    // the last hair, thin and faint, runs from one print across a gap of 38
    // samples onto the next.
    ScanPage page = Blank("hair-shoebox", "hairs", false, 301);
    page.paper = 241;
    bool const packed = PackRows(page,
        {{Laid("chelsea", 2.5, 3.5, 0.4), Laid("rocket", 2.5, 3.5, -0.6), Laid("coins", 2.5, 3.5, 0.0)},
            {Laid("gravel", 2.5, 2.5, 0.0), Laid("astronaut", 2.5, 2.5, 0.0), Laid("brick", 2.5, 2.5, -1.2)},
            {Laid("coffee", 5.0, 3.5, 0.3), Laid("camera", 2.5, 3.5, 1.0)}},
        {{12 * kSample, 38 * kSample}, {5 * kSample, 22 * kSample}, {30 * kSample}}, {8 * kSample, 40 * kSample}, 0.2,
        0.25);
    if (packed) {
        std::vector<LaidPrint> const& p = page.prints;
        FPoint const a = OnPrint(p[3], 0.1, -0.1), b = OnPrint(p[7], 0.45, 0.2), c = OnPrint(p[6], -0.2, 0.1);
        page.dirt.hairs = {HairAt(a.x, a.y, 30.0, 1.3, 2 * kSample, 90, 0.12, 0.05),
            HairAt(7.2, 10.6, -10.0, 1.1, 1.5 * kSample, 70, -0.1, 0.1),
            HairAt(b.x, b.y, 80.0, 1.2, 2 * kSample, 100, 0.08, -0.08),
            HairAt(c.x, c.y, -20.0, 1.5, 1 * kSample, 60, 0.0, 0.0),
            HairAcross(p[1], p[2], 0.6, 25.0, 240 * kSample, 1.5 * kSample, 60, 0.1, 0.06)};
    }
    CorpusRandom random(page.seed);
    Dust(page, 16, random);
    pages.push_back(page);

    // Two wallet prints 36 samples apart, a hair across the gap.
    page = Blank("hair-wallets", "hairs", true, 302);
    page.prints = {Laid("coffee", 3.5, 2.5, 0.0), Laid("grass", 3.5, 2.5, 0.0)};
    page.prints[0].centreX = 2.1, page.prints[0].centreY = 3.0;
    page.prints[1].centreX = 2.1 + 3.5 + 36 * kSample, page.prints[1].centreY = 3.0;
    page.dirt.hairs = {HairAcross(page.prints[0], page.prints[1], 0.4, -15.0, 180 * kSample, 2 * kSample, 80, 0.15,
        0.1)};
    pages.push_back(page);

    // Two small prints farther apart, joined by a long hair; another hair
    // over one of them and out onto the paper.
    page = Blank("hair-joins-small", "hairs", false, 303);
    page.prints = {Laid("camera", 2.5, 3.0, 2.0), Laid("hubble_deep_field", 2.5, 3.0, -1.5)};
    page.prints[0].centreX = 2.2, page.prints[0].centreY = 5.0;
    page.prints[1].centreX = 5.6, page.prints[1].centreY = 5.3;
    page.dirt.hairs = {HairAcross(page.prints[0], page.prints[1], 0.5, 10.0, 290 * kSample, 3 * kSample, 110, -0.2,
                           0.15),
        HairAt(5.6, 6.6, 100.0, 1.6, 2 * kSample, 90, 0.1, 0.2)};
    pages.push_back(page);

    // A pair 19 samples apart, one turned 1.1 degrees, bridged by a hair.
    page = Blank("hair-near-pair", "hairs", true, 304);
    page.prints = {Laid("astronaut", 3.5, 5.0, 1.1), Laid("gravel", 3.5, 5.0, 0.0)};
    page.prints[0].centreX = 2.2, page.prints[0].centreY = 4.0;
    page.prints[1].centreY = 4.0;
    PlaceAway(page.prints[1], {&page.prints[0]}, 19 * kSample, &LaidPrint::centreX);
    page.dirt.hairs = {HairAcross(page.prints[0], page.prints[1], 0.7, 35.0, 150 * kSample, 1.5 * kSample, 70, 0.1,
        -0.1)};
    pages.push_back(page);

    // Straight scratches across a large print, a hair along a print's side
    // a few samples off it, one over a corner, specks on prints and paper.
    page = Blank("scratches", "hairs", true, 305);
    page.prints = {Laid("brick", 6.0, 4.0, -2.0), Laid("chelsea", 4.0, 3.5, 3.0)};
    page.prints[0].centreX = 4.1, page.prints[0].centreY = 3.2;
    page.prints[1].centreX = 3.6, page.prints[1].centreY = 8.6;
    {
        std::vector<LaidPrint> const& p = page.prints;
        FPoint const a = OnPrint(p[0], -0.1, 0.0), b = OnPrint(p[0], 0.3, -0.2), c = OnPrint(p[1], 0.5, -0.5);
        // Along the bottom of the first, 4 samples below it, and along the
        // right of the second, 10 samples off it.
        FPoint const d = OnPrint(p[0], 0.1, 0.5), e = OnPrint(p[1], 0.5, 0.05);
        page.dirt.hairs = {HairAt(a.x, a.y, 70.0, 300 * kSample, 1 * kSample, 50, 0.0, 0.0),
            HairAt(b.x, b.y, -35.0, 200 * kSample, 2 * kSample, 100, 0.0, 0.0),
            HairAt(c.x, c.y, 45.0, 120 * kSample, 2 * kSample, 90, 0.05, 0.05),
            HairAt(d.x + 4 * kSample * std::sin(2.0 * kPi / 180), d.y + 4 * kSample * std::cos(2.0 * kPi / 180), -2.0,
                260 * kSample, 2 * kSample, 80, 0.01, 0.01),
            HairAt(e.x + 10 * kSample * std::cos(3.0 * kPi / 180), e.y + 10 * kSample * std::sin(3.0 * kPi / 180),
                93.0, 280 * kSample, 1.5 * kSample, 60, -0.01, 0.0),
            HairAt(6.8, 9.8, 120.0, 60 * kSample, 3 * kSample, 110, 0.0, 0.0)};
    }
    random = CorpusRandom(page.seed);
    Dust(page, 24, random);
    pages.push_back(page);

    // Fingerprints over a print's side and over another's corner.
    page = Blank("fingerprints", "fingerprint", false, 306);
    page.prints = {Laid("rocket", 4.0, 6.0, 1.5), Laid("coins", 3.5, 2.5, -4.0)};
    page.prints[0].centreX = 2.8, page.prints[0].centreY = 4.0;
    page.prints[1].centreX = 5.8, page.prints[1].centreY = 8.9;
    page.dirt.smudges = {SmudgeOver(page.prints[0], 1, 0.4, 0.35, 0.5, 28),
        SmudgeOver(page.prints[1], 0, 0.0, 0.3, 0.4, 20)};
    pages.push_back(page);
    return pages;
}

ScanPage DirtPage(unsigned seed)
{
    // Its own stream of numbers, apart from the other pages'.
    CorpusRandom random(seed * 104729u + 71u);
    bool const a4 = random.Below(2) == 0;
    ScanPage page = Blank("dirt-" + std::to_string(seed), "hairs", a4, seed);
    page.paper = std::uint8_t(236 + random.Below(10));
    page.falloff = random.Between(0.01, 0.05);
    page.specks = random.Below(6);
    static double const kSizes[][2] = {{2.5, 3.5}, {3.5, 2.5}, {2.5, 2.5}, {3.5, 5.0}, {5.0, 3.5}, {4.0, 6.0}, {6.0, 4.0}};
    auto turn = [&] { return random.Below(4) == 0 ? 0.0 : random.Between(-2.5, 2.5); };
    auto photo = [&] { return kPhotos[random.Below(10)]; };
    bool const packed = random.Below(3) != 0;
    for (int tries = 0; tries < 40 && page.prints.size() < 2; ++tries) {
        page.prints.clear();
        if (packed) {
            // Packed in rows, as many as fit, up to eight prints.
            std::vector<std::vector<LaidPrint>> rows;
            std::vector<std::vector<double>> across;
            std::vector<double> down;
            int const wanted = 2 + random.Below(7);
            int count = 0;
            double height = 0.25;
            while (count < wanted) {
                std::vector<LaidPrint> row;
                std::vector<double> gaps;
                double width = 0.2, tallest = 0.0;
                while (count + int(row.size()) < wanted) {
                    auto const& size = kSizes[random.Below(int(std::size(kSizes)))];
                    double const gap = random.Between(5.0, 40.0) * kSample;
                    if (width + size[0] + gap > page.width - 0.2)
                        break;
                    if (!row.empty())
                        gaps.push_back(gap);
                    char const* const name = photo();
                    row.push_back(Laid(name, size[0], size[1], turn()));
                    width += size[0] + gap;
                    tallest = std::max(tallest, size[1]);
                }
                if (row.empty() || height + tallest > page.height - 0.2)
                    break;
                height += tallest + 0.3;
                if (!rows.empty())
                    down.push_back(random.Between(5.0, 40.0) * kSample);
                count += int(row.size());
                rows.push_back(row);
                across.push_back(gaps);
            }
            if (count >= 2) {
                double const left = random.Between(0.1, 0.4);
                PackRows(page, rows, across, down, left, random.Between(0.1, 0.4));
            }
            continue;
        }
        // Laid anywhere, a third of an inch apart or more.
        int const wanted = 2 + random.Below(3);
        for (int attempt = 0; attempt < 400 && int(page.prints.size()) < wanted; ++attempt) {
            auto const& size = kSizes[random.Below(int(std::size(kSizes)))];
            char const* const name = photo();
            LaidPrint print = Laid(name, size[0], size[1], turn());
            print.centreX = random.Between(0.3 + size[0] / 2, page.width - 0.3 - size[0] / 2);
            print.centreY = random.Between(0.3 + size[1] / 2, page.height - 0.3 - size[1] / 2);
            bool const apart = std::all_of(page.prints.begin(), page.prints.end(), [&](LaidPrint const& other) {
                return Gap(Footprint(print), Footprint(other)) >= 1.0 / 3;
            });
            if (apart)
                page.prints.push_back(print);
        }
    }
    if (page.prints.empty())
        return page;

    // Hairs and scratches: across gaps first, then over prints and on the
    // paper.
    int const hairs = 1 + random.Below(5);
    for (int i = 0; i < hairs; ++i) {
        bool const straight = random.Below(3) == 0;
        double const length = random.Between(50.0, straight ? 200.0 : 300.0) * kSample;
        double const width = random.Between(1.0, 3.0) * kSample;
        auto const tone = std::uint8_t(35 + random.Below(76));
        double const bend = straight ? 0.0 : random.Between(-0.2, 0.2);
        double const twist = straight ? 0.0 : random.Between(-0.2, 0.2);
        int const kind = random.Below(3);
        LaidPrint const& print = page.prints[std::size_t(random.Below(int(page.prints.size())))];
        if (kind == 0 && page.prints.size() >= 2) {
            // Across the gap to the print nearest this one.
            LaidPrint const* nearest = nullptr;
            double closest = 1e300;
            for (LaidPrint const& other : page.prints)
                if (&other != &print) {
                    double const gap = Gap(Footprint(print), Footprint(other));
                    if (gap < closest)
                        closest = gap, nearest = &other;
                }
            if (closest + 0.15 > length)
                continue;
            double const along = random.Between(0.15, 0.85);
            double const degrees = random.Between(-40.0, 40.0);
            Hair const hair = HairAcross(print, *nearest, along, degrees, length, width, tone, bend, twist);
            page.dirt.hairs.push_back(hair);
        } else if (kind == 1) {
            double const across = random.Between(-0.55, 0.55);
            double const down = random.Between(-0.55, 0.55);
            FPoint const at = OnPrint(print, across, down);
            page.dirt.hairs.push_back(
                HairAt(at.x, at.y, random.Between(0.0, 180.0), length, width, tone, bend, twist));
        } else {
            double const x = random.Between(0.2, page.width - 0.2);
            double const y = random.Between(0.2, page.height - 0.2);
            page.dirt.hairs.push_back(HairAt(x, y, random.Between(0.0, 180.0), length, width, tone, bend, twist));
        }
    }
    Dust(page, random.Below(25), random);
    if (random.Below(3) == 0) {
        LaidPrint const& print = page.prints[std::size_t(random.Below(int(page.prints.size())))];
        int const side = random.Below(4);
        double const along = random.Between(0.0, 1.0);
        double const radiusX = random.Between(0.25, 0.4);
        double const radiusY = random.Between(0.3, 0.5);
        int const darkness = 8 + random.Below(23);
        Smudge smudge = SmudgeOver(print, side, along, radiusX, radiusY, darkness);
        smudge.ridges = random.Between(0.018, 0.024);
        page.dirt.smudges.push_back(smudge);
    }
    return page;
}

} // namespace cropcorpus
