#include "Corpus.h"

#include "CorpusRandom.h"
#include "DirtPages.h"
#include "RectangleOverlap.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace cropcorpus {

namespace {

constexpr double kPi = 3.14159265358979323846;

char const* const kPhotos[]
    = {"astronaut", "brick", "camera", "chelsea", "coffee", "coins", "grass", "gravel", "hubble_deep_field", "rocket"};
// The photographs in colour, for colour pages.
char const* const kColourPhotos[] = {"astronaut_colour", "chelsea_colour", "coffee_colour", "rocket_colour"};

LaidPrint Print(char const* photo, double centreX, double centreY, double width, double height, double degrees)
{
    LaidPrint print;
    print.photo = photo;
    print.centreX = centreX;
    print.centreY = centreY;
    print.width = width;
    print.height = height;
    print.degrees = degrees;
    return print;
}

LaidPrint Cropped(LaidPrint print, double left, double top, double right, double bottom)
{
    print.cropLeft = left;
    print.cropTop = top;
    print.cropRight = right;
    print.cropBottom = bottom;
    return print;
}

LaidPrint Faded(LaidPrint print)
{
    print.dark = 205;
    print.light = 252;
    return print;
}

LaidPrint Bordered(LaidPrint print, double margin, std::uint8_t tone)
{
    print.margin = margin;
    print.marginTone = tone;
    return print;
}

LaidPrint Banded(LaidPrint print, double top, double bottom)
{
    print.bandTop = top;
    print.bandBottom = bottom;
    return print;
}

LaidPrint Rounded(LaidPrint print, double radius)
{
    print.cornerRadius = radius;
    return print;
}

LaidPrint Deckled(LaidPrint print, double depth)
{
    print.deckle = depth;
    return print;
}

LaidPrint Lost(LaidPrint print, LaidPrint::Loss loss, int corner, double size)
{
    print.loss = loss;
    print.lostCorner = corner;
    print.lossSize = size;
    return print;
}

LaidPrint Lamp(LaidPrint print, int shadow, double width)
{
    print.lampShadow = shadow;
    print.lampWidth = width;
    return print;
}

ScanPage Page(char const* name, char const* kind, bool a4, unsigned seed)
{
    ScanPage page;
    page.name = name;
    page.kind = kind;
    page.width = a4 ? kA4Width : kLetterWidth;
    page.height = a4 ? kA4Height : kLetterHeight;
    page.seed = seed;
    return page;
}

// Where the print lies, grown by `grow` across (half of it on each side).
CropPhotos::RotatedFRectangle Footprint(LaidPrint const& print, double grow)
{
    return TurnedRectangle(print.centreX, print.centreY, print.width + grow, print.height + grow, print.degrees);
}

// A page named `prefix`-seed, A4 or letter, its paper's white, light and
// dust drawn from `random`.
ScanPage SeededPage(char const* prefix, char const* kind, unsigned seed, CorpusRandom& random)
{
    bool const a4 = random.Below(2) == 0;
    ScanPage page = Page((prefix + ("-" + std::to_string(seed))).c_str(), kind, a4, seed);
    page.paper = std::uint8_t(236 + random.Below(10));
    page.falloff = random.Between(0.01, 0.05);
    page.specks = random.Below(10);
    return page;
}

// A corner of the glass.
enum class Corner { kTopLeft, kTopRight, kBottomRight, kBottomLeft };

// Lays the print on the page when it keeps at least a third of an inch off
// every print laid there.
void LayApart(ScanPage& page, LaidPrint const& print)
{
    for (LaidPrint const& other : page.prints)
        if (OverlapArea(Footprint(print, 0.68), Footprint(other, 0.0)) != 0.0)
            return;
    page.prints.push_back(print);
}

// Half the width and the height of the upright box about the print.
void HalfExtents(LaidPrint const& print, double& halfWidth, double& halfHeight)
{
    double const c = std::fabs(std::cos(print.degrees * kPi / 180)), s = std::fabs(std::sin(print.degrees * kPi / 180));
    halfWidth = (print.width * c + print.height * s) / 2;
    halfHeight = (print.width * s + print.height * c) / 2;
}

// The print pushed into a corner of the glass: its upright box against
// both edges (`over` inches past them, running off), or, `cornered`, its
// own corner on the glass's corner, one side running off the glass as it
// is turned.
LaidPrint IntoCorner(LaidPrint print, ScanPage const& page, Corner corner, bool cornered, double over = 0.0)
{
    double const towardsX = corner == Corner::kTopRight || corner == Corner::kBottomRight ? 1.0 : -1.0;
    double const towardsY = corner == Corner::kBottomLeft || corner == Corner::kBottomRight ? 1.0 : -1.0;
    double const cornerX = towardsX > 0 ? page.width : 0.0;
    double const cornerY = towardsY > 0 ? page.height : 0.0;
    if (!cornered) {
        double halfWidth = 0.0, halfHeight = 0.0;
        HalfExtents(print, halfWidth, halfHeight);
        print.centreX = cornerX - towardsX * (halfWidth - over);
        print.centreY = cornerY - towardsY * (halfHeight - over);
        return print;
    }
    // The print's corner farthest towards the glass's corner, from its
    // centre.
    CropPhotos::RotatedFRectangle const r = TurnedRectangle(0.0, 0.0, print.width, print.height, print.degrees);
    CropPhotos::FPoint farthest = r.p0;
    for (CropPhotos::FPoint const& p : {r.p1, r.p2, r.p3})
        if (towardsX * p.x + towardsY * p.y > towardsX * farthest.x + towardsY * farthest.y)
            farthest = p;
    print.centreX = cornerX - farthest.x;
    print.centreY = cornerY - farthest.y;
    return print;
}

// The print laid along an edge of the glass, its upright box against it
// (`over` inches past it, running off), its middle `along` of the way
// along the edge from the top or the left.
LaidPrint AlongEdge(LaidPrint print, ScanPage const& page, LidEdge edge, double along, double over = 0.0)
{
    double halfWidth = 0.0, halfHeight = 0.0;
    HalfExtents(print, halfWidth, halfHeight);
    bool const across = edge == LidEdge::kLeft || edge == LidEdge::kRight;
    if (across) {
        print.centreX = edge == LidEdge::kLeft ? halfWidth - over : page.width - halfWidth + over;
        print.centreY = halfHeight + along * (page.height - 2 * halfHeight);
    } else {
        print.centreY = edge == LidEdge::kTop ? halfHeight - over : page.height - halfHeight + over;
        print.centreX = halfWidth + along * (page.width - 2 * halfWidth);
    }
    return print;
}

} // namespace

ScanPage MixedPage(unsigned seed)
{
    CorpusRandom random(seed);
    ScanPage page = SeededPage("mixed", "mixed", seed, random);
    if (random.Below(3) == 0) {
        page.lid = LidEdge(1 + random.Below(4));
        page.lidDepth = random.Between(0.12, 0.4);
        page.lidTone = std::uint8_t(25 + random.Below(40));
    }
    // The glass left for prints: a quarter inch off the edges and the lid.
    double left = 0.25, top = 0.25, right = page.width - 0.25, bottom = page.height - 0.25;
    double const lid = page.lid == LidEdge::kNone ? 0.0 : page.lidDepth + 0.1;
    if (page.lid == LidEdge::kTop)
        top += lid;
    if (page.lid == LidEdge::kBottom)
        bottom -= lid;
    if (page.lid == LidEdge::kLeft)
        left += lid;
    if (page.lid == LidEdge::kRight)
        right -= lid;

    static double const kSizes[][2] = {{2.5, 3.5}, {3.5, 5.0}, {4.0, 6.0}, {5.0, 7.0}, {7.0, 9.0}};
    int const wanted = random.Below(5);
    for (int tries = 0; tries < 2000 && int(page.prints.size()) < wanted; ++tries) {
        // Three or four prints each take a quarter of the glass, and keep a
        // sixth of an inch off its sides; one or two may lie anywhere.
        int const cell = int(page.prints.size());
        double x0 = left, y0 = top, x1 = right, y1 = bottom;
        if (wanted >= 3) {
            double const middleX = (left + right) / 2, middleY = (top + bottom) / 2;
            x0 = cell % 2 == 0 ? left : middleX + 0.17;
            x1 = cell % 2 == 0 ? middleX - 0.17 : right;
            y0 = cell < 2 ? top : middleY + 0.17;
            y1 = cell < 2 ? middleY - 0.17 : bottom;
        }
        // Large prints are rarer than small ones.
        int const size = std::min(random.Below(5), random.Below(5));
        bool const landscape = random.Below(2) == 0;
        double const width = kSizes[size][landscape ? 1 : 0];
        double const height = kSizes[size][landscape ? 0 : 1];
        double const degrees = random.Below(5) == 0 ? 0.0 : random.Between(-10.0, 10.0);
        double const c = std::fabs(std::cos(degrees * kPi / 180)), s = std::fabs(std::sin(degrees * kPi / 180));
        double const halfWidth = (width * c + height * s) / 2, halfHeight = (width * s + height * c) / 2;
        if (x1 - x0 < 2 * halfWidth || y1 - y0 < 2 * halfHeight)
            continue;
        char const* const photo = kPhotos[random.Below(10)];
        double const x = random.Between(x0 + halfWidth, x1 - halfWidth);
        double const y = random.Between(y0 + halfHeight, y1 - halfHeight);
        LaidPrint print = Print(photo, x, y, width, height, degrees);
        if (random.Below(6) == 0)
            print = Bordered(print, random.Between(0.1, 0.25), std::uint8_t(std::min(255, page.paper + 12)));
        LayApart(page, print);
    }
    return page;
}

ScanPage EdgePage(unsigned seed)
{
    // Its own stream of numbers, apart from the mixed pages'.
    CorpusRandom random(seed * 7919u + 13u);
    bool const a4 = random.Below(2) == 0;
    ScanPage page = Page(("edges-" + std::to_string(seed)).c_str(), "edges", a4, seed);
    page.paper = std::uint8_t(236 + random.Below(10));
    page.falloff = random.Between(0.01, 0.05);
    page.specks = random.Below(10);
    // The edges in the order top, right, bottom, left; corner k lies
    // between edges k - 1 and k (the top-left one between the left and the
    // top).
    LidEdge const edges[] = {LidEdge::kTop, LidEdge::kRight, LidEdge::kBottom, LidEdge::kLeft};
    int lid = -1;
    if (random.Below(3) == 0) {
        lid = random.Below(4);
        page.lid = edges[lid];
        page.lidDepth = random.Between(0.12, 0.3);
        page.lidTone = std::uint8_t(25 + random.Below(40));
    }
    // The glass left for prints laid anywhere: a quarter inch off the edges
    // and the lid.
    double const off[4] = {0.25 + (lid == 0 ? page.lidDepth + 0.1 : 0.0), 0.25 + (lid == 1 ? page.lidDepth + 0.1 : 0.0),
        0.25 + (lid == 2 ? page.lidDepth + 0.1 : 0.0), 0.25 + (lid == 3 ? page.lidDepth + 0.1 : 0.0)};
    static double const kSizes[][2] = {{2.5, 3.5}, {3.5, 5.0}, {4.0, 6.0}, {5.0, 7.0}};
    int const wanted = 1 + random.Below(3);
    for (int tries = 0; tries < 400 && int(page.prints.size()) < wanted; ++tries) {
        int const size = std::min(random.Below(4), random.Below(4));
        bool const landscape = random.Below(2) == 0;
        LaidPrint print = Print(kPhotos[random.Below(10)], 0.0, 0.0, kSizes[size][landscape ? 1 : 0],
            kSizes[size][landscape ? 0 : 1], 0.0);
        int const how = page.prints.empty() ? random.Below(2) : 1 + random.Below(2);
        if (how == 0) {
            int const corner = random.Below(4);
            int const push = random.Below(3);
            if (random.Below(6) == 0) {
                print.degrees = 0.0;
            } else {
                int const sign = random.Below(2) == 0 ? 1 : -1;
                print.degrees = sign * random.Between(0.3, 2.5);
            }
            double const over = push == 2 ? random.Between(0.01, 0.08) : 0.0;
            if (lid == corner || lid == (corner + 3) % 4)
                continue;
            print = IntoCorner(print, page, Corner(corner), push == 1, over);
        } else if (how == 1) {
            int const edge = random.Below(4);
            print.degrees = random.Below(2) == 0 ? 0.0 : random.Between(-1.5, 1.5);
            double const over = random.Below(2) == 0 ? 0.0 : random.Between(0.0, 0.4);
            double const along = random.Between(0.15, 0.85);
            if (lid == edge)
                continue;
            print = AlongEdge(print, page, edges[edge], along, over);
        } else {
            print.degrees = random.Below(5) == 0 ? 0.0 : random.Between(-10.0, 10.0);
            double halfWidth = 0.0, halfHeight = 0.0;
            HalfExtents(print, halfWidth, halfHeight);
            if (page.width - off[1] - off[3] < 2 * halfWidth || page.height - off[0] - off[2] < 2 * halfHeight)
                continue;
            print.centreX = random.Between(off[3] + halfWidth, page.width - off[1] - halfWidth);
            print.centreY = random.Between(off[0] + halfHeight, page.height - off[2] - halfHeight);
            if (random.Below(6) == 0)
                print = Faded(print);
        }
        if (how < 2 && random.Below(4) == 0) {
            // A white margin of its own, plain from the paper or within a
            // few levels of it and wide.
            bool const wide = random.Below(2) == 0;
            int const levels = wide ? 3 + random.Below(2) : 12;
            double const margin = wide ? std::min(print.width, print.height) * random.Between(0.12, 0.2)
                                       : random.Between(0.1, 0.25);
            int const sign = random.Below(2) == 0 ? 1 : -1;
            print = Bordered(print, margin, std::uint8_t(std::clamp(page.paper + sign * levels, 0, 255)));
        }
        LayApart(page, print);
    }
    return page;
}

ScanPage GroupPage(unsigned seed)
{
    CorpusRandom random(seed);
    ScanPage page = SeededPage("group", "tight group", seed, random);
    static struct {
        int rows, columns;
        double width, height;
    } const kGroups[] = {{2, 2, 3.5, 5.0}, {2, 3, 2.5, 3.5}, {3, 2, 3.5, 2.5}};
    auto const& group = kGroups[random.Below(3)];
    int const count = group.rows * group.columns;
    // Every print a photograph of its own.
    std::vector<char const*> photos(std::begin(kPhotos), std::end(kPhotos));
    for (int i = 0; i < count; ++i)
        std::swap(photos[std::size_t(i)], photos[std::size_t(i + random.Below(int(photos.size()) - i))]);
    constexpr double kMillimetre = 1.0 / 25.4;
    for (int tries = 0; tries < 100; ++tries) {
        page.prints.clear();
        for (int i = 0; i < count; ++i)
            page.prints.push_back(Print(photos[std::size_t(i)], 0.0, 0.0, group.width, group.height,
                random.Below(5) == 0 ? 0.0 : random.Between(-2.5, 2.5)));
        // The gap each print keeps from the one left of it and from the one
        // above it.
        std::vector<double> left(static_cast<std::size_t>(count)), above(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) {
            left[std::size_t(i)] = random.Between(2.0, 5.0) * kMillimetre;
            above[std::size_t(i)] = random.Between(2.0, 5.0) * kMillimetre;
        }
        // Each print is moved right of its left neighbour and below the one
        // above until the gaps are as drawn, in turn until they settle (a
        // move along one way changes the gap the other way a little).
        auto at = [&](int row, int column) -> LaidPrint& {
            return page.prints[std::size_t(row * group.columns + column)];
        };
        auto place = [&](LaidPrint& print, LaidPrint const& neighbour, double gap, double LaidPrint::*axis) {
            double near = neighbour.*axis;
            double far = near + 2.0 * (group.width + group.height);
            for (int step = 0; step < 32; ++step) {
                print.*axis = (near + far) / 2;
                (Gap(Footprint(print, 0.0), Footprint(neighbour, 0.0)) < gap ? near : far) = print.*axis;
            }
            print.*axis = far;
        };
        for (int row = 0; row < group.rows; ++row)
            for (int column = 0; column < group.columns; ++column) {
                at(row, column).centreX = column * (group.width + 0.2);
                at(row, column).centreY = row * (group.height + 0.2);
            }
        for (int round = 0; round < 8; ++round)
            for (int row = 0; row < group.rows; ++row)
                for (int column = 0; column < group.columns; ++column) {
                    std::size_t const i = std::size_t(row * group.columns + column);
                    if (column > 0)
                        place(at(row, column), at(row, column - 1), left[i], &LaidPrint::centreX);
                    if (row > 0)
                        place(at(row, column), at(row - 1, column), above[i], &LaidPrint::centreY);
                }
        // No two prints closer than 2 mm, nor neighbours further than 5.
        bool spaced = true;
        for (int i = 0; i < count; ++i)
            for (int j = i + 1; j < count; ++j) {
                double const gap = Gap(Footprint(page.prints[std::size_t(i)], 0.0),
                    Footprint(page.prints[std::size_t(j)], 0.0));
                bool const neighbours = (j == i + 1 && j % group.columns != 0) || j == i + group.columns;
                spaced = spaced && gap >= 1.99 * kMillimetre && (!neighbours || gap <= 5.01 * kMillimetre);
            }
        // The group anywhere on the glass, a quarter inch off its edges where
        // it leaves room for that, else a tenth.
        double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
        for (LaidPrint const& print : page.prints) {
            CropPhotos::RotatedFRectangle const r = Footprint(print, 0.0);
            for (CropPhotos::FPoint const& p : {r.p0, r.p1, r.p2, r.p3}) {
                x0 = std::min(x0, p.x);
                y0 = std::min(y0, p.y);
                x1 = std::max(x1, p.x);
                y1 = std::max(y1, p.y);
            }
        }
        double const roomX = page.width - (x1 - x0);
        double const roomY = page.height - (y1 - y0);
        if (!spaced || roomX < 0.2 || roomY < 0.2)
            continue;
        double const marginX = std::min(0.25, roomX / 2);
        double const marginY = std::min(0.25, roomY / 2);
        double const dx = random.Between(marginX, roomX - marginX) - x0;
        double const dy = random.Between(marginY, roomY - marginY) - y0;
        for (LaidPrint& print : page.prints) {
            print.centreX += dx;
            print.centreY += dy;
        }
        return page;
    }
    page.prints.clear();
    return page;
}

namespace {

// The scanner's and the prints' trouble over a page, drawn from `random`;
// `all` every kind of the scanner's at once.
void ScannersTrouble(ScanPage& page, CorpusRandom& random, bool all)
{
    // The lid as it may come: white, yellowed, grey, cream, bluish white.
    static Tone const kLids[]
        = {Tone(240, 240, 236), Tone(233, 225, 198), Tone(213, 213, 210), Tone(241, 234, 215), Tone(238, 240, 244)};
    page.colour = true;
    page.paper = kLids[random.Below(5)];
    if (all || random.Below(2) == 0) {
        page.paperFall = random.Between(15.0, 25.0);
        page.paperFallDegrees = random.Between(0.0, 360.0);
    }
    page.noise = 1;
    page.grain = random.Between(2.0, 5.0);
    if (all || random.Below(2) == 0)
        page.jpegQuality = 60 + random.Below(26);
    // One lamp for the page.
    bool const lamp = all || random.Below(2) == 0;
    int const shadow = 10 + random.Below(31);
    double const lampWidth = random.Between(1.0, 2.0) / 150;
    for (LaidPrint& print : page.prints) {
        if (lamp)
            print = Lamp(print, shadow, lampWidth);
        switch (random.Below(all ? 10 : 14)) {
        case 0:
        case 1:
            print = Rounded(print, random.Between(0.06, 0.25));
            break;
        case 2:
            // Deckled prints have white margins; instant prints are cut
            // straight.
            if (print.marginBottom > 0.0)
                break;
            if (print.margin == 0.0)
                print = Bordered(print, random.Between(0.12, 0.25), Tone(250, 249, 243));
            print = Deckled(print, random.Between(0.02, 0.05));
            break;
        case 3: {
            int const corner = random.Below(4);
            print = Lost(print, LaidPrint::Loss::kTorn, corner, random.Between(0.2, 0.6));
            break;
        }
        case 4: {
            int const corner = random.Below(4);
            print = Lost(print, LaidPrint::Loss::kFolded, corner, random.Between(0.3, 0.7));
            print.backTone = std::uint8_t(244 + random.Below(9));
            break;
        }
        default:
            break;
        }
    }
}

// An instant print's size and its frame's widths, in inches: the frame is
// widest at the bottom, where the film's chemistry was held.
struct InstantFormat {
    double width;
    double height;
    double sides;
    double top;
    double bottom;
};

// The square picture of 3.1 inches, a wide one of 3.9 x 2.4, a small
// square of 2 inches and a mini of 1.81 x 2.44.
constexpr InstantFormat kClassic {3.5, 4.2, 0.2, 0.27, 0.83};
constexpr InstantFormat kWide {4.25, 3.4, 0.175, 0.26, 0.74};
constexpr InstantFormat kSquare {2.4, 2.8, 0.2, 0.22, 0.58};
constexpr InstantFormat kMini {2.13, 3.37, 0.16, 0.26, 0.67};
constexpr InstantFormat kInstantFormats[] = {kClassic, kWide, kSquare, kMini};

// The print made an instant print of the format, its frame of the tone
// given; its middle and turn stay.
LaidPrint Instant(LaidPrint print, InstantFormat const& format, Tone tone)
{
    print.width = format.width;
    print.height = format.height;
    print.margin = format.sides;
    print.marginTop = format.top;
    print.marginBottom = format.bottom;
    print.marginTone = tone;
    return print;
}

// The print's picture washed out along one edge, `depth` of its height:
// a burnt-out sky along its top, or snow along its bottom, `tone` at its
// palest.
LaidPrint Washed(LaidPrint print, LaidPrint::Washed washed, double depth, Tone tone)
{
    print.washed = washed;
    print.washedDepth = depth;
    print.washedTone = tone;
    return print;
}

// What a shoebox brings onto the glass besides its prints, toned against
// the lid: instant prints' frames 3 to 8 levels off it, burnt-out skies
// and snow 3 to 10 levels off it on some pictures; hairs and scratches
// across the gaps between neighbours, across prints and on the paper;
// specks anywhere, and sometimes a fingerprint over a print's edge.
void OnTheGlass(ScanPage& page, CorpusRandom& random)
{
    auto off = [&](int least, int most) {
        int const levels = least + random.Below(most - least + 1);
        int const sign = random.Below(4) == 0 ? -1 : 1;
        return std::uint8_t(std::clamp(page.paper + sign * levels, 0, 255));
    };
    for (LaidPrint& print : page.prints) {
        if (print.marginBottom > 0.0) {
            print.marginTone = off(3, 8);
        } else if (random.Below(4) == 0) {
            auto const washed = random.Below(3) != 0 ? LaidPrint::Washed::kSky : LaidPrint::Washed::kSnow;
            double const depth = random.Between(0.2, 0.45);
            print = Washed(print, washed, depth, off(3, 10));
        }
    }
    double const sample = 1.0 / 150;
    auto hairTone = [&] { return std::uint8_t(35 + random.Below(76)); };
    // Hairs across gaps between neighbours.
    std::size_t const count = page.prints.size();
    for (int tries = 0, across = 1 + random.Below(3); tries < 20 && across > 0; ++tries) {
        std::size_t const i = std::size_t(random.Below(int(count))), j = std::size_t(random.Below(int(count)));
        LaidPrint const& a = page.prints[i];
        LaidPrint const& b = page.prints[j];
        if (i == j || Gap(Footprint(a, 0.0), Footprint(b, 0.0)) > 40 * sample)
            continue;
        double const along = random.Between(0.2, 0.8);
        double const degrees = random.Between(-40.0, 40.0);
        double const length = random.Between(50.0, 300.0) * sample;
        double const width = random.Between(1.0, 3.0) * sample;
        std::uint8_t const tone = hairTone();
        double const bend = random.Between(-0.2, 0.2);
        double const twist = random.Between(-0.1, 0.1);
        page.dirt.hairs.push_back(HairAcross(a, b, along, degrees, length, width, tone, bend, twist));
        --across;
    }
    // Hairs and scratches anywhere, over prints and paper.
    for (int n = random.Below(4); n > 0; --n) {
        bool const scratch = random.Below(3) == 0;
        double const x = random.Between(0.3, page.width - 0.3);
        double const y = random.Between(0.3, page.height - 0.3);
        double const degrees = random.Between(0.0, 180.0);
        double const length = random.Between(50.0, 300.0) * sample;
        double const width = random.Between(1.0, 3.0) * sample;
        std::uint8_t const tone = hairTone();
        double const bend = scratch ? 0.0 : random.Between(-0.2, 0.2);
        double const twist = scratch ? 0.0 : random.Between(-0.1, 0.1);
        page.dirt.hairs.push_back(HairAt(x, y, degrees, length, width, tone, bend, twist));
    }
    for (int n = 4 + random.Below(12); n > 0; --n)
        page.dirt.specks.push_back(Speck {random.Between(0.1, page.width - 0.1), random.Between(0.1, page.height - 0.1),
            random.Between(0.003, 0.008), std::uint8_t(50 + random.Below(60))});
    if (random.Below(2) == 0) {
        // Over the middle of a print's side.
        LaidPrint const& print = page.prints[std::size_t(random.Below(int(count)))];
        CropPhotos::RotatedFRectangle const r = Footprint(print, 0.0);
        CropPhotos::FPoint const a = random.Below(2) == 0 ? r.p0 : r.p2;
        CropPhotos::FPoint const b = random.Below(2) == 0 ? r.p1 : r.p3;
        Smudge smudge;
        smudge.centreX = (a.x + b.x) / 2;
        smudge.centreY = (a.y + b.y) / 2;
        smudge.radiusX = random.Between(0.25, 0.4);
        smudge.radiusY = random.Between(0.3, 0.5);
        smudge.degrees = random.Between(0.0, 180.0);
        smudge.darkness = 6 + random.Below(10);
        page.dirt.smudges.push_back(smudge);
    }
}

// A turn up to 10 degrees either way, or upright; a quarter of the time
// turned a quarter, a half or three quarters round besides, so that an
// instant print's wide bottom or a washed-out edge may face any way.
double AnyWayRound(CorpusRandom& random)
{
    double const small = random.Below(5) == 0 ? 0.0 : random.Between(-10.0, 10.0);
    return small + (random.Below(4) == 0 ? 90.0 * (1 + random.Below(3)) : 0.0);
}

// Lays the prints `make` draws anywhere on the glass, a quarter inch off its
// edges and the lid and a third of an inch apart, until `wanted` lie there
// or the tries run out.
template <typename Make>
void LayAnywhere(ScanPage& page, CorpusRandom& random, int wanted, Make const& make)
{
    double const lid = page.lid == LidEdge::kNone ? 0.0 : page.lidDepth + 0.1;
    double const left = 0.25 + (page.lid == LidEdge::kLeft ? lid : 0.0);
    double const top = 0.25 + (page.lid == LidEdge::kTop ? lid : 0.0);
    double const right = page.width - 0.25 - (page.lid == LidEdge::kRight ? lid : 0.0);
    double const bottom = page.height - 0.25 - (page.lid == LidEdge::kBottom ? lid : 0.0);
    for (int tries = 0; tries < 400 && int(page.prints.size()) < wanted; ++tries) {
        LaidPrint print = make();
        double halfWidth = 0.0, halfHeight = 0.0;
        HalfExtents(print, halfWidth, halfHeight);
        if (right - left < 2 * halfWidth || bottom - top < 2 * halfHeight)
            continue;
        print.centreX = random.Between(left + halfWidth, right - halfWidth);
        print.centreY = random.Between(top + halfHeight, bottom - halfHeight);
        LayApart(page, print);
    }
}

// The tone `red`, `green` and `blue` levels off `from` in each channel.
Tone Off(Tone from, int red, int green, int blue)
{
    auto level = [](int value) { return std::uint8_t(std::clamp(value, 0, 255)); };
    return Tone(level(from.red + red), level(from.green + green), level(from.blue + blue));
}

// The page's paper, light, dust and sometimes the lid's band, for the
// seeded pages of instant prints and washed-out pictures; half of them in
// colour, on a lid a little warmer than grey.
ScanPage SeededLidPage(char const* prefix, char const* kind, unsigned seed, CorpusRandom& random)
{
    ScanPage page = SeededPage(prefix, kind, seed, random);
    if (random.Below(3) == 0) {
        page.lid = LidEdge(1 + random.Below(4));
        page.lidDepth = random.Between(0.12, 0.3);
        page.lidTone = std::uint8_t(25 + random.Below(40));
    }
    if (random.Below(2) == 0) {
        page.colour = true;
        int const red = 1 - random.Below(3);
        int const blue = -random.Below(7);
        page.paper = Off(page.paper, red, 0, blue);
    }
    return page;
}

// One of the sizes prints come in, either way up; on a colour page mostly
// of a colour photograph.
LaidPrint AnyPrint(ScanPage const& page, CorpusRandom& random)
{
    static double const kSizes[][2] = {{2.5, 3.5}, {3.5, 5.0}, {4.0, 6.0}, {5.0, 7.0}};
    static char const* const kColourPhotos[] = {"astronaut_colour", "chelsea_colour", "coffee_colour", "rocket_colour"};
    int const size = std::min(random.Below(4), random.Below(4));
    bool const landscape = random.Below(2) == 0;
    char const* const photo = page.colour && random.Below(3) != 0 ? kColourPhotos[random.Below(4)] : kPhotos[random.Below(10)];
    return Print(photo, 0.0, 0.0, kSizes[size][landscape ? 1 : 0], kSizes[size][landscape ? 0 : 1], AnyWayRound(random));
}

// Lays 1 to 4 prints of the usual sizes anywhere on the page, each made
// over by `dress`, which is told whether it is the first.
template <typename Dress>
void LayDressed(ScanPage& page, CorpusRandom& random, Dress const& dress)
{
    int const wanted = 1 + random.Below(4);
    bool first = true;
    LayAnywhere(page, random, wanted, [&] {
        LaidPrint const print = dress(AnyPrint(page, random), first);
        first = false;
        return print;
    });
}

} // namespace

ScanPage ScannerPage(unsigned seed)
{
    ScanPage page = MixedPage(seed);
    page.name = "scanner-" + std::to_string(seed);
    page.kind = "scanner";
    // Its own stream of numbers, apart from the layout's.
    CorpusRandom random(seed * 15485863u + 5u);
    for (LaidPrint& print : page.prints)
        if (random.Below(2) == 0)
            for (char const* colour : kColourPhotos)
                if (print.photo + "_colour" == colour)
                    print.photo = colour;
    ScannersTrouble(page, random, false);
    return page;
}

ScanPage ShoeboxPage(unsigned seed)
{
    CorpusRandom random(seed * 104729u + 7u);
    bool const a4 = random.Below(2) == 0;
    ScanPage page = Page(("shoebox-" + std::to_string(seed)).c_str(), "shoebox", a4, seed);
    page.falloff = random.Between(0.01, 0.04);
    page.specks = random.Below(10);
    static double const kSizes[][2]
        = {{2.5, 3.5}, {2.5, 3.5}, {2.5, 3.5}, {3.5, 3.5}, {3.0, 4.0}, {3.0, 4.0}, {3.5, 5.0}, {4.0, 6.0}};
    double const gapLow = 5.0 / 150, gapHigh = 40.0 / 150;
    double const edge = 0.1;
    for (int tries = 0; tries < 200; ++tries) {
        page.prints.clear();
        int const wanted = 6 + random.Below(3);
        // Rows packed left to right, top down, as prints are pushed
        // together from a corner of the glass.
        double x = edge, y = edge, rowHeight = 0.0;
        for (int n = 0; n < 40 && int(page.prints.size()) < wanted; ++n) {
            // Seven or eight prints fit the glass only if most are small.
            int const size = random.Below(wanted == 8 ? 3 : wanted == 7 ? 6 : 8);
            bool const landscape = random.Below(2) == 0;
            // Now and then an instant print, its frame toned below.
            bool const instant = random.Below(7) == 0;
            InstantFormat const& format = kInstantFormats[random.Below(4)];
            double const width = instant ? format.width : kSizes[size][landscape ? 1 : 0];
            double const height = instant ? format.height : kSizes[size][landscape ? 0 : 1];
            if (x + width > page.width - edge) {
                x = edge;
                y += rowHeight + random.Between(gapLow, gapHigh);
                rowHeight = 0.0;
            }
            if (x + width > page.width - edge || y + height > page.height - edge)
                continue;
            bool const colour = random.Below(2) == 0;
            char const* const photo = colour ? kColourPhotos[random.Below(4)] : kPhotos[random.Below(10)];
            LaidPrint print = Print(photo, x + width / 2, y + height / 2, width, height, 0.0);
            if (instant)
                print = Instant(print, format, 250);
            else if (random.Below(6) == 0)
                print = Bordered(print, random.Between(0.1, 0.2), Tone(250, 250, 246));
            else if (random.Below(8) == 0)
                print = Faded(print);
            // Turned by hand, less where a neighbour lies close.
            double const turn = random.Below(4) == 0 ? 0.0 : random.Between(-2.5, 2.5);
            bool placed = false;
            for (double const share : {1.0, 0.5, 0.25, 0.0}) {
                print.degrees = turn * share;
                double halfWidth = 0.0, halfHeight = 0.0;
                HalfExtents(print, halfWidth, halfHeight);
                bool clear = print.centreX - halfWidth >= 0.02 && print.centreY - halfHeight >= 0.02
                    && print.centreX + halfWidth <= page.width - 0.02 && print.centreY + halfHeight <= page.height - 0.02;
                for (LaidPrint const& other : page.prints)
                    clear = clear && Gap(Footprint(print, 0.0), Footprint(other, 0.0)) >= gapLow;
                if (clear) {
                    placed = true;
                    break;
                }
            }
            // Upright it would still lie on a turned print of the row above.
            if (!placed)
                continue;
            page.prints.push_back(print);
            x += width + random.Between(gapLow, gapHigh);
            rowHeight = std::max(rowHeight, height);
        }
        // Packed: each print has a neighbour within the widest gap.
        bool packed = int(page.prints.size()) >= wanted;
        for (LaidPrint const& print : page.prints) {
            double nearest = 1e300;
            for (LaidPrint const& other : page.prints)
                if (&other != &print)
                    nearest = std::min(nearest, Gap(Footprint(print, 0.0), Footprint(other, 0.0)));
            packed = packed && nearest <= gapHigh;
        }
        if (!packed)
            continue;
        ScannersTrouble(page, random, true);
        OnTheGlass(page, random);
        return page;
    }
    page.prints.clear();
    return page;
}

ScanPage InstantPage(unsigned seed)
{
    // Its own stream of numbers, apart from the other seeded pages'.
    CorpusRandom random(seed * 104729u + 71u);
    ScanPage page = SeededLidPage("instant", "instant print", seed, random);
    LayDressed(page, random, [&](LaidPrint print, bool first) {
        if (first || random.Below(3) != 0) {
            // Frames lighter than the lid, or darker than a bright one; in
            // colour as far off in blue and up to 2 levels less in the
            // others.
            int const levels = 3 + random.Below(6);
            int const sign = random.Below(4) == 0 ? -1 : 1;
            int const less = page.colour ? random.Below(3) : 0;
            Tone const tone = Off(page.paper, sign * (levels - less), sign * (levels - less), sign * levels);
            print = Instant(print, kInstantFormats[random.Below(4)], tone);
        }
        return print;
    });
    return page;
}

ScanPage WashedPage(unsigned seed)
{
    CorpusRandom random(seed * 15485863u + 29u);
    ScanPage page = SeededLidPage("washed", "washed out", seed, random);
    LayDressed(page, random, [&](LaidPrint print, bool first) {
        if (first || random.Below(2) == 0) {
            // The print's white, 3 to 10 levels off the lid, most often
            // lighter; snow shades a little darker than its palest. In
            // colour a pale blue sky, 6 to 14 levels bluer than the lid,
            // and as pale in green or redder, so that its brightness may
            // come within a level of the lid's; or bluish snow.
            bool const sky = random.Below(3) != 0;
            Tone tone = page.paper;
            if (!page.colour) {
                int const levels = 3 + random.Below(8);
                int const sign = random.Below(5) == 0 ? -1 : 1;
                tone = Off(page.paper, sign * levels, sign * levels, sign * levels);
            } else if (sky) {
                int const red = -8 + random.Below(13);
                int const green = -2 + random.Below(13);
                int const blue = 6 + random.Below(9);
                tone = Off(page.paper, red, green, blue);
            } else {
                int const red = -3 + random.Below(10);
                int const green = random.Below(9);
                int const blue = 4 + random.Below(9);
                tone = Off(page.paper, red, green, blue);
            }
            print = Washed(print, sky ? LaidPrint::Washed::kSky : LaidPrint::Washed::kSnow, random.Between(0.2, 0.45),
                tone);
        }
        return print;
    });
    return page;
}

std::vector<ScanPage> Corpus()
{
    std::vector<ScanPage> pages;

    // A wallet print turned 9 degrees, and a larger one nearly upright.
    ScanPage page = Page("turned-9", "turned", false, 101);
    page.prints = {Print("gravel", 3.0, 3.0, 2.5, 3.5, 9.0), Print("coffee", 4.25, 7.8, 5.0, 3.5, -2.0)};
    pages.push_back(page);

    // The most a print is turned, the lid along the top.
    page = Page("turned-minus-10", "turned", true, 102);
    page.lid = LidEdge::kTop;
    page.prints = {Print("chelsea", 4.1, 3.4, 6.0, 4.0, -10.0),
        Cropped(Print("astronaut", 4.1, 8.8, 3.5, 5.0, 7.0), 0.15, 0.0, 0.85, 1.0)};
    pages.push_back(page);

    // Four prints in a tight block, 0.15 inch apart, one turned 1.5 degrees.
    page = Page("block-2x2", "tight block", false, 103);
    page.prints = {Cropped(Print("camera", 2.425, 2.925, 3.5, 5.0, 0.0), 0.15, 0.0, 0.85, 1.0),
        Cropped(Print("rocket", 6.075, 2.925, 3.5, 5.0, 0.0), 0.3, 0.0, 0.75, 1.0),
        Cropped(Print("grass", 2.425, 8.075, 3.5, 5.0, 1.5), 0.0, 0.0, 0.7, 1.0),
        Print("coins", 6.075, 8.075, 3.5, 5.0, 0.0)};
    pages.push_back(page);

    // An upright wallet print beside a larger one turned a little.
    page = Page("wallet-beside", "upright wallet", true, 104);
    page.prints = {Cropped(Print("astronaut", 1.8, 3.0, 2.5, 3.5, 0.0), 0.2, 0.0, 0.9, 1.0),
        Cropped(Print("chelsea", 5.6, 3.8, 4.0, 6.0, 3.0), 0.2, 0.0, 0.8, 1.0),
        Print("coffee", 4.1, 9.0, 5.0, 3.5, -1.0)};
    pages.push_back(page);

    // Long straight edges inside pictures: a horizon across the middle,
    // launch towers.
    page = Page("horizon", "straight content", false, 105);
    page.prints = {Cropped(Print("camera", 4.25, 3.0, 6.0, 4.0, 2.0), 0.0, 0.15, 1.0, 0.75),
        Print("rocket", 4.25, 8.0, 6.0, 4.0, -3.0)};
    pages.push_back(page);

    // A dark band across a picture, and a wall of bricks.
    page = Page("dark-band", "straight content", true, 106);
    page.prints = {Banded(Print("grass", 4.1, 4.3, 5.0, 7.0, 1.0), 0.55, 0.8), Print("brick", 4.1, 9.6, 3.5, 2.5, 0.0)};
    pages.push_back(page);

    // A dark band straight across a landscape print turned 5 degrees, and a
    // horizon high in another.
    page = Page("band-and-horizon", "straight content", false, 107);
    page.lid = LidEdge::kLeft;
    page.prints = {Banded(Print("coffee", 4.4, 3.0, 7.0, 5.0, 5.0), 0.0, 0.3),
        Cropped(Print("camera", 4.4, 8.3, 5.0, 3.5, -0.5), 0.0, 0.3, 1.0, 1.0)};
    pages.push_back(page);

    // Two pairs of upright prints 0.08 inch (12 samples at 150 dpi) apart.
    page = Page("near-pair", "near pair", false, 108);
    page.prints = {Cropped(Print("chelsea", 2.21, 3.5, 4.0, 6.0, 0.0), 0.25, 0.0, 0.75, 1.0),
        Cropped(Print("coffee", 6.29, 3.5, 4.0, 6.0, 0.0), 0.3, 0.0, 0.75, 1.0),
        Print("brick", 2.46, 8.5, 3.5, 2.5, 0.0), Print("hubble_deep_field", 6.04, 8.5, 3.5, 2.5, 0.0)};
    pages.push_back(page);

    // A faded print, its samples from 205 to 252 on paper of 240.
    page = Page("faded", "faded", true, 109);
    page.prints = {Faded(Cropped(Print("astronaut", 4.1, 4.5, 5.0, 7.0, 3.0), 0.1, 0.0, 0.9, 1.0)),
        Print("chelsea", 4.1, 9.7, 3.5, 2.5, -5.0)};
    pages.push_back(page);

    // Two faded prints, one upright, one turned, the lid along the bottom;
    // a third of an inch apart where they come closest, as on every page
    // (prints laid over one another have no single true outline).
    page = Page("faded-pair", "faded", false, 110);
    page.paper = 238;
    page.lid = LidEdge::kBottom;
    page.prints = {Faded(Print("coins", 2.0, 3.5, 3.5, 5.0, 0.0)), Faded(Print("camera", 6.1, 6.5, 3.5, 5.0, -6.0))};
    pages.push_back(page);

    // Prints with white margins 12 and 14 levels lighter than the paper.
    page = Page("bordered", "white margin", true, 111);
    page.paper = 236;
    page.prints = {Bordered(Print("camera", 4.1, 4.2, 5.0, 7.0, 4.0), 0.2, 250),
        Bordered(Print("coffee", 4.1, 9.6, 3.5, 2.5, 0.0), 0.15, 248)};
    pages.push_back(page);

    // Cream margins 14 levels darker than the paper.
    page = Page("bordered-cream", "white margin", false, 112);
    page.paper = 244;
    page.lid = LidEdge::kRight;
    page.prints = {Bordered(Print("rocket", 3.5, 3.5, 6.0, 4.0, -3.0), 0.25, 230),
        Bordered(Print("chelsea", 3.8, 8.0, 3.5, 2.5, 6.0), 0.12, 230)};
    pages.push_back(page);

    // A margin only 6 levels off the paper (not to be asked of the finder),
    // beside a plain print that is.
    page = Page("bordered-faint", "faint margin", true, 113);
    page.paper = 244;
    page.prints
        = {Bordered(Print("grass", 4.1, 4.2, 5.0, 7.0, 2.0), 0.2, 250), Print("coins", 4.1, 9.7, 3.5, 2.5, 0.0)};
    pages.push_back(page);

    // Nothing but dust, with and without the lid.
    page = Page("empty", "empty", true, 114);
    page.specks = 12;
    pages.push_back(page);
    page = Page("empty-lid", "empty", false, 115);
    page.specks = 8;
    page.lid = LidEdge::kBottom;
    page.lidDepth = 0.35;
    pages.push_back(page);

    // Upright prints touching the page's edges and running off them.
    page = Page("off-edge", "page edge", true, 116);
    page.prints = {Print("coffee", 1.2, 3.5, 4.0, 6.0, 0.0), Print("gravel", 6.5, 1.25, 3.5, 2.5, 0.0),
        Print("brick", 6.9, 10.0, 3.5, 4.0, 0.0)};
    pages.push_back(page);

    // Prints at exactly 0 degrees, the lid along the right.
    page = Page("upright", "upright", false, 117);
    page.lid = LidEdge::kRight;
    page.prints = {Print("rocket", 3.0, 2.2, 5.0, 3.5, 0.0),
        Cropped(Print("camera", 2.2, 7.2, 3.5, 5.0, 0.0), 0.15, 0.0, 0.85, 1.0),
        Print("gravel", 6.2, 6.2, 2.5, 3.5, 0.0)};
    pages.push_back(page);

    // The largest prints, nearly upright and turned.
    page = Page("large", "large", true, 118);
    page.prints = {Cropped(Print("astronaut", 4.135, 5.5, 7.0, 9.0, 1.5), 0.1, 0.0, 0.9, 1.0)};
    pages.push_back(page);
    page = Page("large-turned", "large", false, 119);
    page.lid = LidEdge::kTop;
    page.prints = {Cropped(Print("coffee", 4.25, 5.7, 7.0, 9.0, -4.0), 0.2, 0.0, 0.75, 1.0)};
    pages.push_back(page);

    for (unsigned seed = 1; seed <= 12; ++seed)
        pages.push_back(MixedPage(seed));
    // A mixed page whose dark lid band runs down the whole right edge, a
    // strip of paper away from a print with a white margin.
    pages.push_back(MixedPage(180));

    // Faded prints whose lower half comes within a few levels of the
    // paper (a sky turned to the bottom), on their own and beside others.
    page = Page("faded-half-wallet", "faded half", false, 120);
    page.paper = 238;
    page.prints = {Faded(Cropped(Print("camera", 4.25, 5.5, 2.5, 3.5, 180.0), 0.4, 0.0, 0.85, 0.6))};
    pages.push_back(page);
    page = Page("faded-half-turned", "faded half", true, 121);
    page.paper = 238;
    page.prints = {Faded(Cropped(Print("camera", 3.0, 3.0, 3.5, 5.0, 184.0), 0.3, 0.0, 1.0, 0.65)),
        Print("coffee", 4.8, 8.9, 5.0, 3.5, 2.0)};
    pages.push_back(page);
    page = Page("faded-half-landscape", "faded half", false, 122);
    page.paper = 240;
    page.lid = LidEdge::kLeft;
    page.prints = {Faded(Cropped(Print("astronaut", 4.5, 3.0, 6.0, 4.0, 177.5), 0.0, 0.0, 1.0, 0.45)),
        Faded(Cropped(Print("camera", 4.4, 8.0, 2.5, 3.5, -178.0), 0.25, 0.1, 0.7, 0.6))};
    pages.push_back(page);

    // White margins 5 to 9 levels off the paper, lighter and darker, 0.1 to
    // 0.3 inch wide.
    page = Page("margin-light", "light margin", true, 123);
    page.paper = 238;
    page.prints = {Bordered(Print("camera", 4.0, 4.0, 5.0, 7.0, -1.2), 0.25, 245),
        Bordered(Print("coffee", 4.3, 9.6, 3.5, 2.5, 0.0), 0.12, 246)};
    pages.push_back(page);
    page = Page("margin-light-turned", "light margin", false, 124);
    page.paper = 240;
    page.lid = LidEdge::kTop;
    page.prints = {Bordered(Print("rocket", 4.2, 3.4, 6.0, 4.0, 3.5), 0.18, 249),
        Bordered(Print("chelsea", 2.4, 8.2, 2.5, 3.5, -6.0), 0.1, 246),
        Bordered(Print("gravel", 6.2, 8.4, 2.5, 3.5, 0.7), 0.3, 247)};
    pages.push_back(page);
    // Margins exactly 5 levels off the paper, lighter and darker, beside
    // one only 3 levels off (a faint margin, counted apart).
    page = Page("margin-5", "light margin", true, 125);
    page.paper = 242;
    page.prints = {Bordered(Print("astronaut", 2.6, 3.6, 4.0, 6.0, 0.8), 0.2, 247),
        Bordered(Print("coins", 6.4, 3.4, 2.5, 3.5, 2.0), 0.15, 245),
        Bordered(Print("grass", 4.1, 9.0, 5.0, 3.5, -4.0), 0.15, 237)};
    pages.push_back(page);
    page = Page("margin-dark", "dark margin", false, 126);
    page.paper = 245;
    page.lid = LidEdge::kBottom;
    page.prints = {Bordered(Print("hubble_deep_field", 3.0, 2.8, 4.0, 4.0, -2.5), 0.2, 238),
        Bordered(Print("brick", 5.5, 7.5, 3.5, 2.5, 8.0), 0.3, 236)};
    pages.push_back(page);

    // Tight groups of prints turned by hand, 2 to 5 mm apart where
    // neighbours come closest: 2 x 2 prints of 3.5 x 5 inches, 2 x 3 and
    // 3 x 2 wallets, on A4 and letter.
    for (unsigned seed : {1u, 23u, 44u, 61u, 73u, 101u})
        pages.push_back(GroupPage(seed));
    // Turned prints pushed into the glass's corners: against both edges
    // (the wedges between them and the edges paper), with a corner of their
    // own on the glass's and a side running off, or running a little past
    // both edges; every corner, turned either way.
    page = Page("corner-against", "corner", true, 201);
    page.prints = {IntoCorner(Print("coffee", 0, 0, 6.0, 4.0, 1.3), page, Corner::kTopLeft, false),
        IntoCorner(Print("rocket", 0, 0, 3.5, 5.0, -0.9), page, Corner::kBottomRight, false)};
    pages.push_back(page);
    page = Page("corner-off", "corner", false, 202);
    page.prints = {IntoCorner(Print("astronaut", 0, 0, 4.0, 6.0, 1.1), page, Corner::kTopRight, true),
        IntoCorner(Print("grass", 0, 0, 5.0, 3.5, -1.4), page, Corner::kBottomLeft, false, 0.05)};
    pages.push_back(page);
    page = Page("corner-half-degree", "corner", true, 203);
    page.paper = 238;
    page.prints = {IntoCorner(Print("chelsea", 0, 0, 6.0, 4.0, 0.5), page, Corner::kTopLeft, false),
        IntoCorner(Print("gravel", 0, 0, 3.5, 2.5, -1.3), page, Corner::kBottomRight, false, 0.03),
        IntoCorner(Print("camera", 0, 0, 3.5, 5.0, 0.8), page, Corner::kBottomLeft, true)};
    pages.push_back(page);
    page = Page("corner-wallets", "corner", false, 204);
    page.paper = 244;
    page.prints = {IntoCorner(Print("hubble_deep_field", 0, 0, 2.5, 3.5, -1.2), page, Corner::kTopLeft, true),
        IntoCorner(Print("coins", 0, 0, 2.5, 3.5, -0.9), page, Corner::kTopRight, false),
        IntoCorner(Print("camera", 0, 0, 3.5, 2.5, 1.4), page, Corner::kBottomRight, true),
        IntoCorner(Print("coffee", 0, 0, 3.5, 2.5, -1.2), page, Corner::kBottomLeft, false)};
    pages.push_back(page);
    // Prints with margins of their own 12 levels darker than the paper, in
    // corners: the search sees them run into the border.
    page = Page("corner-margins", "corner", false, 205);
    page.paper = 243;
    page.prints = {IntoCorner(Bordered(Print("rocket", 0, 0, 3.5, 5.0, 0.55), 0.19, 231), page, Corner::kBottomRight, true),
        IntoCorner(Bordered(Print("coffee", 0, 0, 6.0, 4.0, 0.0), 0.17, 231), page, Corner::kTopRight, false)};
    pages.push_back(page);

    // Prints laid along the glass's edges: an upright print along the top
    // edge whose wide margin lies 4 levels darker than the paper (the paper
    // about the edges, where the paper's level is first measured, is no
    // paper there), beside a faded print; prints whose white margin 12
    // levels off the paper, or a pale part of the picture, runs to the edge,
    // and a turned one running off it.
    page = Page("edge-margin", "edge", false, 215);
    page.paper = 239;
    page.prints = {AlongEdge(Bordered(Print("hubble_deep_field", 0, 0, 6.0, 4.0, 0.0), 0.6, 235), page, LidEdge::kTop, 0.5),
        Faded(Print("brick", 5.35, 7.0, 3.5, 5.0, -4.5))};
    pages.push_back(page);
    page = Page("edge-run-to", "edge", false, 216);
    page.prints = {AlongEdge(Bordered(Print("hubble_deep_field", 0, 0, 6.0, 4.0, 0.0), 0.25, 252), page, LidEdge::kTop, 0.4),
        AlongEdge(Print("astronaut", 0, 0, 3.5, 2.5, 0.0), page, LidEdge::kRight, 0.55),
        AlongEdge(Print("rocket", 0, 0, 3.5, 2.5, -0.9), page, LidEdge::kLeft, 0.9, 0.35)};
    pages.push_back(page);

    // Prints of colour photographs on a colour scan of warm white paper,
    // beside a black-and-white one.
    page = Page("colour", "colour", false, 130);
    page.colour = true;
    page.paper = Tone(242, 241, 236);
    page.prints = {Print("chelsea_colour", 4.25, 2.6, 6.0, 4.0, 3.0), Print("astronaut_colour", 2.3, 7.8, 3.5, 5.0, -4.0),
        Print("coffee_colour", 6.45, 6.4, 3.5, 2.5, 1.0), Print("camera", 6.45, 9.4, 3.5, 2.5, 0.0)};
    pages.push_back(page);

    // A scanner's own trouble, in colour and grey: sensor noise of 5
    // levels; JPEG files at quality 60 and 85; lids yellowed, grey and
    // cream, and uneven, 20 and 25 levels darker at one side; the lamp's
    // lines along prints' sides, 10 to 40 levels off the paper, 1 and 2
    // samples wide; prints with rounded and deckled corners, and with a
    // corner torn off or folded over.
    page = Page("sensor-noise", "scanner", false, 131);
    page.colour = true;
    page.paper = Tone(238, 238, 234);
    page.noise = 1;
    page.grain = 5.0;
    page.prints = {Print("rocket_colour", 4.25, 2.6, 5.0, 3.5, 6.0), Print("coins", 2.2, 7.6, 3.5, 2.5, -2.0),
        Print("astronaut_colour", 6.2, 7.9, 2.5, 3.5, 0.0)};
    pages.push_back(page);
    page = Page("jpeg-60", "scanner", true, 132);
    page.colour = true;
    page.paper = Tone(240, 239, 233);
    page.grain = 3.0;
    page.jpegQuality = 60;
    page.prints = {Bordered(Print("coffee_colour", 2.3, 3.6, 3.5, 5.0, -7.0), 0.15, Tone(250, 250, 246)),
        Print("gravel", 6.2, 4.0, 3.0, 5.0, 2.5), Print("chelsea_colour", 4.6, 9.3, 3.5, 2.5, 1.0)};
    pages.push_back(page);
    page = Page("jpeg-85-grey", "scanner", false, 133);
    page.paper = 241;
    page.grain = 2.0;
    page.jpegQuality = 85;
    page.prints = {Print("brick", 2.4, 2.4, 3.5, 2.5, 4.0), Print("grass", 6.2, 3.0, 2.5, 3.5, -1.0),
        Cropped(Print("camera", 4.25, 7.8, 5.0, 4.0, 0.6), 0.0, 0.1, 1.0, 0.9)};
    pages.push_back(page);
    page = Page("lid-yellowed", "scanner", true, 134);
    page.colour = true;
    page.paper = Tone(232, 224, 196);
    page.grain = 2.0;
    page.prints = {Cropped(Print("astronaut_colour", 3.9, 4.2, 5.0, 7.0, 2.0), 0.1, 0.0, 0.9, 1.0),
        Print("coffee_colour", 4.9, 9.9, 3.5, 2.5, -3.5)};
    pages.push_back(page);
    page = Page("lid-grey", "scanner", false, 135);
    page.colour = true;
    page.paper = Tone(212, 212, 210);
    page.grain = 2.0;
    page.prints = {Bordered(Print("chelsea_colour", 4.25, 2.8, 6.0, 4.0, -3.0), 0.2, Tone(248, 246, 240)),
        Print("rocket_colour", 2.3, 8.0, 3.5, 5.0, 0.0), Print("hubble_deep_field", 6.3, 7.6, 2.5, 2.5, 5.0)};
    pages.push_back(page);
    page = Page("lid-cream-uneven", "scanner", true, 136);
    page.colour = true;
    page.paper = Tone(241, 234, 214);
    page.paperFall = 20.0;
    page.paperFallDegrees = 35.0;
    page.grain = 2.0;
    page.prints = {Print("coffee_colour", 2.3, 2.2, 3.5, 2.5, -1.5), Print("camera", 5.9, 3.4, 3.5, 5.0, 3.0),
        Print("chelsea_colour", 3.8, 8.6, 6.0, 4.0, 8.0)};
    pages.push_back(page);
    page = Page("lid-uneven-grey", "scanner", false, 137);
    page.paper = 242;
    page.paperFall = 25.0;
    page.paperFallDegrees = 90.0;
    page.lid = LidEdge::kRight;
    page.prints = {Print("astronaut", 3.2, 3.5, 4.0, 6.0, 4.0), Print("brick", 2.6, 9.0, 3.5, 2.5, 0.0),
        Print("coins", 6.2, 8.6, 2.5, 3.5, -6.0)};
    pages.push_back(page);
    page = Page("lamp-lines", "scanner", false, 138);
    page.colour = true;
    page.paper = Tone(239, 239, 236);
    page.prints = {Lamp(Print("rocket_colour", 4.25, 2.4, 6.0, 4.0, 1.5), 40, 2.0 / 150),
        Lamp(Print("chelsea_colour", 2.4, 7.6, 3.5, 5.0, -4.0), 25, 1.0 / 150),
        Lamp(Print("gravel", 6.4, 7.2, 2.5, 3.5, 0.0), 10, 1.5 / 150),
        Lamp(Print("coffee_colour", 6.2, 10.0, 2.5, 1.5, 0.0), 30, 2.0 / 150)};
    pages.push_back(page);
    page = Page("rounded-deckled", "scanner", true, 139);
    page.colour = true;
    page.paper = Tone(238, 237, 232);
    page.prints = {Deckled(Bordered(Print("camera", 2.1, 2.8, 3.5, 4.5, 2.0), 0.22, Tone(250, 249, 244)), 0.04),
        Rounded(Print("coffee_colour", 6.1, 3.2, 3.5, 5.0, -5.0), 0.25),
        Rounded(Print("astronaut_colour", 2.2, 8.4, 2.5, 3.5, 0.0), 0.12),
        Deckled(Bordered(Print("chelsea_colour", 5.8, 8.6, 3.5, 3.5, -1.0), 0.2, Tone(246, 244, 236)), 0.03)};
    pages.push_back(page);
    page = Page("torn-folded", "scanner", false, 140);
    page.colour = true;
    page.paper = Tone(240, 238, 232);
    page.grain = 2.0;
    page.prints = {Lost(Print("rocket_colour", 4.1, 2.6, 6.0, 4.0, 3.0), LaidPrint::Loss::kTorn, 1, 0.5),
        Lost(Print("astronaut_colour", 2.3, 7.7, 3.5, 5.0, -1.5), LaidPrint::Loss::kFolded, 3, 0.7),
        Lost(Print("brick", 6.3, 8.4, 2.5, 3.5, 0.0), LaidPrint::Loss::kTorn, 2, 0.3)};
    pages.push_back(page);

    // From the sweeps beyond the corpus: tight groups with a print turned
    // about a degree whose boundary reads as turned by three, and a faded
    // brick wall turned 7.5 degrees whose pale mortar runs from side to
    // side.
    pages.push_back(GroupPage(311));
    pages.push_back(GroupPage(333));
    pages.push_back(EdgePage(333));

    // Burnt-out skies over the sea's level horizon, which runs as straight
    // along the print as its own side: 4 levels darker than the paper on a
    // print alone, and 5 lighter on one turned beside another.
    page = Page("washed-sea", "washed out", true, 313);
    page.prints = {Washed(Print("coins", 5.58, 8.38, 3.5, 2.5, 0.0), LaidPrint::Washed::kSky, 0.21, 236),
        Washed(Print("chelsea", 3.0, 3.5, 4.0, 6.0, -3.0), LaidPrint::Washed::kSky, 0.3, 245)};
    pages.push_back(page);
    // A sky the search finds apart from the rest of its print, its turn
    // misread: 7 levels darker than the paper on a 5 x 7 print turned -3.2
    // degrees, beside a print of bricks, the lid along the left.
    page = Page("washed-apart", "washed out", false, 314);
    page.paper = 239;
    page.lid = LidEdge::kLeft;
    page.prints = {Washed(Print("rocket", 3.6381, 4.2, 5.0, 7.0, -3.1822), LaidPrint::Washed::kSky, 0.44, 232),
        Print("brick", 6.5, 9.6, 3.5, 2.5, 0.0)};
    pages.push_back(page);
    // A burnt-out sky over the sea a third of a 5 x 7 print deep, its
    // level horizon straight across the print as where two prints meet.
    page = Page("washed-deep", "washed out", false, 18);
    page.prints = {Washed(Print("camera", 4.43, 5.5, 5.0, 7.0, 1.0), LaidPrint::Washed::kSky, 0.34, 246)};
    pages.push_back(page);
    // Prints as pale as the lid but in colour, on a colour scan of a lid of
    // (240, 240, 236): a 4 x 6 print whose top third is a pale blue sky as
    // bright as the lid, 14 levels bluer; an instant print in a white frame
    // 6 levels bluer than the lid, 2 brighter; snow along the bottom of a
    // landscape print turned round, 13 levels bluer.
    page = Page("colour-pale", "colour", false, 321);
    page.colour = true;
    page.paper = Tone(240, 240, 236);
    page.prints = {Washed(Print("astronaut_colour", 2.2, 3.3, 4.0, 6.0, 2.0), LaidPrint::Washed::kSky, 0.33,
                       Tone(236, 243, 250)),
        Instant(Print("chelsea_colour", 6.4, 3.0, 0, 0, -3.5), kClassic, Tone(242, 242, 242)),
        Washed(Print("coffee_colour", 2.9, 8.8, 5.0, 3.5, 177.0), LaidPrint::Washed::kSnow, 0.3, Tone(238, 242, 249))};
    pages.push_back(page);

    // A burnt-out sky of the lid's very tone along the top of a 4 x 6 print
    // laid on its side, where only the thin line the scanner's lamp draws
    // along the print's sides, its lit edge 10 levels light, shows where it
    // ends.
    page = Page("washed-lamp", "washed out", false, 1);
    page.prints = {Lamp(Washed(Print("camera", 4.26, 5.5, 4.0, 6.0, 88.0), LaidPrint::Washed::kSky, 0.27, page.paper), 20,
        1.5 / 150)};
    pages.push_back(page);

    // Instant prints, their frames 3 to 8 levels off the paper and widest
    // at the bottom, beside other prints: classic ones, one turned 4
    // degrees, its frame lighter than the paper, one turned -6.5, a dark
    // picture in a frame 7 levels darker, whose boundary the search reads
    // as upright, and one whose frame is the paper's very tone, no edge
    // telling it from the paper (found by its picture, as a faint margin
    // may be).
    page = Page("instant-classic", "instant print", false, 301);
    page.paper = 241;
    page.prints = {Instant(Print("astronaut", 2.2, 2.9, 0, 0, 4.0), kClassic, 247),
        Instant(Print("hubble_deep_field", 6.3, 3.1, 0, 0, -6.5), kClassic, 234),
        Instant(Print("coffee", 2.3, 8.2, 0, 0, 2.0), kClassic, 241), Print("gravel", 6.2, 8.4, 3.5, 2.5, -3.0)};
    pages.push_back(page);
    // A wide one laid on its side, a mini and a small square one upside
    // down, frames 4 to 8 levels off, beside a classic one only 3 off (found
    // by its picture, as a faint margin may be), the lid along the top.
    page = Page("instant-formats", "instant print", true, 302);
    page.paper = 239;
    page.lid = LidEdge::kTop;
    page.prints = {Instant(Print("chelsea", 2.3, 3.4, 0, 0, 92.5), kWide, 247),
        Instant(Print("rocket", 6.0, 3.0, 0, 0, -7.0), kMini, 243),
        Instant(Print("coins", 2.2, 8.6, 0, 0, 181.0), kSquare, 245),
        Instant(Print("camera", 6.0, 8.4, 0, 0, 3.0), kClassic, 242)};
    pages.push_back(page);

    // Hairs, scratches, dust and fingerprints on the glass.
    for (ScanPage& dirty : DirtPages())
        pages.push_back(std::move(dirty));
    // Shoeboxes emptied onto the glass, colour JPEG files with all of a
    // scanner's trouble: seven prints in three rows, 11 to 40 samples apart,
    // a mini instant print beside a faded one with a folded corner, snow,
    // rounded corners and hairs; seven on an A4 page, two of them mini
    // instant prints (one torn), a faded one and a burnt-out sky, hairs
    // running from one print across the gap onto the next.
    pages.push_back(ShoeboxPage(28));
    pages.push_back(ShoeboxPage(118));
    return pages;
}

} // namespace cropcorpus
