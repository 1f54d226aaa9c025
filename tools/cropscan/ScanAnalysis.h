#pragma once

#include "crop/RotatedFRectangle.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace cropscan {

class Workspace;

// A scan as the analysis starts from it: grey samples (0 black, 255 white),
// rows top down, or for a colour scan its red, green and blue planes, and,
// when the image had one, its transparency. A scan may come already made
// `factor` times smaller each way, as the analysis would make it (see
// WorkingFactor): a plane then holds (width / factor) x (height / factor)
// samples, each the rounded mean of a factor x factor block, and there is
// no transparency, while `width` and `height` stay the scan's.
struct Scan {
    std::int32_t width = 0;
    std::int32_t height = 0;
    // A grey scan's samples; empty for a colour scan.
    std::vector<std::uint8_t> grey;
    std::vector<std::uint8_t> alpha;
    std::int32_t factor = 1;
    // A colour scan's red, green and blue planes, one after another, each
    // as a grey scan's samples would be; empty for a grey scan.
    std::vector<std::uint8_t> colour;
    // The resolution in dots per inch it was read for (ReadScan), which set
    // `factor`; 0 when it was not read from a file.
    double resolution = 0.0;

    // The planes the analysis reads: 1 for a grey scan, 3 for a colour one.
    int Channels() const { return colour.empty() ? 1 : 3; }
    std::uint8_t const* Channel(int channel) const
    {
        return colour.empty() ? grey.data() : colour.data() + std::size_t(channel) * (colour.size() / 3);
    }
};

// The resolution a scan is taken at when neither the caller nor its file
// says.
constexpr double kDefaultResolution = 300.0;

// What the caller chooses: the scan's resolution in dots per inch (it sets
// the analysis's smoothing and separations, and the sizes below scale with
// it) and the side of the tiles the planes are worked in. `beforeStep`,
// when set, is called before each step the analysis takes on one print
// (the fit to the sides, the seams step, the margin step, the faint-side
// step, the lamp-line step, the scan-border step, the splitting), with the
// step's name and the print's rectangle on the scan: what it throws is that
// step failing on that print, so that tests can make a step fail where they
// choose.
struct Settings {
    double resolution = kDefaultResolution;
    std::int32_t tile = 512;
    std::function<void(char const* step, CropPhotos::RotatedFRectangle const& print)> beforeStep;
};

// The steps the analysis runs, on a grey scan's one channel or a colour
// scan's three (red, green and blue). Scans of 150 dpi or more are first
// made 2 to 4 times smaller each way (each sample the mean of a block of
// the scan's), to 75 dpi up to 300 dpi and at most 4 times above; at the
// resolution r it works at, s = r / 150:
//
//   paper                each channel smoothed over 3 x 3; the paper's
//                        level in it measured block by block (blocks of
//                        r / 3) and fitted with a smooth surface (the
//                        scanner's light falls off towards the corners),
//                        robustly first to the blocks about the page's
//                        edges (near the plane through most of them where
//                        the lid is uneven, falling by more than 10 levels
//                        across the page); the paper's noise the noisiest
//                        channel's
//   deviation            how far a sample lies from the paper, in the
//                        channel where it lies farthest: a print as bright
//                        as the lid (a pale blue sky on a warm white lid)
//                        stands out of it in another channel
//   mask                 samples more than 4 to 8 levels (by the paper's
//                        noise) darker or lighter than the paper: faded
//                        prints and white borders stand out of it too.
//                        Transparent samples are paper. Print on the
//                        scan's border takes the mask's crest.
//   edge plane           each channel's edge plane, the largest over the
//                        channels: the smoothed channel's 3 x 3 gradient's
//                        magnitude, 4 to 10 or less (by the noise) set to
//                        0, its maxima across the edge marked 255
//   thin lines           what of the mask no square of 12 s + 1 samples lying
//                        on it covers (hairs and scratches on the glass,
//                        specks) becomes paper in the mask, the edge plane
//                        and the deviation where it joins two parts of the
//                        rest of (r / 2)^2 samples or more, or touches none:
//                        a hair neither joins two prints nor draws a print's
//                        side to it; its end over one print stays, as the
//                        print's own fringe does; but a web of such strands
//                        (a pale picture of fine texture) covering a square
//                        inch or more, a quarter of its box, thin for half of
//                        it, and meeting the rest by a hair's end at most,
//                        stays, closed across seams of a sample, and what
//                        joins it to the rest goes
//   photos               area at least (r / 2)^2 (a quarter of a square
//                        inch), sides at most 10 : 1; a part of the mask
//                        whose box is a whole print's size (2.1 inches
//                        across or more, a mini instant print's, at most
//                        2.5 : 1) that no rectangle of the search holds
//                        (the middle of its box on none of them) gives
//                        its upright box: the search may misread a
//                        print's turn and drop it
//   scan-border reach    the component continues when the mean of the
//                        filled mask along a side's extension is above 48;
//                        within 2 of the border counts as on it
//   sides                each print moved onto the edge points along its
//                        sides, one turn for all four: within 0.15 degrees
//                        and 3 s when that finds every side along 0.8 of
//                        its length, else within 4 degrees and 16 s first,
//                        and when that finds no side, within 12 degrees and
//                        as far across as that turns a side's ends, where
//                        no side then has the picture (16 levels off the
//                        paper) running on 3 s (4 samples at least) past
//                        it along half of it (a round picture);
//                        a rectangle that stage finds no side of is dropped;
//                        a side along the scan's border (within 3 samples)
//                        stays
//   pieces               photos found overlapping, or fitted 0.03 inch
//                        apart or less, are the pieces of one faded
//                        print, taken together (each on its own sides)
//                        and fitted again, a side without an edge of its
//                        own then where the deviation shows the print
//                        ends (as the faint sides below), or, where one
//                        has no side of its own, left to the one that has;
//                        but not two that, on their own sides, are each a
//                        print's size (as the splitting's pieces below)
//                        with paper between them: three in four samples
//                        along the gap's middle off the paper by less than
//                        a faint line's level
//   seams                a rectangle holding prints laid a few samples
//                        apart (4.5 inches long or more) is cut along a
//                        straight seam across it
//                        (turned up to 3 degrees off its sides by 0.25):
//                        samples of the scan as read within 8 levels (4
//                        times the paper's noise) of the paper in every
//                        channel along 0.9
//                        of it, a print's edge within 4 s of the paper's
//                        end on both sides along half of it (up to 0.3 inch
//                        off); each piece fitted to its own sides with the
//                        edges past the seam left out, a print's size, and
//                        cut again, three cuts deep
//   margins              a print fitted to its picture moves out to its
//                        own margin's paper edge: on every side, stretches
//                        of 0.3 inch show a plain band (lines no more
//                        spread than the paper's) stepping within 2 lines
//                        of blur by 3 levels or more to the paper, at most
//                        an inch out (an instant print's frame is widest at
//                        its bottom), one tone all round and one straight
//                        edge a side; or, on two sides at most, the band
//                        runs on to the scan's border, where the side goes
//                        (a side near it whose step lies at the picture's
//                        edge, unlike two others' past the blurs, may be
//                        such a side), unless, against the paper beside the
//                        print along that border, it ends short of it
//                        before 3 lines of that paper, where the side goes
//                        to its edge; in the channel where the margin lies
//                        farthest off the paper
//   faint sides          a side, even one with edges all along it (a
//                        level horizon; but not on past lines within 6
//                        levels of the paper to lines more than 12 off it:
//                        another print laid close), moves out over lines
//                        whose samples mostly deviate from the paper by 1.5
//                        levels or more (more on a noisy page), or, past a
//                        side without such edges, whose mean does by half
//                        that more than the paper beside them, the band (12 s wide, 6 s off it) along one
//                        neighbouring side at least print inside and paper
//                        beyond, the print ending in 8 s of such lines,
//                        then paper; side after side as long as one moves,
//                        so that a piece of a faded print grows to the
//                        whole, which then takes its turn from its sides'
//                        stretches of 0.3 inch (within 4 degrees; past a
//                        sharp edge its own step, not the outer end of the
//                        ring a compressed file leaves within 16 of the
//                        scan's samples beyond it, uneven where a frame is
//                        level) and takes in the other pieces lying on it
//   lamp lines           a side moves out to a thin line 0.75 levels or
//                        more (half a faint line's level) above the lines
//                        beside it, past pale lines (within 12 levels of
//                        the paper) and before paper, when both
//                        neighbouring sides go on to it as thin lines too,
//                        no farther than the print is deep and to 2.5 : 1
//                        at most: the lamp's outline of a print whose
//                        washed-out part is the lid's very tone
//   scan border          a side 3 samples or more short of the border
//                        moves out to it when every line between holds print
//                        (a quarter of its samples over the mask's level)
//                        and neighbouring sides with edges of their own go
//                        on as edges (within 2 samples, along two thirds);
//                        a side wholly off the scan moves in to the print's
//                        last point on it, or where a strip of paper (a
//                        third of a line or more) parts the print, its own
//                        edge along it, from a band off the paper along
//                        the border past the side's ends (the lid's), to
//                        the strip, at most a quarter of the print's depth
//                        in; the print is then fitted again
//   splitting            turns -0.5 to 0.5 degrees by 0.125, moves -20 s to
//                        20 s across the print, mean edge at least 100; a
//                        cut stands only where an edge runs along all of it
//                        and both pieces are a print's size (2.25 inches
//                        across or more, at most 2.5 : 1), neither of them
//                        a pale expanse (nine in ten samples within 12
//                        levels of the paper: a burnt-out sky over a level
//                        horizon), three levels deep
//   given up             a step failing on one print (the fit, the seams,
//                        margin, faint-side, lamp-line and scan-border
//                        steps, the splitting) gives that print up; a part
//                        of the deviation's mask whose box is 2.25 inches
//                        across or more (its sides at most 10 : 1) that no
//                        photo holds (the middle of the box on none; the
//                        photos' edges' blur, 3 samples about them, held
//                        too) is given up: the search or the fit dropped a
//                        print there
//   boundary adjustment  prints off the scan turned at most 0.25 degree
//                        are made upright and clipped to it (on the scan as
//                        read)
struct Defaults {
    static constexpr std::uint8_t kReachLevel = 48;
};

// One photo found, in the order the analysis leaves them: a photo cut in
// two is marked and followed by its pieces.
struct FoundPhoto {
    enum class Kind { kPhoto, kSplit, kPiece };
    Kind kind = Kind::kPhoto;
    CropPhotos::RotatedFRectangle rect {};
};

// How many times smaller each way the analysis makes a width x height scan
// at `resolution` dots per inch before it starts: 2 to 4 from 150 dpi up, 1
// below or when nothing would be left.
std::int32_t WorkingFactor(double resolution, std::int32_t width, std::int32_t height);

// A part of the scan the analysis gave up on: where it lies on the scan, and
// why.
struct GivenUp {
    CropPhotos::RotatedFRectangle where {};
    std::string why;
};

// Finds the photos on the scan: the planes as above, the component search,
// the fit to the sides, splitting and boundary adjustment. A step that
// fails on one print (throws) costs that print only: the print is given up,
// where the step had it, with the step's name and its failure, and the
// analysis goes on with the others. A part of the scan that stands off the
// paper, a print's size (2.25 inches across or more), that no photo found
// holds (the middle of its box on none) is given up too: the search or the
// fit gave up on a print there. Throws imagefiles::Failure naming `name`
// when a step of the whole page fails, std::bad_alloc when memory runs out.
std::vector<FoundPhoto> FindPhotos(Scan const& scan, Settings const& settings, char const* name,
                                   std::vector<GivenUp>& givenUp);

// The same in `workspace`'s planes, which a caller analysing scan after
// scan keeps from one to the next (one workspace to an analysis at a time).
std::vector<FoundPhoto> FindPhotos(Scan const& scan, Settings const& settings, char const* name,
                                   std::vector<GivenUp>& givenUp, Workspace& workspace);

// The same, all or nothing: throws imagefiles::Failure naming `name` and
// the parts given up (DescribeGivenUp) when the analysis gave up on any.
std::vector<FoundPhoto> FindPhotos(Scan const& scan, Settings const& settings, char const* name);
std::vector<FoundPhoto> FindPhotos(Scan const& scan, Settings const& settings, char const* name,
                                   Workspace& workspace);

// The parts given up, in one line: "the analysis gave up on 1 part of the
// scan: (x, y) (x, y) (x, y) (x, y): why", the parts apart by "; ".
std::string DescribeGivenUp(std::vector<GivenUp> const& givenUp);

} // namespace cropscan
