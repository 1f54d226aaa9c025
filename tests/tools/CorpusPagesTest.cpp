// The corpus of drawn flat-bed pages: every kind of page a photo finder must
// get right is there, and each page's truth is where its prints were drawn.

#include "Corpus.h"
#include "DirtPages.h"
#include "PageRendering.h"
#include "PhotoShelf.h"
#include "RectangleOverlap.h"
#include "crop/CropPrint.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace {

using cropcorpus::LaidPrint;
using cropcorpus::ScanPage;
using CropPhotos::FPoint;
using CropPhotos::RotatedFRectangle;

// The shelf is a function-local static, built on the first call and handed out by reference, so
// the tests that render share one shelf. CROPCORPUS_PHOTOS is a macro that must be defined when
// this file is compiled.
cropcorpus::PhotoShelf& Shelf()
{
    static cropcorpus::PhotoShelf shelf(CROPCORPUS_PHOTOS);
    return shelf;
}

// An exact comparison: a print turned by 0.01 degrees is not upright, and neither is one laid at
// 180 degrees, though its sides run parallel to the glass.
bool Upright(LaidPrint const& p) { return p.degrees == 0.0; }
// Matches a size in either orientation, so a 3.5 x 2.5 print passes for 2.5 x 3.5. The comparison
// is exact, so a caller has to pass the very value the page was laid with, not a rounded one.
bool Sized(LaidPrint const& p, double a, double b)
{
    return (p.width == a && p.height == b) || (p.width == b && p.height == a);
}
// How far the print's upright box lies inside each edge of the glass
// (left, top, right, bottom), in inches: 0 against it, below 0 past it.
std::array<double, 4> Insets(ScanPage const& page, LaidPrint const& p)
{
    // The absolute values make one formula serve for every quadrant of the turn. The half extents
    // are those of the upright box about the turned print: a 4 x 6 print at 90 degrees has c near
    // 0 and s = 1, so half its width across the page is 3 and half its height 2.
    double const c = std::fabs(std::cos(p.degrees * 3.14159265358979323846 / 180)),
                 s = std::fabs(std::sin(p.degrees * 3.14159265358979323846 / 180));
    double const halfWidth = (p.width * c + p.height * s) / 2, halfHeight = (p.width * s + p.height * c) / 2;
    // Callers depend on this order going round the glass: neighbouring entries, wrapping from
    // bottom to left, are the two edges of one corner, and the edge page test pairs the entries
    // with the lid's sides by index.
    return {p.centreX - halfWidth, p.centreY - halfHeight, page.width - p.centreX - halfWidth,
        page.height - p.centreY - halfHeight};
}
// Whether the print reaches the edge of the page or runs off it.
bool OffPage(ScanPage const& page, LaidPrint const& p)
{
    // The smallest inset decides, so one edge reached is enough. An inset of exactly 0 counts as
    // off the page, and there is no allowance for rounding here as there is in Against.
    std::array<double, 4> const insets = Insets(page, p);
    return *std::min_element(insets.begin(), insets.end()) <= 0.0;
}
// Against an edge of the glass or past it by a little.
bool Against(double inset) { return inset < 1e-9 && inset > -0.41; }
// The number of edges of the glass the print lies against.
int EdgesAgainst(ScanPage const& page, LaidPrint const& p)
{
    // A print pushed into a corner counts twice. An edge the print runs past by 0.41 inch or more
    // is not counted, so a print hanging far off the glass can give 0.
    std::array<double, 4> const insets = Insets(page, p);
    return int(std::count_if(insets.begin(), insets.end(), Against));
}
// The pair of tones is the mark of a faded print, so both ends must match exactly; a print that is
// merely pale in its lightest tone does not count.
bool Faded(LaidPrint const& p) { return p.dark == 205 && p.light == 252; }
// An instant print: its frame widest at the bottom.
bool Instant(LaidPrint const& p) { return p.margin > 0 && p.marginBottom > p.margin; }
// How far the print's own paper lies off the page's, in levels.
int FrameOff(ScanPage const& page, LaidPrint const& p) { return std::abs(int(p.marginTone) - int(page.paper)); }

// The gap between two upright prints side by side, in inches.
double UprightGap(LaidPrint const& a, LaidPrint const& b)
{
    // Works from centres and half sizes and ignores the turn, so it is exact for upright prints
    // and approximate for turned ones. Two prints 4 inches wide in one row with centres 4.08 apart
    // give across = 0.08, which is 12 samples at 150 dpi.
    double const across = std::fabs(a.centreX - b.centreX) - (a.width + b.width) / 2;
    double const down = std::fabs(a.centreY - b.centreY) - (a.height + b.height) / 2;
    // The axis on which the prints are clear of each other has the larger value, as the other is
    // negative when they overlap along it. For prints set diagonally this is the larger of the two
    // axis gaps, not the distance between corners.
    return std::max(across, down);
}
// Gives false for a page without prints, so a condition built on it also demands that the page has
// at least one.
bool AnyPrint(ScanPage const& page, std::function<bool(LaidPrint const&)> const& test)
{
    return std::any_of(page.prints.begin(), page.prints.end(), test);
}

// The point `t` of the way along a hair's curve.
FPoint AlongHair(cropcorpus::Hair const& h, double t)
{
    double const u = 1.0 - t;
    // The weights of a cubic Bezier curve, which add up to 1. At t = 0 the point is the hair's
    // start and at t = 1 its end; at t = 0.5 the weights are 1/8, 3/8, 3/8 and 1/8, so the curve
    // is pulled towards its two bend points without passing through them.
    double const a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
    return FPoint {a * h.fromX + b * h.bendX[0] + c * h.bendX[1] + d * h.toX,
        a * h.fromY + b * h.bendY[0] + c * h.bendY[1] + d * h.toY};
}
// A scratch: its inner points on the line between its ends.
bool Straight(cropcorpus::Hair const& h)
{
    // Two points are needed. One at the middle would miss an S-shaped hair whose bends cancel
    // there, whereas at 1/3 the bends weigh 4/9 and 2/9 and at 2/3 the other way round, so both
    // points lie on the line just when both bends do.
    for (double t : {1.0 / 3, 2.0 / 3}) {
        FPoint const p = AlongHair(h, t);
        double const dx = h.toX - h.fromX, dy = h.toY - h.fromY;
        // The cross product divided by the chord's length is the point's distance from the line,
        // in inches. The hair's ends must therefore differ.
        if (std::fabs((p.x - h.fromX) * dy - (p.y - h.fromY) * dx) / std::hypot(dx, dy) > 1e-9)
            return false;
    }
    return true;
}
// The print's outline on the page in inches, with its turn. Comparisons that must hold for turned
// prints use this rather than UprightGap.
RotatedFRectangle Footprint(LaidPrint const& p)
{
    return cropcorpus::TurnedRectangle(p.centreX, p.centreY, p.width, p.height, p.degrees);
}
// A point is inside when it lies on the inner side of all four sides. The sign test relies on the
// corners running clockwise on the screen, with y growing downwards; in the other order every
// inner point would be rejected. A point exactly on a side gives 0 and counts as inside.
bool Inside(RotatedFRectangle const& r, FPoint const& p)
{
    FPoint const q[4] = {r.p0, r.p1, r.p2, r.p3};
    for (int k = 0; k < 4; ++k)
        if ((q[(k + 1) % 4].x - q[k].x) * (p.y - q[k].y) - (q[(k + 1) % 4].y - q[k].y) * (p.x - q[k].x) < 0.0)
            return false;
    return true;
}
// The prints a hair lies over somewhere along its curve, by index.
std::vector<std::size_t> PrintsUnder(ScanPage const& page, cropcorpus::Hair const& h)
{
    // The curve is probed at 101 points rather than intersected exactly. On a hair 300 samples
    // long that is a probe about every 3 samples, so a shorter clip of a print's corner can fall
    // between two of them.
    std::vector<std::size_t> under;
    for (std::size_t i = 0; i < page.prints.size(); ++i)
        for (int k = 0; k <= 100; ++k)
            if (Inside(Footprint(page.prints[i]), AlongHair(h, k / 100.0))) {
                // Leaving the inner loop at the first hit puts each print in the list once, and
                // the outer loop keeps the indices ascending. The shoebox test compares the list
                // with {1, 2} and needs both.
                under.push_back(i);
                break;
            }
    return under;
}

// A table of conditions, each of which has to be met in full by a single page of the corpus. One
// page may serve several rows. The thresholds for margins run through 0, 3, 4, 5 to 9, 10 and 12
// levels off the paper, on both sides of the 4 levels at which a margin stops being faint.
TEST(CorpusPages, HoldEveryKindOfPageAPhotoFinderMustGetRight)
{
    // The name goes into the failure message, so it should say what the condition checks; the
    // condition sees the page's description, not its drawn samples.
    struct Row {
        char const* name;
        std::function<bool(ScanPage const&)> holds;
    };
    Row const rows[] = {
        {"a print turned 9 degrees or more",
            [](ScanPage const& page) {
                return AnyPrint(page, [](LaidPrint const& p) { return std::fabs(p.degrees) >= 9; });
            }},
        {"a tight block of four prints, one at 1.5 degrees",
            [](ScanPage const& page) {
                // The count comes first because it guards the indexing of prints 0 and 1 that
                // follows.
                return page.prints.size() == 4 && AnyPrint(page, [](LaidPrint const& p) { return p.degrees == 1.5; })
                    && UprightGap(page.prints[0], page.prints[1]) <= 0.2;
            }},
        {"an upright wallet print beside another print",
            [](ScanPage const& page) {
                return page.prints.size() >= 2
                    && AnyPrint(page, [](LaidPrint const& p) { return Upright(p) && Sized(p, 2.5, 3.5); });
            }},
        {"a dark band across a picture",
            [](ScanPage const& page) {
                return AnyPrint(page, [](LaidPrint const& p) { return p.bandBottom - p.bandTop >= 0.2; });
            }},
        {"a horizon across a picture",
            [](ScanPage const& page) {
                return AnyPrint(page, [](LaidPrint const& p) { return p.photo == "camera" && p.cropTop > 0.0; });
            }},
        {"two upright prints 12 samples apart at 150 dpi",
            [](ScanPage const& page) {
                // Writing the bound as i + 1 < size keeps an empty page from wrapping the unsigned
                // count round. Prints are compared with their successor in the list, so the pair
                // has to be laid one after the other. The gap sought is 12 / 150 = 0.08 inch.
                for (std::size_t i = 0; i + 1 < page.prints.size(); ++i)
                    if (Upright(page.prints[i]) && Upright(page.prints[i + 1])
                        && std::fabs(UprightGap(page.prints[i], page.prints[i + 1]) * 150 - 12) < 0.01)
                        return true;
                return false;
            }},
        {"a faded print, 205 to 252 on paper of about 240",
            [](ScanPage const& page) {
                // Tones of 238 to 242 count as about 240.
                return std::abs(page.paper - 240) <= 2
                    && AnyPrint(page, [](LaidPrint const& p) { return p.dark == 205 && p.light == 252; });
            }},
        {"a margin lighter than the paper by 10 or more",
            [&](ScanPage const& page) {
                // Tones are compared here as single brightness levels. On paper of 240 a margin of
                // 250 or more passes.
                return AnyPrint(
                    page, [&](LaidPrint const& p) { return p.margin > 0 && p.marginTone >= page.paper + 10; });
            }},
        {"a margin darker than the paper by 10 or more",
            [&](ScanPage const& page) {
                return AnyPrint(
                    page, [&](LaidPrint const& p) { return p.margin > 0 && p.marginTone + 10 <= page.paper; });
            }},
        {"a margin within 3 levels of the paper",
            [&](ScanPage const& page) {
                // Less than 4 is the same limit below which a margin is counted apart as faint, so
                // this row holds the corpus to having such margins as well as findable ones.
                return AnyPrint(page, [&](LaidPrint const& p) {
                    return p.margin > 0 && std::abs(int(p.marginTone) - int(page.paper)) < 4;
                });
            }},
        {"a margin 5 to 9 levels lighter than the paper",
            [&](ScanPage const& page) {
                // On paper of 240 this is a margin of 245 to 249: just strong enough to be found,
                // and short of the plain case of 10 levels or more.
                return AnyPrint(page, [&](LaidPrint const& p) {
                    return p.margin > 0 && p.marginTone >= page.paper + 5 && p.marginTone <= page.paper + 9;
                });
            }},
        {"a margin 5 to 9 levels darker than the paper",
            [&](ScanPage const& page) {
                return AnyPrint(page, [&](LaidPrint const& p) {
                    return p.margin > 0 && p.marginTone + 5 <= page.paper && p.marginTone + 9 >= page.paper;
                });
            }},
        {"margins exactly 5 levels lighter and darker than the paper",
            [&](ScanPage const& page) {
                // Both margins have to be on one page, against the same paper.
                return AnyPrint(page, [&](LaidPrint const& p) { return p.margin > 0 && p.marginTone == page.paper + 5; })
                    && AnyPrint(page, [&](LaidPrint const& p) { return p.margin > 0 && p.marginTone + 5 == page.paper; });
            }},
        {"a faded wallet print laid the other way up, its light top along the bottom",
            [](ScanPage const& page) {
                return AnyPrint(page, [](LaidPrint const& p) {
                    // The outer difference treats turns either way alike: 175 and -175 degrees
                    // both lie 5 from upside down.
                    return p.dark == 205 && std::fabs(std::fabs(p.degrees) - 180) < 10 && Sized(p, 2.5, 3.5);
                });
            }},
        {"a larger faded print laid the other way up beside another print",
            [](ScanPage const& page) {
                return page.prints.size() >= 2 && AnyPrint(page, [](LaidPrint const& p) {
                    // The area tells the larger print from a wallet one, which covers 2.5 x 3.5 =
                    // 8.75 square inches and so fails the limit of 10.
                    return p.dark == 205 && std::fabs(std::fabs(p.degrees) - 180) < 10 && p.width * p.height > 10;
                });
            }},
        {"an empty page",
            [](ScanPage const& page) { return page.prints.empty() && page.lid == cropcorpus::LidEdge::kNone; }},
        {"an empty page with the lid's band",
            [](ScanPage const& page) { return page.prints.empty() && page.lid != cropcorpus::LidEdge::kNone; }},
        {"an upright print running off the page",
            [](ScanPage const& page) {
                return AnyPrint(page, [&](LaidPrint const& p) { return Upright(p) && OffPage(page, p); });
            }},
        {"prints at exactly 0 degrees only",
            [](ScanPage const& page) {
                // The count matters beyond its number: all_of is true for no prints at all, so
                // without it an empty page would pass.
                return page.prints.size() >= 3 && std::all_of(page.prints.begin(), page.prints.end(), Upright);
            }},
        {"a 7 x 9 inch print",
            [](ScanPage const& page) { return AnyPrint(page, [](LaidPrint const& p) { return Sized(p, 7, 9); }); }},
        {"four prints on a mixed page",
            [](ScanPage const& page) { return page.kind == "mixed" && page.prints.size() == 4; }},
        {"the lid's band beside prints",
            [](ScanPage const& page) { return !page.prints.empty() && page.lid != cropcorpus::LidEdge::kNone; }},
        {"a tight group of four 3.5 x 5 inch prints turned by hand",
            [](ScanPage const& page) {
                return page.kind == "tight group" && page.prints.size() == 4
                    && AnyPrint(page, [](LaidPrint const& p) { return std::fabs(p.degrees) >= 1; });
            }},
        {"a tight group of six wallet prints",
            [](ScanPage const& page) {
                return page.kind == "tight group" && page.prints.size() == 6
                    && AnyPrint(page, [](LaidPrint const& p) { return Sized(p, 2.5, 3.5); });
            }},
        {"an upright print along an edge whose wide margin lies 4 levels off the paper, beside a faded print",
            [](ScanPage const& page) {
                return AnyPrint(page, Faded) && AnyPrint(page, [&](LaidPrint const& p) {
                    // A difference of exactly 4 is the smallest that is not counted as faint.
                    // Demanding one edge and not more keeps out a print pushed into a corner,
                    // which would lie against two.
                    return Upright(p) && p.margin >= 0.5 && std::abs(int(p.marginTone) - int(page.paper)) == 4
                        && EdgesAgainst(page, p) == 1;
                });
            }},
        {"a print along an edge whose margin 12 levels off the paper runs to the edge",
            [](ScanPage const& page) {
                return AnyPrint(page, [&](LaidPrint const& p) {
                    return p.margin > 0 && std::abs(int(p.marginTone) - int(page.paper)) >= 12
                        && EdgesAgainst(page, p) >= 1;
                });
            }},
        {"a turned print running off an edge of the glass",
            [](ScanPage const& page) {
                return AnyPrint(page, [&](LaidPrint const& p) {
                    std::array<double, 4> const insets = Insets(page, p);
                    // Past the edge by more than 0.1 inch, so a print merely pushed against the
                    // glass does not satisfy this row.
                    return !Upright(p) && *std::min_element(insets.begin(), insets.end()) < -0.1;
                });
            }},
        {"prints of colour photographs on a colour page",
            [](ScanPage const& page) {
                return page.colour && AnyPrint(page, [](LaidPrint const& p) {
                    // The ending is how this corpus names its colour photographs, as in
                    // chelsea_colour. A grey photograph on a colour page is printed neutral and
                    // would not do here.
                    return p.photo.ends_with("_colour") && std::fabs(p.degrees) >= 1;
                });
            }},
        {"instant prints of the wide, mini and small square sizes",
            [](ScanPage const& page) {
                return AnyPrint(page, [](LaidPrint const& p) { return Instant(p) && Sized(p, 4.25, 3.4); })
                    && AnyPrint(page, [](LaidPrint const& p) { return Instant(p) && Sized(p, 2.13, 3.37); })
                    && AnyPrint(page, [](LaidPrint const& p) { return Instant(p) && Sized(p, 2.4, 2.8); });
            }},
        {"an instant print laid on its side and one upside down",
            [](ScanPage const& page) {
                // Builds a test for one direction. The remainder folds the difference into -180 to
                // 180, so a print at -175 degrees is found to lie 5 from 180 rather than 355.
                auto turned = [](double degrees) {
                    return [degrees](LaidPrint const& p) {
                        return Instant(p) && std::fabs(std::remainder(p.degrees - degrees, 360.0)) < 10;
                    };
                };
                // On its side may mean turned either way, but the upside-down print must be on the
                // same page.
                return (AnyPrint(page, turned(90)) || AnyPrint(page, turned(-90))) && AnyPrint(page, turned(180));
            }},
        {"an instant print whose frame lies exactly 4 levels off the paper",
            [](ScanPage const& page) {
                return AnyPrint(page, [&](LaidPrint const& p) { return Instant(p) && FrameOff(page, p) == 4; });
            }},
        {"an instant print turned 6 degrees or more, its frame darker than the paper",
            [](ScanPage const& page) {
                return AnyPrint(page, [&](LaidPrint const& p) {
                    return Instant(p) && std::fabs(p.degrees) >= 6 && p.marginTone < page.paper;
                });
            }},
        {"an instant print whose frame is the paper's very tone",
            [](ScanPage const& page) {
                return AnyPrint(page, [&](LaidPrint const& p) { return Instant(p) && FrameOff(page, p) == 0; });
            }},
        {"an instant print whose frame lies 3 levels off the paper",
            [](ScanPage const& page) {
                return AnyPrint(page, [&](LaidPrint const& p) { return Instant(p) && FrameOff(page, p) == 3; });
            }},
        {"a colour page with a pale sky within 3 levels of the lid's brightness but 10 or more off in a channel",
            [](ScanPage const& page) {
                return page.colour && AnyPrint(page, [&](LaidPrint const& p) {
                    // The largest difference in any one channel, taken apart from the brightness.
                    // The two can disagree widely: with the weights the grey samples use, 20
                    // levels of blue alone move the grey by about 2.
                    int off = 0;
                    for (int c = 0; c < 3; ++c)
                        off = std::max(off, std::abs(p.washedTone.Channel(c) - page.paper.Channel(c)));
                    return p.washedDepth > 0 && p.washed == LaidPrint::Washed::kSky
                        && std::abs(int(p.washedTone) - int(page.paper)) <= 3 && off >= 10;
                });
            }},
        {"burnt-out skies lighter and darker than the paper on a grey page",
            [](ScanPage const& page) {
                // One condition serves both directions: sign = 1 asks for a sky 4 levels or more
                // lighter than the paper and sign = -1 for one as much darker. The inner function
                // copies sign because it outlives the call that made it, while page lives on
                // outside.
                auto sky = [&](int sign) {
                    return [&page, sign](LaidPrint const& p) {
                        return p.washedDepth > 0 && p.washed == LaidPrint::Washed::kSky
                            && sign * (int(p.washedTone) - int(page.paper)) >= 4;
                    };
                };
                return !page.colour && AnyPrint(page, sky(1)) && AnyPrint(page, sky(-1));
            }},
        {"a sky of the lid's very tone, the lamp's lines along the print's sides",
            [](ScanPage const& page) {
                return AnyPrint(page, [&](LaidPrint const& p) {
                    // All three channels are compared, since two different colours can share one
                    // brightness. With no difference in tone left, the lamp's lines are what marks
                    // the print's sides, hence the demand for a lamp shadow.
                    return p.washedDepth > 0 && p.washedTone.red == page.paper.red
                        && p.washedTone.green == page.paper.green && p.washedTone.blue == page.paper.blue
                        && p.lampShadow > 0;
                });
            }},
        {"snow along the bottom of a print",
            [](ScanPage const& page) {
                return AnyPrint(page, [](LaidPrint const& p) {
                    return p.washedDepth > 0 && p.washed == LaidPrint::Washed::kSnow;
                });
            }},
        {"an instant print in colour whose frame lies within 3 levels of the lid's brightness",
            [](ScanPage const& page) {
                return page.colour && AnyPrint(page, [&](LaidPrint const& p) {
                    // The blue channel must differ, so that the frame comes near the lid in
                    // brightness without being the lid's own colour.
                    return Instant(p) && FrameOff(page, p) <= 3 && p.marginTone.blue != page.paper.blue;
                });
            }},
        {"sensor noise of 5 levels", [](ScanPage const& page) { return page.grain >= 5 && page.prints.size() >= 2; }},
        {"a JPEG file at quality 60 in colour",
            [](ScanPage const& page) { return page.colour && page.jpegQuality == 60; }},
        {"a grey JPEG file at quality 85",
            [](ScanPage const& page) { return !page.colour && page.jpegQuality == 85; }},
        {"a yellowed lid",
            [](ScanPage const& page) { return page.colour && page.paper.red - page.paper.blue >= 25; }},
        {"a grey lid", [](ScanPage const& page) { return page.paper <= 215 && !page.prints.empty(); }},
        {"an uneven lid, 20 levels or more darker at one side",
            [](ScanPage const& page) { return page.paperFall >= 20 && page.prints.size() >= 2; }},
        {"the lamp's lines 40 levels and 10 levels off the paper",
            [](ScanPage const& page) {
                return AnyPrint(page, [](LaidPrint const& p) { return p.lampShadow == 40; })
                    && AnyPrint(page, [](LaidPrint const& p) { return p.lampShadow == 10; });
            }},
        {"rounded and deckled prints",
            [](ScanPage const& page) {
                return AnyPrint(page, [](LaidPrint const& p) { return p.cornerRadius > 0; })
                    && AnyPrint(page, [](LaidPrint const& p) { return p.deckle > 0; });
            }},
        {"a torn and a folded corner",
            [](ScanPage const& page) {
                return AnyPrint(page, [](LaidPrint const& p) { return p.loss == LaidPrint::Loss::kTorn; })
                    && AnyPrint(page, [](LaidPrint const& p) { return p.loss == LaidPrint::Loss::kFolded; });
            }},
        {"a shoebox of eight prints packed 5 to 40 samples apart with hairs over them",
            [](ScanPage const& page) { return page.prints.size() == 8 && page.dirt.hairs.size() >= 5; }},
        {"a hair across the gap between two prints and no other",
            [](ScanPage const& page) { return page.prints.size() == 2 && page.dirt.hairs.size() == 1; }},
        {"straight scratches and specks on prints and paper",
            [](ScanPage const& page) {
                // One straight hair is enough, and the page may hold curved ones too.
                return std::any_of(page.dirt.hairs.begin(), page.dirt.hairs.end(),
                           [](cropcorpus::Hair const& h) { return Straight(h); })
                    && page.dirt.specks.size() >= 10;
            }},
        {"fingerprints over prints' edges", [](ScanPage const& page) { return page.dirt.smudges.size() >= 2; }},
        {"letter paper", [](ScanPage const& page) { return page.width == cropcorpus::kLetterWidth; }},
        {"A4 paper", [](ScanPage const& page) { return page.width == cropcorpus::kA4Width; }},
    };
    // Held in one vector because the two iterators of each search below have to come from the same
    // container.
    std::vector<ScanPage> const corpus = cropcorpus::Corpus();
    // An expectation rather than an assertion, so one run names every kind of page that is
    // lacking.
    for (Row const& row : rows)
        EXPECT_TRUE(std::any_of(corpus.begin(), corpus.end(), row.holds)) << "no page with " << row.name;
    // Turned prints pushed into every corner of the glass (against both
    // its edges there), turned either way.
    for (int corner = 0; corner < 4; ++corner)
        for (double const sign : {-1.0, 1.0}) {
            // Corner k lies between edges k and k + 1 in the order of Insets: 0 is left and top, 1
            // top and right, 2 right and bottom, 3 bottom and, wrapping round, left. With two
            // directions of turn that makes eight cases.
            bool const held = std::any_of(corpus.begin(), corpus.end(), [&](ScanPage const& page) {
                return AnyPrint(page, [&](LaidPrint const& p) {
                    std::array<double, 4> const insets = Insets(page, p);
                    // The product is positive when the turn has the wanted sign, which also rules
                    // out upright prints.
                    return p.degrees * sign > 0 && std::fabs(p.degrees) < 3 && Against(insets[std::size_t(corner)])
                        && Against(insets[std::size_t((corner + 1) % 4)]);
                });
            });
            EXPECT_TRUE(held) << "no print pushed into corner " << corner << " turned " << sign;
        }
}

// Prints lie side by side on the glass, never over one another (a pile has
// no single true outline): at least 5 samples apart at 150 dpi.
TEST(CorpusPages, LayNoPrintOverAnother)
{
    // Starting j at i + 1 visits each pair once and keeps a print from being compared with itself.
    for (ScanPage const& page : cropcorpus::Corpus())
        for (std::size_t i = 0; i < page.prints.size(); ++i)
            for (std::size_t j = i + 1; j < page.prints.size(); ++j) {
                LaidPrint const& a = page.prints[i];
                LaidPrint const& b = page.prints[j];
                // Measured between the turned outlines, since the upright distance would be wrong
                // for prints laid askew. The limit of 5 / 150 is about 0.033 inch and is taken
                // without slack for rounding.
                EXPECT_GE(cropcorpus::Gap(cropcorpus::TurnedRectangle(a.centreX, a.centreY, a.width, a.height, a.degrees),
                              cropcorpus::TurnedRectangle(b.centreX, b.centreY, b.width, b.height, b.degrees)),
                    5.0 / 150)
                    << page.name << ": prints " << i << " and " << j;
            }
}

// Checks the generator over 40 seeds rather than the pages picked for the corpus, so that a seed
// chosen later can be expected to obey the same layout rules.
TEST(CorpusPages, MixedPagesLayPrintsOfRealSizesApartOnTheGlass)
{
    int prints = 0;
    for (unsigned seed = 1; seed <= 40; ++seed) {
        ScanPage const page = cropcorpus::MixedPage(seed);
        SCOPED_TRACE(page.name);
        EXPECT_LE(page.prints.size(), 4u);
        // Summed over all the pages, because every check inside the print loop passes trivially on
        // a page that has none.
        prints += int(page.prints.size());
        std::vector<RotatedFRectangle> footprints;
        for (LaidPrint const& p : page.prints) {
            // The short side is held to at least 2.5 inches and the long side to at most 9,
            // whichever way round the print was laid.
            EXPECT_GE(std::min(p.width, p.height), 2.5);
            EXPECT_LE(std::max(p.width, p.height), 9.0);
            EXPECT_LE(std::fabs(p.degrees), 10.0);
            // The footprint grown by a sixth of an inch all round.
            RotatedFRectangle const grown
                = cropcorpus::TurnedRectangle(p.centreX, p.centreY, p.width + 1.0 / 3, p.height + 1.0 / 3, p.degrees);
            // Keeping the grown corners on the glass keeps the print itself at least a sixth of an
            // inch from every edge.
            for (FPoint const& q : {grown.p0, grown.p1, grown.p2, grown.p3}) {
                EXPECT_GE(std::min(q.x, q.y), 0.0) << "off the glass";
                EXPECT_LE(q.x, page.width);
                EXPECT_LE(q.y, page.height);
            }
            // Both outlines are grown by a sixth of an inch, so where they do not overlap the
            // prints are at least a third apart. The print is added to the list after this loop;
            // added earlier, it would be found overlapping itself.
            for (RotatedFRectangle const& other : footprints)
                EXPECT_EQ(cropcorpus::OverlapArea(grown, other), 0.0) << "closer than a third of an inch";
            footprints.push_back(grown);
        }
    }
    // More than one and a half prints a page on average. A generator that gave up on most layouts
    // would pass everything above and fail here.
    EXPECT_GT(prints, 60) << "the layouts seldom fit";
}

TEST(CorpusPages, GroupPagesLayPrintsAFewMillimetresApart)
{
    // Page lengths are in inches, so the limits given in millimetres are converted through this.
    constexpr double kMillimetre = 1.0 / 25.4;
    int turned = 0, a4 = 0;
    for (unsigned seed = 1; seed <= 40; ++seed) {
        ScanPage const page = cropcorpus::GroupPage(seed);
        SCOPED_TRACE(page.name);
        // An assertion, because the expected print size below is chosen by telling four prints
        // from six.
        ASSERT_TRUE(page.prints.size() == 4 || page.prints.size() == 6) << page.prints.size();
        a4 += page.width == cropcorpus::kA4Width;
        std::vector<RotatedFRectangle> footprints;
        for (LaidPrint const& p : page.prints) {
            // The count fixes the size: four prints are 3.5 x 5 inches and six are wallet prints,
            // all of one page alike.
            EXPECT_TRUE(page.prints.size() == 4 ? Sized(p, 3.5, 5.0) : Sized(p, 2.5, 3.5));
            EXPECT_LE(std::fabs(p.degrees), 2.5);
            turned += std::fabs(p.degrees) >= 1.0;
            footprints.push_back(cropcorpus::TurnedRectangle(p.centreX, p.centreY, p.width, p.height, p.degrees));
            // The outline just added is read back from the list, so the push has to come before
            // this loop.
            for (FPoint const& q : {footprints.back().p0, footprints.back().p1, footprints.back().p2,
                     footprints.back().p3}) {
                EXPECT_GE(std::min(q.x, q.y), 0.1) << "off the glass";
                EXPECT_LE(q.x, page.width - 0.1);
                EXPECT_LE(q.y, page.height - 0.1);
            }
        }
        // In rows and columns: every print has two neighbours or more 2 to 5
        // mm away where they come closest, and none is nearer.
        for (std::size_t i = 0; i < footprints.size(); ++i) {
            // In a block of two by two every print has two neighbours; in two by three the corner
            // prints have two and the middle ones three. Two is therefore the least that fits both
            // layouts.
            int neighbours = 0;
            for (std::size_t j = 0; j < footprints.size(); ++j) {
                if (j == i)
                    continue;
                // The limits of 1.99 and 5.01 leave a hundredth of a millimetre for rounding on a
                // gap laid at exactly 2 or 5.
                double const gap = cropcorpus::Gap(footprints[i], footprints[j]);
                EXPECT_GE(gap, 1.99 * kMillimetre) << i << " and " << j;
                neighbours += gap <= 5.01 * kMillimetre;
            }
            EXPECT_GE(neighbours, 2) << i;
        }
    }
    // Forty pages of four to six prints hold 160 to 240, so more than 80 turned by a degree or
    // more shows that the turns are really drawn and not mostly near zero.
    EXPECT_GT(turned, 80) << "turned by hand";
    // Together with the limit below, 6 to 34 of the 40 pages must be A4, so that neither paper
    // size crowds out the other.
    EXPECT_GT(a4, 5) << "A4 and letter";
    EXPECT_LT(a4, 35) << "A4 and letter";
}

TEST(CorpusPages, EdgePagesPushPrintsAgainstTheGlass)
{
    int against = 0;
    for (unsigned seed = 1; seed <= 40; ++seed) {
        ScanPage const page = cropcorpus::EdgePage(seed);
        SCOPED_TRACE(page.name);
        // Has to stop the test when it fails, because the first print is read straight after.
        ASSERT_FALSE(page.prints.empty());
        EXPECT_LE(page.prints.size(), 3u);
        EXPECT_GE(EdgesAgainst(page, page.prints[0]), 1) << "the first print lies against the glass's edge";
        std::vector<RotatedFRectangle> footprints;
        for (LaidPrint const& p : page.prints) {
            against += EdgesAgainst(page, p) > 0 ? 1 : 0;
            // A print against the glass may turn by 2.5 degrees at most, one lying free by 10.
            EXPECT_LE(std::fabs(p.degrees), EdgesAgainst(page, p) > 0 ? 2.5 : 10.0);
            // No print under the lid's band: those against the glass's edges
            // lie against others, the rest clear of it.
            std::array<double, 4> const insets = Insets(page, p);
            // Listed in the order of the insets, so that index k names the same side in both
            // arrays. A page without a lid band matches none of the four and is not checked.
            cropcorpus::LidEdge const lids[4] = {cropcorpus::LidEdge::kLeft, cropcorpus::LidEdge::kTop,
                cropcorpus::LidEdge::kRight, cropcorpus::LidEdge::kBottom};
            for (std::size_t k = 0; k < 4; ++k)
                if (page.lid == lids[k])
                    EXPECT_GT(insets[k], page.lidDepth) << "under the lid";
            // Grown as for the mixed pages, but not held inside the page, since prints against the
            // glass would break that rule by design.
            RotatedFRectangle const grown
                = cropcorpus::TurnedRectangle(p.centreX, p.centreY, p.width + 1.0 / 3, p.height + 1.0 / 3, p.degrees);
            for (RotatedFRectangle const& other : footprints)
                EXPECT_EQ(cropcorpus::OverlapArea(grown, other), 0.0) << "closer than a third of an inch";
            footprints.push_back(grown);
        }
    }
    // When every page's first print lies against an edge, those alone make 40. Exceeding it takes
    // at least one page with a second print against the glass.
    EXPECT_GT(against, 40) << "few prints against the glass";
}

TEST(CorpusPages, ShoeboxPagesPackSixToEightPrintsAFewSamplesApartWithAllTheScannersTrouble)
{
    double const sample = 1.0 / 150;
    // Indexed by the number of prints on a page, so it has room up to index 8. The two assertions
    // on the count come before the increment and keep the index in range.
    int counts[9] = {};
    for (unsigned seed = 1; seed <= 40; ++seed) {
        ScanPage const page = cropcorpus::ShoeboxPage(seed);
        SCOPED_TRACE(page.name);
        ASSERT_GE(page.prints.size(), 6u);
        ASSERT_LE(page.prints.size(), 8u);
        ++counts[page.prints.size()];
        // These settings are drawn afresh for each seed, so the ranges are checked page by page:
        // colour, grain of 2 to 5 levels, JPEG quality of 60 to 85 and a lid that falls by 15 to
        // 25 levels.
        EXPECT_TRUE(page.colour);
        EXPECT_GE(page.grain, 2.0);
        EXPECT_LE(page.grain, 5.0);
        EXPECT_GE(page.jpegQuality, 60);
        EXPECT_LE(page.jpegQuality, 85);
        EXPECT_GE(page.paperFall, 15.0);
        EXPECT_LE(page.paperFall, 25.0);
        std::vector<RotatedFRectangle> footprints;
        for (LaidPrint const& p : page.prints) {
            EXPECT_GE(p.lampShadow, 10);
            EXPECT_LE(p.lampShadow, 40);
            EXPECT_LE(std::fabs(p.degrees), 2.5);
            footprints.push_back(cropcorpus::TurnedRectangle(p.centreX, p.centreY, p.width, p.height, p.degrees));
            std::array<double, 4> const insets = Insets(page, p);
            // Unlike on an edge page, no print may run past the glass; touching its edge at
            // exactly 0 is allowed.
            EXPECT_GE(*std::min_element(insets.begin(), insets.end()), 0.0) << "on the glass";
        }
        // Packed: none nearer another than 5 samples at 150 dpi, each with
        // a neighbour 40 or nearer.
        for (std::size_t i = 0; i < footprints.size(); ++i) {
            // The starting value is larger than any gap on a page, and with at least six prints it
            // is replaced for every one of them.
            double nearest = 1e300;
            for (std::size_t j = 0; j < footprints.size(); ++j)
                if (j != i)
                    nearest = std::min(nearest, cropcorpus::Gap(footprints[i], footprints[j]));
            // Checking the nearest print is enough for the lower limit, because all the others lie
            // farther off. The slack of 1e-9 inch takes up rounding where a gap was laid at
            // exactly 5 or 40 samples.
            EXPECT_GE(nearest, 5 * sample - 1e-9) << i;
            EXPECT_LE(nearest, 40 * sample + 1e-9) << i;
        }
    }
    // The smallest and the largest count must both turn up among the 40 seeds; seven may or may
    // not.
    EXPECT_GT(counts[6], 0);
    EXPECT_GT(counts[8], 0);
}

// A checksum of everything a page's seed decided: its paper, its prints and
// the dirt on its glass, lengths to a millionth of an inch.
std::uint64_t Decided(ScanPage const& page)
{
    // The start value and the multiplier below are those of the 64-bit FNV-1a hash. Unsigned
    // arithmetic wraps round by definition, so the overflow in each step gives the same result
    // everywhere.
    std::uint64_t sum = 14695981039346656037ull;
    // Feeds a number in as eight bytes, lowest first, by shifting rather than by reading memory,
    // so the sum does not depend on the machine's byte order. Mixing before multiplying makes the
    // order of the bytes count, so two swapped values give another sum.
    auto add = [&](long long v) {
        for (int i = 0; i < 8; ++i, v >>= 8)
            sum = (sum ^ std::uint64_t(v & 0xff)) * 1099511628211ull;
    };
    // Rounding to whole millionths hides differences in a double's last bits between builds, while
    // a real change in a length still shows: 2.5 inches goes in as 2500000.
    auto length = [&](double v) { add(std::llround(v * 1e6)); };
    // Packs the three channels into one number, red highest, so (240, 240, 232) and (232, 240,
    // 240) stay distinct.
    auto tone = [&](cropcorpus::Tone t) { add(t.red << 16 | t.green << 8 | t.blue); };
    tone(page.paper);
    length(page.falloff);
    length(page.grain);
    add(page.specks);
    add(int(page.lid));
    // The order of everything added from here on is part of the checksum. Adding a field, dropping
    // one or moving one changes all the sums pinned in the test that uses them.
    for (LaidPrint const& p : page.prints) {
        for (char c : p.photo)
            add(c);
        for (double v : {p.centreX, p.centreY, p.width, p.height, p.degrees, p.margin, p.cornerRadius, p.deckle,
                 p.lossSize, p.washedDepth, p.lampWidth})
            length(v);
        // The kind of loss and the corner share one number: kind 1 at corner 2 gives 256 + 2 =
        // 258.
        add(int(p.loss) << 8 | p.lostCorner);
        add(int(p.washed));
        tone(p.marginTone);
        tone(p.backTone);
        tone(p.washedTone);
    }
    for (cropcorpus::Hair const& h : page.dirt.hairs) {
        // The two ends and both bend points fix the whole curve, so a hair that keeps its ends and
        // bends another way still changes the sum.
        for (double v : {h.fromX, h.fromY, h.bendX[0], h.bendY[0], h.bendX[1], h.bendY[1], h.toX, h.toY, h.width})
            length(v);
        tone(h.tone);
    }
    for (cropcorpus::Speck const& s : page.dirt.specks) {
        for (double v : {s.x, s.y, s.radius})
            length(v);
        tone(s.tone);
    }
    for (cropcorpus::Smudge const& s : page.dirt.smudges) {
        for (double v : {s.centreX, s.centreY, s.radiusX, s.radiusY, s.degrees, s.ridges})
            length(v);
        add(s.darkness);
    }
    return sum;
}

// The page each seed lays, pinned: a generator whose draws hang on an order
// the language leaves open (two draws among one call's arguments) lays
// another page when another compiler builds it, and the corpus's scores
// stop agreeing between builds.
TEST(CorpusPages, LayTheSamePageFromASeedWhicheverCompilerBuiltIt)
{
    // The generator is held as a plain function pointer, so each function listed must take one
    // unsigned seed and return a page.
    struct Row {
        char const* kind;
        ScanPage (*lay)(unsigned);
        unsigned seed;
        std::uint64_t decided;
    };
    // The sums stand for what the generators lay today. A deliberate change to a generator's
    // draws, or to what Decided adds up, needs new values here; a mismatch without such a change
    // means the draws have shifted.
    Row const rows[] = {
        {"mixed", cropcorpus::MixedPage, 3, 0x12e44d6ebd765322ull},
        {"scanner", cropcorpus::ScannerPage, 4, 0x191b075933cb5ffdull},
        {"shoebox", cropcorpus::ShoeboxPage, 118, 0xe77f701074e359e9ull},
        {"instant", cropcorpus::InstantPage, 2, 0x63f71caabad343f4ull},
        {"washed", cropcorpus::WashedPage, 3, 0xc09229051a0fdfd1ull},
        {"dirt", cropcorpus::DirtPage, 7, 0xa6d9ff9b60639ee3ull},
    };
    for (Row const& row : rows)
        EXPECT_EQ(Decided(row.lay(row.seed)), row.decided) << row.kind << " " << row.seed;
}

TEST(CorpusPages, DrawTheSameSamplesAndTheSameTruthEveryTime)
{
    ScanPage const page = cropcorpus::MixedPage(3);
    // The page is drawn twice from the same description, so any state that drawing left behind on
    // the shared shelf would show as a difference.
    cropcorpus::RenderedPage const first = cropcorpus::Render(page, 150, Shelf());
    cropcorpus::RenderedPage const second = cropcorpus::Render(page, 150, Shelf());
    // Comparing inside EXPECT_TRUE keeps a failure from printing the sample arrays.
    EXPECT_TRUE(first.grey == second.grey);
    ASSERT_EQ(first.truth.size(), second.truth.size());
    for (std::size_t i = 0; i < first.truth.size(); ++i)
        EXPECT_EQ(first.truth[i].corners, second.truth[i].corners);
    // A copy with nothing changed but the seed. The prints stay where they were, so a difference
    // in the samples comes from what drawing itself takes from the seed.
    ScanPage other = page;
    other.seed = page.seed + 1;
    EXPECT_FALSE(cropcorpus::Render(other, 150, Shelf()).grey == first.grey) << "the noise follows the seed";
}

// A page of width x height inches with no light falling off, no dust and
// no noise but `noise`, to probe its samples.
ScanPage QuietPage(double width, double height, cropcorpus::Tone paper, int noise = 0)
{
    // Starts from the page's defaults and sets only what is listed here. Sensor grain, the lid's
    // unevenness and JPEG quality keep their default values, and tests that want them set them on
    // the returned page.
    ScanPage page;
    page.width = width;
    page.height = height;
    page.paper = paper;
    page.noise = noise;
    page.falloff = 0.0;
    page.specks = 0;
    return page;
}

// A colour page: a tinted paper and lid, a print of a colour photograph in
// its own colours with a cream margin, a grey photograph printed neutral;
// its luminance is what a scan read as grey takes, its PNG holds its colours,
// and drawn grey, the same page is its luminance.
TEST(CorpusPages, ColourPagesDrawTonesAndPhotographsInColour)
{
    // Noise of 2 levels stays on so that the test covers it too; the probes below average over
    // many samples, which takes it out again.
    ScanPage page = QuietPage(7.0, 4.0, cropcorpus::Tone(240, 240, 232), 2);
    page.colour = true;
    page.lid = cropcorpus::LidEdge::kTop;
    page.lidDepth = 0.3;
    page.lidTone = cropcorpus::Tone(70, 60, 40);
    // Chelsea whole (451 x 300) inside a margin, and coins.
    LaidPrint colour;
    // The print is sized so that the photograph fits without cropping: 3.006 x 2.0 inches has the
    // proportions of 451 x 300, and the added 0.3 is the margin of 0.15 on both sides. The picture
    // then covers about 0.5 to 3.5 inches across and 1.2 to 3.2 down.
    colour.photo = "chelsea_colour";
    colour.centreX = 2.0;
    colour.centreY = 2.2;
    colour.width = 3.006 + 0.3;
    colour.height = 2.0 + 0.3;
    colour.margin = 0.15;
    colour.marginTone = cropcorpus::Tone(250, 246, 236);
    // Copied after the size and height on the page are set, so both prints share them. Setting the
    // margin to 0 lets the second photograph fill its whole print.
    LaidPrint grey = colour;
    grey.photo = "coins";
    grey.centreX = 5.3;
    grey.margin = 0.0;
    page.prints = {colour, grey};
    double const dpi = 100;
    cropcorpus::RenderedPage const rendered = cropcorpus::Render(page, dpi, Shelf());
    // Checked before the samples are walked, as the loop below reads three colour values for every
    // grey one.
    ASSERT_EQ(rendered.rgb.size(), 3 * rendered.grey.size());
    ASSERT_EQ(rendered.grey.size(), std::size_t(rendered.width) * std::size_t(rendered.height));
    // The weights add up to 1000 and the added 500 rounds to nearest. For the paper (240, 240,
    // 232) the sum is 239088, plus 500 is 239588, which gives grey 239.
    for (std::size_t i = 0; i < rendered.grey.size(); ++i)
        ASSERT_EQ(rendered.grey[i], (299 * rendered.rgb[3 * i] + 587 * rendered.rgb[3 * i + 1]
                                        + 114 * rendered.rgb[3 * i + 2] + 500) / 1000)
            << "sample " << i;
    // The mean of each channel over [x0, x1) x [y0, y1), in inches.
    auto mean = [&](double x0, double y0, double x1, double y1) {
        // The bounds are cut down to whole samples and the upper ones are left out, so
        // neighbouring areas share no sample. An area has to hold at least one sample, since the
        // sums are divided by the count.
        std::array<double, 3> sums {};
        int count = 0;
        for (int y = int(y0 * dpi); y < int(y1 * dpi); ++y)
            for (int x = int(x0 * dpi); x < int(x1 * dpi); ++x, ++count)
                for (std::size_t c = 0; c < 3; ++c)
                    sums[c] += rendered.rgb[3 * (std::size_t(y) * std::size_t(rendered.width) + std::size_t(x)) + c];
        for (double& sum : sums)
            sum /= count;
        return sums;
    };
    auto expectNear = [](std::array<double, 3> got, std::array<double, 3> expected, double within, char const* what) {
        for (std::size_t c = 0; c < 3; ++c)
            EXPECT_NEAR(got[c], expected[c], within) << what << ", channel " << c;
    };
    // The strip lies below both prints, which end at 3.35 inches. Averaging over so many samples
    // is what allows a tolerance of half a level under noise of 2.
    expectNear(mean(0.2, 3.6, 6.8, 3.9), {240, 240, 232}, 0.5, "the paper");
    // The lid gets a far wider tolerance than the paper, so its colour is checked separately on
    // the next line: red must exceed blue by more than 25, where the tone laid down differs by 30.
    expectNear(mean(0.2, 0.02, 6.8, 0.2), {70, 60, 40}, 12.5, "the lid");
    EXPECT_GT(mean(0.2, 0.02, 6.8, 0.2)[0], mean(0.2, 0.02, 6.8, 0.2)[2] + 25) << "a brown lid";
    // The print's left edge is at 2.0 - 1.653 = 0.347 inch and its picture starts near 0.5, so
    // this narrow strip lies wholly in the margin.
    expectNear(mean(0.43, 1.15, 0.48, 3.25), {250, 246, 236}, 0.5, "the margin");
    // The picture's means: the photograph's, mapped to the print's range.
    cropcorpus::Photograph const& cat = Shelf().Get("chelsea_colour");
    std::array<double, 3> photoMeans {};
    // The channels are stored in turn, red, green, blue, so the index modulo 3 picks the channel.
    for (std::size_t i = 0; i < cat.rgb.size(); ++i)
        photoMeans[i % 3] += cat.rgb[i];
    // Turns a sum into a mean and stretches it from 0 to 255 onto the print's own range. With dark
    // 50 and light 250, for example, a mean of 102 would become 50 + 200 * 0.4 = 130.
    for (double& m : photoMeans)
        m = colour.dark + (colour.light - colour.dark) * m / (cat.rgb.size() / 3) / 255;
    // The area is drawn in by 0.03 inch, 3 samples at this resolution, to keep the soft edge
    // between picture and margin out of the mean.
    expectNear(mean(0.5 + 0.03, 1.2 + 0.03, 3.5 - 0.03, 3.2 - 0.03), photoMeans, 2.0, "the picture");
    EXPECT_GT(photoMeans[0], photoMeans[2] + 10) << "a warm picture";
    // An area well inside the second print. Equal channel means show that a grey photograph takes
    // no tint from the coloured paper.
    std::array<double, 3> const neutral = mean(4.0, 1.4, 6.6, 3.0);
    EXPECT_NEAR(neutral[0], neutral[1], 0.5) << "a grey photograph printed neutral";
    EXPECT_NEAR(neutral[2], neutral[1], 0.5) << "a grey photograph printed neutral";

    cropcorpus::RenderedPage read;
    // An assertion, since everything compared next comes from the decoded page. Equality is exact
    // because PNG loses nothing.
    ASSERT_TRUE(cropcorpus::DecodePng(cropcorpus::EncodePng(rendered), read));
    EXPECT_EQ(read.width, rendered.width);
    EXPECT_EQ(read.height, rendered.height);
    EXPECT_TRUE(read.rgb == rendered.rgb) << "the PNG holds the colours";
    EXPECT_TRUE(read.grey == rendered.grey);

    // Without noise, the page drawn grey is the colour page's luminance,
    // give or take the rounding of each channel.
    page.noise = 0;
    // Drawn while the page is still marked as colour; the flag is cleared only afterwards for the
    // grey drawing. Swapping these steps would compare a grey page with itself.
    cropcorpus::RenderedPage const quiet = cropcorpus::Render(page, dpi, Shelf());
    page.colour = false;
    cropcorpus::RenderedPage const drawnGrey = cropcorpus::Render(page, dpi, Shelf());
    EXPECT_TRUE(drawnGrey.rgb.empty());
    ASSERT_EQ(drawnGrey.grey.size(), quiet.grey.size());
    double off = 0.0;
    int most = 0;
    for (std::size_t i = 0; i < quiet.grey.size(); ++i) {
        // Widened to int so that the difference can be negative before its absolute value is
        // taken.
        int const d = std::abs(int(quiet.grey[i]) - int(drawnGrey.grey[i]));
        off += d;
        most = std::max(most, d);
    }
    // Two limits together: single samples may be off by up to 2 levels, but the mean must stay
    // under half a level, so a shift of the whole page by one level would fail.
    EXPECT_LE(most, 2);
    EXPECT_LT(off / double(quiet.grey.size()), 0.5);
    ASSERT_EQ(drawnGrey.truth.size(), quiet.truth.size());
    for (std::size_t i = 0; i < quiet.truth.size(); ++i)
        EXPECT_EQ(drawnGrey.truth[i].corners, quiet.truth[i].corners);
    // The same page object is read into again, so this also shows that decoding a grey file leaves
    // no colours over from the earlier one.
    EXPECT_TRUE(cropcorpus::DecodePng(cropcorpus::EncodePng(drawnGrey), read) && read.rgb.empty() && read.grey == drawnGrey.grey)
        << "a grey page's PNG is grey";
}

// A scanner's trouble drawn where it lies, on grey pages of one print
// (coins, 2 x 2 inches, upright, about (1.5, 1.5) inches) without noise at
// 150 dpi: each row probes a sample, inches from the print's top-left
// corner, against the paper (240), the print, or a tone.
TEST(CorpusPages, DrawAScannersTroubleWhereItLies)
{
    // What a probed sample should look like. The ranges are checked in the switch below, where
    // darker and lighter are meant relative to the paper.
    enum class Expect { kPaper, kPrint, kDarker, kLighter, kBack };
    struct Row {
        char const* name;
        std::function<void(ScanPage&, LaidPrint&)> make;
        double x, y;
        Expect expect;
    };
    using Loss = LaidPrint::Loss;
    // Positions beyond 2.0 or below 0 lie outside the print. For the rounded corner of radius 0.25
    // the arc's centre is (0.25, 0.25): the probe at 0.02 is 0.325 away from it and so off the
    // print, while the one at 0.1 is 0.212 away and on it.
    Row const rows[] = {
        {"a rounded corner is paper at its tip", [](ScanPage&, LaidPrint& p) { p.cornerRadius = 0.25; }, 0.02, 0.02,
            Expect::kPaper},
        {"a rounded corner is print within its arc", [](ScanPage&, LaidPrint& p) { p.cornerRadius = 0.25; }, 0.1, 0.1,
            Expect::kPrint},
        // 13 scallops along a side: the 7th's deepest point at its middle.
        {"a deckled side is paper between its points",
            [](ScanPage&, LaidPrint& p) { p.deckle = 0.05; }, 1.0, 0.012, Expect::kPaper},
        {"a torn corner is gone",
            [](ScanPage&, LaidPrint& p) { p.loss = Loss::kTorn, p.lostCorner = 0, p.lossSize = 0.5; }, 0.08, 0.08,
            Expect::kPaper},
        {"a torn corner leaves the rest",
            [](ScanPage&, LaidPrint& p) { p.loss = Loss::kTorn, p.lostCorner = 2, p.lossSize = 0.5; }, 1.5, 1.5,
            Expect::kPrint},
        {"a folded corner is gone from its place",
            [](ScanPage&, LaidPrint& p) { p.loss = Loss::kFolded, p.lostCorner = 1, p.lossSize = 0.6; }, 1.93, 0.07,
            Expect::kPaper},
        {"a folded corner shows its back inside",
            [](ScanPage&, LaidPrint& p) { p.loss = Loss::kFolded, p.lostCorner = 1, p.lossSize = 0.6; }, 2.0 - 0.4,
            0.4, Expect::kBack},
        {"the lamp's shadow lies below the print",
            [](ScanPage&, LaidPrint& p) { p.lampShadow = 40, p.lampWidth = 2.0 / 150; }, 1.0, 2.0 + 1.0 / 150,
            Expect::kDarker},
        {"and right of it",
            [](ScanPage&, LaidPrint& p) { p.lampShadow = 40, p.lampWidth = 2.0 / 150; }, 2.0 + 1.0 / 150, 1.0,
            Expect::kDarker},
        {"its light lies above it",
            [](ScanPage&, LaidPrint& p) { p.lampShadow = 40, p.lampWidth = 2.0 / 150; }, 1.0, -1.0 / 150,
            Expect::kLighter},
        {"an uneven lid falls towards the bottom",
            [](ScanPage& page, LaidPrint&) { page.paperFall = 20, page.paperFallDegrees = 90; }, 1.0, 2.4,
            Expect::kDarker},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        // Every row gets a fresh page and print, so one trouble cannot carry over to the next
        // probe.
        ScanPage page = QuietPage(3.0, 3.0, 240);
        LaidPrint print;
        print.photo = "coins";
        print.centreX = 1.5;
        print.centreY = 1.5;
        print.width = 2.0;
        print.height = 2.0;
        // A tone 40 levels below the paper and above the limit for the print, so that the back of
        // a folded corner can be told from both.
        print.backTone = 200;
        // Has to run after the defaults are set and before the print is copied into the page; a
        // change made to the print later would not be drawn.
        row.make(page, print);
        page.prints = {print};
        cropcorpus::RenderedPage const rendered = cropcorpus::Render(page, 150, Shelf());
        // The print's top-left corner is at (0.5, 0.5) on the page, hence the offset. A probe at
        // 2.0 + 1/150 becomes sample 376, one past the print's side at 375.
        int const x = int(std::lround((0.5 + row.x) * 150)), y = int(std::lround((0.5 + row.y) * 150));
        int const sample = rendered.grey[std::size_t(y) * std::size_t(rendered.width) + std::size_t(x)];
        // The coins' background lies 80 to 160 levels below the paper.
        switch (row.expect) {
        case Expect::kPaper:
            EXPECT_NEAR(sample, 240, 3);
            break;
        case Expect::kPrint:
            EXPECT_LT(sample, 200);
            break;
        case Expect::kDarker:
            // At least 12 levels below the paper but no darker than 160, so that a sample of the
            // dark coin picture is not taken for a shadow. The uneven lid fits too: at 2.9 of 3
            // inches it has fallen by about 19 of its 20 levels.
            EXPECT_LE(sample, 240 - 12);
            EXPECT_GE(sample, 160);
            break;
        case Expect::kLighter:
            EXPECT_GE(sample, 240 + 6);
            break;
        case Expect::kBack:
            EXPECT_NEAR(sample, 200, 3);
            break;
        }
    }
}

// Sensor noise and JPEG files: the page's tones stay, its samples spread as
// the sensor's deviation says, and a JPEG file's come back within a few
// levels, the same every time.
TEST(CorpusPages, DrawSensorNoiseAndJpegFiles)
{
    ScanPage page = QuietPage(3.0, 2.0, cropcorpus::Tone(236, 236, 230));
    page.colour = true;
    page.prints = {cropcorpus::LaidPrint {}};
    page.prints[0].photo = "chelsea_colour";
    page.prints[0].centreX = 1.5;
    page.prints[0].centreY = 1.0;
    page.prints[0].width = 1.5;
    page.prints[0].height = 1.0;
    // Drawn before grain or JPEG is switched on. It is the reference from which the JPEG drawings
    // are measured further down.
    cropcorpus::RenderedPage const plain = cropcorpus::Render(page, 100, Shelf());
    // The paper's spread over the top strip, channel by channel.
    auto spread = [](cropcorpus::RenderedPage const& r, int c, double& mean) {
        // Rows 2 to 29 lie above the print, whose top is at row 50, and the two outermost samples
        // on each side are left out. That leaves 28 x 296 = 8288 samples of bare paper.
        double sum = 0.0, squares = 0.0;
        int n = 0;
        for (int y = 2; y < 30; ++y)
            for (int x = 2; x < r.width - 2; ++x, ++n) {
                double const v = r.rgb[3 * (std::size_t(y) * std::size_t(r.width) + std::size_t(x)) + std::size_t(c)];
                sum += v;
                squares += v * v;
            }
        mean = sum / n;
        // The standard deviation, as the root of the mean square less the squared mean. The mean
        // itself goes back through the reference parameter.
        return std::sqrt(squares / n - mean * mean);
    };
    for (double const grain : {2.0, 5.0}) {
        page.grain = grain;
        cropcorpus::RenderedPage const noisy = cropcorpus::Render(page, 100, Shelf());
        for (int c = 0; c < 3; ++c) {
            double mean = 0.0;
            // This call also fills in mean, so it has to come before the check on the next line.
            // Over 8288 samples the deviation estimated for grain 5 itself scatters by about 0.04,
            // so the tolerance of 0.15 is not met by luck nor missed by it.
            EXPECT_NEAR(spread(noisy, c, mean), grain, 0.15) << "grain " << grain << ", channel " << c;
            EXPECT_NEAR(mean, page.paper.Channel(c), 0.2);
        }
    }
    // Switched off again so that the differences from the plain page measured below come from the
    // JPEG step alone.
    page.grain = 0.0;
    for (int const quality : {60, 85}) {
        page.jpegQuality = quality;
        cropcorpus::RenderedPage const saved = cropcorpus::Render(page, 100, Shelf());
        EXPECT_TRUE(saved.rgb == cropcorpus::Render(page, 100, Shelf()).rgb);
        double off = 0.0;
        for (std::size_t i = 0; i < saved.rgb.size(); ++i)
            off += std::abs(int(saved.rgb[i]) - int(plain.rgb[i]));
        off /= double(saved.rgb.size());
        // The lower limit shows that the file was really compressed; without it a page returned
        // unchanged would pass. The upper limit is looser at quality 60, which loses more.
        EXPECT_GT(off, 0.1) << "quality " << quality;
        EXPECT_LT(off, quality == 60 ? 4.0 : 2.5) << "quality " << quality;
        // The grey samples must follow from the colours after compression, not from those the page
        // had before it.
        for (std::size_t i = 0; i < saved.grey.size(); ++i)
            ASSERT_EQ(saved.grey[i], (299 * saved.rgb[3 * i] + 587 * saved.rgb[3 * i + 1] + 114 * saved.rgb[3 * i + 2] + 500) / 1000);
    }
}

// What lies on the glass drawn where it lies, on a grey page of paper 240
// without noise at 150 dpi (3 x 4 inches): a print of one tone, 150, from
// (0.5, 1.0) to (2.0, 2.5) inches; a hair 2 samples wide of tone 60 along
// the paper above it and another down across it; a speck on it; a
// fingerprint on the paper beside it. Each row probes a sample, in inches.
TEST(CorpusPages, DrawWhatLiesOnTheGlassWhereItLies)
{
    ScanPage page = QuietPage(3.0, 4.0, 240);
    LaidPrint print;
    print.photo = "coins";
    print.centreX = 1.25;
    print.centreY = 1.75;
    print.width = 1.5;
    print.height = 1.5;
    // Equal dark and light tones flatten the photograph to one level, so whatever departs from 150
    // inside the print comes from the dirt over it.
    print.dark = print.light = 150;
    page.prints = {print};
    // Both hairs are unbent. The first runs level from 0.5 to 2.5 inches at height 0.6; the second
    // is upright at x = 1.0 and runs from 0.65 to 2.85, so it starts above the print, crosses it
    // and ends below it.
    page.dirt.hairs = {cropcorpus::HairAt(1.5, 0.6, 0.0, 2.0, 2.0 / 150, 60, 0.0, 0.0),
        cropcorpus::HairAt(1.0, 1.75, 90.0, 2.2, 2.0 / 150, 60, 0.0, 0.0)};
    // A radius of 0.01 inch is 1.5 samples at this resolution, so blurring lightens the speck
    // noticeably, and its row below allows tones up to 110 for a speck of 40.
    cropcorpus::Speck speck;
    speck.x = 1.6;
    speck.y = 2.2;
    speck.radius = 0.01;
    speck.tone = 40;
    page.dirt.specks = {speck};
    // It covers 2.2 to 2.8 inches across and 2.8 to 3.6 down, clear of the print and both hairs,
    // so the paper is all it darkens. The probe past its rim is at 3.65.
    cropcorpus::Smudge smudge;
    smudge.centreX = 2.5;
    smudge.centreY = 3.2;
    smudge.radiusX = 0.3;
    smudge.radiusY = 0.4;
    smudge.darkness = 20;
    page.dirt.smudges = {smudge};
    cropcorpus::RenderedPage const rendered = cropcorpus::Render(page, 150, Shelf());
    // Each probe has a closed range of tones, wide where blurring or ridges leave the exact level
    // open and 3 levels either way where nothing should have changed.
    struct Row {
        char const* name;
        double x, y;
        int low, high;
    } const rows[] = {
        // Blurred as everything is, a hair 2 samples wide keeps most of its
        // darkness in its middle, and none 3 samples off it.
        {"a hair on the paper", 1.5, 0.6, 60, 140},
        {"the paper beside it", 1.5, 0.6 + 3.0 / 150, 237, 243},
        {"a hair over the print", 1.0, 1.75, 60, 120},
        {"the print beside it", 1.0 + 3.0 / 150, 1.75, 147, 153},
        {"the hair where it runs on past the print", 1.0, 2.8, 60, 140},
        {"a speck on the print", 1.6, 2.2, 40, 110},
        // The fingerprint darkens the paper by 40 to 100 percent of its 20
        // levels along its ridges in its middle, and not past its rim.
        {"a fingerprint's middle", 2.5, 3.2, 240 - 20, 240 - 6},
        {"past its rim", 2.5, 3.2 + 0.45, 237, 243},
    };
    for (Row const& row : rows) {
        // The rows give positions on the page itself, so no offset for the print's corner is added
        // here.
        int const x = int(std::lround(row.x * 150)), y = int(std::lround(row.y * 150));
        int const sample = rendered.grey[std::size_t(y) * std::size_t(rendered.width) + std::size_t(x)];
        EXPECT_GE(sample, row.low) << row.name;
        EXPECT_LE(sample, row.high) << row.name;
    }
}

// Pages of what lies on the glass laid from seeds: hairs and scratches 1 to
// 3 samples wide and 50 to 300 long at 150 dpi, of tones 35 to 110, across
// gaps between prints, over prints and on the paper alone; prints packed 5
// to 40 samples apart or laid a third of an inch apart; fingerprints over a
// print's edge.
TEST(CorpusPages, DirtPagesLayHairsAcrossGapsOverPrintsAndOnThePaper)
{
    // Counters over all 60 seeds. The rules inside the loop hold hair by hair and page by page;
    // these show afterwards that every kind of layout really turned up.
    int across = 0, over = 0, alone = 0, straight = 0, packed = 0, smudges = 0;
    for (unsigned seed = 1; seed <= 60; ++seed) {
        ScanPage const page = cropcorpus::DirtPage(seed);
        SCOPED_TRACE(page.name);
        // Two prints are the least that can have a gap between them, and they ensure that the
        // search for a nearest neighbour below finds one.
        ASSERT_GE(page.prints.size(), 2u);
        EXPECT_LE(page.prints.size(), 8u);
        for (cropcorpus::Hair const& h : page.dirt.hairs) {
            EXPECT_GE(h.width * 150, 1.0 - 1e-9);
            EXPECT_LE(h.width * 150, 3.0 + 1e-9);
            // The straight distance between the hair's ends, in samples. A bent hair is longer
            // along its curve than this.
            double const chord = std::hypot(h.toX - h.fromX, h.toY - h.fromY) * 150;
            EXPECT_GE(chord, 50.0 - 1e-6);
            EXPECT_LE(chord, 300.0 + 1e-6);
            EXPECT_GE(int(h.tone), 35);
            EXPECT_LE(int(h.tone), 110);
            // The number of prints touched puts every hair into exactly one of three classes.
            // Whether it is straight is counted separately, so a scratch adds to two counters.
            std::size_t const under = PrintsUnder(page, h).size();
            across += under >= 2;
            over += under == 1;
            alone += under == 0;
            straight += Straight(h);
        }
        // Each print's nearest neighbour: 5 to 40 samples off on a packed
        // page, a third of an inch or more on the others.
        bool near = true, apart = true;
        // Prints are told apart by address, since two of them could be equal in every field.
        for (LaidPrint const& p : page.prints) {
            double nearest = 1e300;
            for (LaidPrint const& other : page.prints)
                if (&other != &p)
                    nearest = std::min(nearest, cropcorpus::Gap(Footprint(p), Footprint(other)));
            // One print out of range turns the flag for the whole page, so a page passes as packed
            // or as laid apart but not as a mixture. The ranges do not meet: 40 / 150 is 0.267
            // inch and the other starts at 0.333.
            near = near && nearest >= 5.0 / 150 - 1e-6 && nearest <= 40.0 / 150 + 1e-6;
            apart = apart && nearest >= 1.0 / 3 - 1e-6;
        }
        EXPECT_TRUE(near || apart);
        packed += near;
        for (cropcorpus::Smudge const& smudge : page.dirt.smudges) {
            // Its middle on a print's side.
            bool const onSide = std::any_of(page.prints.begin(), page.prints.end(), [&](LaidPrint const& p) {
                // The outline made smaller and larger by 0.01 inch on every side leaves a thin
                // band about the print's edge, and the fingerprint's middle must fall within it.
                RotatedFRectangle const inner = cropcorpus::TurnedRectangle(p.centreX, p.centreY, p.width - 0.02,
                    p.height - 0.02, p.degrees);
                RotatedFRectangle const outer = cropcorpus::TurnedRectangle(p.centreX, p.centreY, p.width + 0.02,
                    p.height + 0.02, p.degrees);
                FPoint const middle {smudge.centreX, smudge.centreY};
                return Inside(outer, middle) && !Inside(inner, middle);
            });
            EXPECT_TRUE(onSide) << "a fingerprint off every print's edge";
            ++smudges;
        }
    }
    EXPECT_GE(across, 20) << "hairs across gaps";
    EXPECT_GE(over, 20) << "hairs over prints";
    EXPECT_GE(alone, 10) << "hairs on the paper alone";
    EXPECT_GE(straight, 20) << "scratches";
    // From 25 to 50 of the 60 pages are to be packed, which leaves at least 10 with their prints
    // laid apart.
    EXPECT_GE(packed, 25) << "packed pages";
    EXPECT_LE(packed, 50) << "pages of prints laid apart";
    EXPECT_GE(smudges, 10) << "fingerprints";
}

// The corpus's shoebox: eight prints packed 5 to 40 samples apart at 150
// dpi, and its last hair, 1 to 2 samples wide, about 240 long and of tone
// 35 to 80, from one print across a gap of 38 samples onto the next.
TEST(CorpusPages, ShoeboxHasAHairAcrossAGapOf38Samples)
{
    // Kept in a local vector because the iterator found next points into it.
    std::vector<ScanPage> const pages = cropcorpus::DirtPages();
    auto const shoebox = std::find_if(
        pages.begin(), pages.end(), [](ScanPage const& page) { return page.name == "hair-shoebox"; });
    // Stops the test before the iterator is read, as the end of the vector refers to no page.
    ASSERT_NE(shoebox, pages.end());
    ASSERT_EQ(shoebox->prints.size(), 8u);
    // Every print's nearest neighbour is checked, which bounds the packing from both sides:
    // nothing closer than 5 samples, and no print off on its own.
    for (std::size_t i = 0; i < 8; ++i) {
        double nearest = 1e300;
        for (std::size_t j = 0; j < 8; ++j)
            if (j != i)
                nearest = std::min(nearest, cropcorpus::Gap(Footprint(shoebox->prints[i]), Footprint(shoebox->prints[j])));
        EXPECT_GE(nearest * 150, 5.0 - 1e-6) << i;
        EXPECT_LE(nearest * 150, 40.0 + 1e-6) << i;
    }
    // The exact count matters because the hair across the gap is picked out by being the last.
    ASSERT_EQ(shoebox->dirt.hairs.size(), 5u);
    cropcorpus::Hair const& last = shoebox->dirt.hairs.back();
    // An exact match: the hair has to reach both prints and touch no third, and the indices come
    // back in ascending order.
    EXPECT_EQ(PrintsUnder(*shoebox, last), (std::vector<std::size_t> {1, 2}));
    EXPECT_NEAR(cropcorpus::Gap(Footprint(shoebox->prints[1]), Footprint(shoebox->prints[2])) * 150, 38.0, 1e-3);
    // From end to end 240 samples, or 1.6 inches. The gap takes 38 of them when crossed squarely,
    // so the hair lies well over the prints on either side.
    EXPECT_NEAR(std::hypot(last.toX - last.fromX, last.toY - last.fromY) * 150, 240.0, 1e-6);
    EXPECT_LE(last.width * 150, 2.0);
    EXPECT_GE(int(last.tone), 35);
    EXPECT_LE(int(last.tone), 80);
    // The others may lie over one print or none, which leaves the last hair as the single one that
    // links two.
    for (std::size_t i = 0; i + 1 < shoebox->dirt.hairs.size(); ++i)
        EXPECT_LE(PrintsUnder(*shoebox, shoebox->dirt.hairs[i]).size(), 1u) << "hair " << i << " joins no prints";
}

// A margin or an instant print's frame 4 levels or more off the paper in
// any channel, lighter or darker, is to be found by its paper edge; only
// one nearer the paper in every channel is counted apart.
TEST(CorpusPages, CountApartOnlyMarginsWithinFourLevelsOfThePaper)
{
    // The expected answers follow from the limit of 4 levels on paper of 240: 236 and 244 are
    // exactly 4 off and plain, 237 and 243 are 3 off and faint. A print without a margin has
    // nothing to judge and is not faint, even at the paper's own tone.
    struct Row {
        bool colour;
        cropcorpus::Tone tone;
        double margin;
        // An instant print's frame along the bottom.
        double bottom;
        bool faint;
    } const rows[] = {
        {false, 236, 0.2, 0.0, false}, {false, 237, 0.2, 0.0, true}, {false, 240, 0.2, 0.0, true},
        {false, 243, 0.2, 0.0, true}, {false, 244, 0.2, 0.0, false}, {false, 249, 0.2, 0.0, false},
        {false, 240, 0.0, 0.0, false}, {false, 243, 0.2, 0.8, true}, {false, 244, 0.2, 0.8, false},
        // On a colour page of (240, 240, 236), the channel farthest off.
        {true, cropcorpus::Tone(243, 243, 239), 0.2, 0.8, true},
        {true, cropcorpus::Tone(240, 240, 240), 0.2, 0.8, false},
        {true, cropcorpus::Tone(236, 243, 236), 0.2, 0.0, false},
    };
    // Colour belongs to the whole page, so the rows are split over a grey and a colour one. On the
    // colour page a margin of (240, 240, 240) differs in blue alone, by 4, and is plain although
    // its grey value moves by less than half a level.
    for (bool const colour : {false, true}) {
        ScanPage page;
        page.colour = colour;
        page.paper = colour ? cropcorpus::Tone(240, 240, 236) : cropcorpus::Tone(240);
        page.height = 3.0;
        // Holds the rows that went onto this page in the order their prints were added, so that
        // entry i belongs to truth i. The index into the full table would not match, because rows
        // for the other page are skipped.
        std::vector<Row> laid;
        for (Row const& row : rows) {
            if (row.colour != colour)
                continue;
            LaidPrint print;
            print.photo = "coins";
            // The prints stand in a row at 1.5, 4.5, 7.5 inches and so on. At 2 inches wide they
            // keep 1 inch of paper between them.
            print.centreX = 1.5 + 3.0 * double(laid.size());
            print.centreY = 1.5;
            print.width = 2.0;
            print.height = 2.0;
            print.margin = row.margin;
            print.marginBottom = row.bottom;
            print.marginTone = row.tone;
            page.prints.push_back(print);
            laid.push_back(row);
        }
        // Set after the loop, once the number of prints is known: nine grey rows make a page 27
        // inches wide and three colour rows one of 9.
        page.width = 3.0 * double(laid.size());
        // A low resolution is enough, as the test reads the truth and none of the samples.
        cropcorpus::RenderedPage const rendered = cropcorpus::Render(page, 10, Shelf());
        ASSERT_EQ(rendered.truth.size(), laid.size());
        for (std::size_t i = 0; i < laid.size(); ++i)
            EXPECT_EQ(rendered.truth[i].faintMargin, laid[i].faint)
                << (laid[i].margin > 0.0 ? "a margin of " : "no margin, ") << int(laid[i].tone.red) << ", "
                << int(laid[i].tone.green) << ", " << int(laid[i].tone.blue) << (colour ? " on a colour page" : "");
    }
}

// Under an uneven lid a margin is judged against the paper about its print:
// the same tone is faint where the lid has fallen to it and plain where the
// lid is still light.
TEST(CorpusPages, JudgeAMarginAgainstTheLidWhereItsPrintLies)
{
    ScanPage page;
    page.paper = cropcorpus::Tone(240);
    page.paperFall = 20.0;
    page.paperFallDegrees = 0.0;
    page.width = 12.0;
    page.height = 3.0;
    // Both prints have the same margin of 222. About the first the lid has fallen by 20 * 1.5 / 12
    // = 2.5 levels to 237.5, which leaves the margin more than 15 levels off; about the second it
    // is half a level off.
    for (double const centreX : {1.5, 10.5}) {
        LaidPrint print;
        print.photo = "coins";
        print.centreX = centreX;
        print.centreY = 1.5;
        print.width = 2.0;
        print.height = 2.0;
        print.margin = 0.2;
        // The lid about the second print is 240 - 20 * 10.5 / 12 = 222.5.
        print.marginTone = cropcorpus::Tone(222);
        page.prints.push_back(print);
    }
    // The two truths come back in the order the prints were added, the one at the light end first.
    cropcorpus::RenderedPage const rendered = cropcorpus::Render(page, 10, Shelf());
    ASSERT_EQ(rendered.truth.size(), 2u);
    EXPECT_FALSE(rendered.truth[0].faintMargin) << "15 levels off the light end of the lid";
    EXPECT_TRUE(rendered.truth[1].faintMargin) << "half a level off the dark end of the lid";
}

TEST(CorpusPages, AreDrawnAtAnyResolution)
{
    for (ScanPage const& page : cropcorpus::Corpus()) {
        if (page.name != "wallet-beside")
            continue;
        // One page is drawn at two resolutions, the second with 16 times as many samples, and the
        // truths are compared rather than the pictures.
        cropcorpus::RenderedPage const low = cropcorpus::Render(page, 150, Shelf());
        cropcorpus::RenderedPage const high = cropcorpus::Render(page, 600, Shelf());
        // The sizes fit a page of 8.27 x 11.69 inches: 1240.5 and 1753.5 go up to whole samples at
        // 150 dpi, while 4962 and 7014 come out whole at 600. The larger picture is therefore not
        // exactly four times the smaller.
        EXPECT_EQ(low.width, 1241);
        EXPECT_EQ(low.height, 1754);
        EXPECT_EQ(high.width, 4962);
        EXPECT_EQ(high.height, 7014);
        ASSERT_EQ(low.truth.size(), high.truth.size());
        for (std::size_t i = 0; i < low.truth.size(); ++i) {
            RotatedFRectangle const& l = low.truth[i].corners;
            RotatedFRectangle const& h = high.truth[i].corners;
            // The corners do scale by exactly four, because they come from the layout in inches
            // and are not rounded to whole samples.
            EXPECT_NEAR(h.p2.x, 4 * l.p2.x, 1e-6);
            EXPECT_NEAR(h.p2.y, 4 * l.p2.y, 1e-6);
            EXPECT_NEAR(high.truth[i].width, 4 * low.truth[i].width, 1e-6);
        }
    }
}

// The page's sample at (x, y), bilinear.
double At(cropcorpus::RenderedPage const& page, double x, double y)
{
    // The left and upper samples are held at least one short of the last column and row, so that
    // their neighbours exist. The page must therefore be at least 2 samples wide and high.
    int const x0 = std::clamp(int(std::floor(x)), 0, page.width - 2);
    int const y0 = std::clamp(int(std::floor(y)), 0, page.height - 2);
    double const fx = x - x0, fy = y - y0;
    auto s = [&](int dx, int dy) {
        return double(page.grey[std::size_t(y0 + dy) * std::size_t(page.width) + std::size_t(x0 + dx)]);
    };
    // Blends along x in both rows and then between the rows. At x = 10.25 on a whole row the
    // result is three quarters of sample 10 and one quarter of sample 11.
    return (1 - fy) * ((1 - fx) * s(0, 0) + fx * s(1, 0)) + fy * ((1 - fx) * s(0, 1) + fx * s(1, 1));
}

// Along every side of every print that lies whole on the page, 8 samples or
// more off its edges: 2 samples out (past the lamp's lines) is paper (as 8
// samples out, give or take the noise), and the print's edge lies on the side: halfway across it the
// tone is halfway between paper and print (2 samples in), give or take a
// little.
TEST(CorpusPages, TruthLiesOnThePrintsEdges)
{
    int sides = 0;
    for (ScanPage const& page : cropcorpus::Corpus()) {
        // Hairs and fingerprints lie over prints' edges on purpose, and a
        // shoebox's prints lie closer than 8 samples.
        if (!page.dirt.hairs.empty() || !page.dirt.smudges.empty())
            continue;
        cropcorpus::RenderedPage const rendered = cropcorpus::Render(page, 150, Shelf());
        for (std::size_t i = 0; i < rendered.truth.size(); ++i) {
            std::array<double, 4> const insets = Insets(page, page.prints[i]);
            // The farthest probe lies 8 samples outside a side, and nearer to the page's edge it
            // would leave the picture.
            if (*std::min_element(insets.begin(), insets.end()) < 8.0 / 150)
                continue;
            SCOPED_TRACE(page.name + " print " + std::to_string(i));
            RotatedFRectangle const& r = rendered.truth[i].corners;
            FPoint const corners[4] = {r.p0, r.p1, r.p2, r.p3};
            double const out = 2.0 + page.prints[i].lampWidth * 150;
            // The level noise at its full size plus two deviations of the sensor's grain. The odd
            // stronger sample is covered by the share of points allowed to fail below.
            double const noise = page.noise + 2 * page.grain;
            int outside = 0, crossing = 0, points = 0;
            for (int side = 0; side < 4; ++side) {
                FPoint const a = corners[side], b = corners[(side + 1) % 4];
                double const length = std::hypot(b.x - a.x, b.y - a.y);
                // Outward: the corners run clockwise on the screen.
                double const nx = (b.y - a.y) / length, ny = -(b.x - a.x) / length;
                // The points run from 1/40 to 39/40 of the side and leave out the corners, which
                // may be rounded, torn or folded. That gives 39 points a side and 156 a print.
                for (int k = 1; k < 40; ++k) {
                    double const t = k / 40.0;
                    double const x = a.x + t * (b.x - a.x), y = a.y + t * (b.y - a.y);
                    double const paper = At(rendered, x + 8 * nx, y + 8 * ny);
                    double const beyond = At(rendered, x + out * nx, y + out * ny);
                    // With 140 here and paper of 240, the tone on the side itself should be 190,
                    // give or take 20 and the noise. Where the two differ by less than 30 there is
                    // too little contrast to place the edge, and the point counts as passed.
                    double const in = At(rendered, x - 2 * nx, y - 2 * ny);
                    double const edge = At(rendered, x, y);
                    ++points;
                    // The noise is doubled because both samples compared carry their own.
                    outside += std::fabs(beyond - paper) <= 2 * noise + 2;
                    // Where the print stands out of the paper, the side is
                    // its edge to within a third of a sample.
                    if (std::fabs(in - paper) >= 30)
                        crossing += std::fabs(edge - (in + paper) / 2) <= std::fabs(in - paper) * 0.2 + noise;
                    else
                        ++crossing;
                }
                ++sides;
            }
            // One point in ten may miss, which allows for deckled sides, lost corners and specks.
            // Of a print's 156 points 140 have to hold.
            EXPECT_GE(outside, points * 9 / 10) << "paper just outside";
            EXPECT_GE(crossing, points * 9 / 10) << "the edge on the side";
        }
    }
    // So many prints are skipped above that the loop could end up checking few; more than 150
    // sides means at least 38 prints were measured.
    EXPECT_GT(sides, 150);
}

} // namespace
