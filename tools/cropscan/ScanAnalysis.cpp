#include "ScanAnalysis.h"

#include "Failure.h"
#include "Gradient.h"
#include "PlaneImage.h"
#include "crop/ComponentSearch.h"
#include "crop/EdgeRefinement.h"
#include "crop/GsComponent.h"
#include "crop/ImagePlaneOperations.h"
#include "crop/OffsetArrays.h"
#include "crop/PhotoConstraints.h"
#include "crop/PhotoSplitting.h"
#include "crop/RawImageStruct.h"

#include <algorithm>
#include <cmath>
#include <list>
#include <memory>
#include <new>
#include <set>
#include <string>

namespace cropscan {

namespace {

using CropPhotos::RawImageStruct;
using CropPhotos::RotatedFRectangle;
using imagefiles::Failure;

struct BufferDelete {
    void operator()(RawImageStruct* buffer) const { CropPhotos::DefaultBufferDelete(buffer, nullptr); }
};
using Buffer = std::unique_ptr<RawImageStruct, BufferDelete>;

Buffer MakeBuffer(std::int32_t width, std::int32_t height)
{
    Buffer buffer(CropPhotos::DefaultBufferCreate(width, height, 8, nullptr));
    if (buffer == nullptr)
        throw std::bad_alloc();
    return buffer;
}

// Trial angles or offsets from `first` by `step`, as many as stay within
// `last`.
std::vector<double> Trials(double first, double last, double step)
{
    std::vector<double> values;
    int const n = int(std::floor((last - first) / step + 1e-9));
    for (int i = 0; i <= n; ++i)
        values.push_back(first + i * step);
    return values;
}

// A line-integral matrix for these trials, freed with them.
class TrialMatrix {
public:
    TrialMatrix(std::vector<double> angles, std::vector<double> offsets)
        : mAngles(std::move(angles)), mOffsets(std::move(offsets)),
          mMatrix(CropPhotos::dmatrix_contiguous(0, Angles() - 1, 0, Offsets() - 1))
    {
        if (mMatrix == nullptr)
            throw std::bad_alloc();
    }
    ~TrialMatrix() { CropPhotos::free_dmatrix_contiguous(mMatrix, 0, Angles() - 1, 0, Offsets() - 1); }
    TrialMatrix(TrialMatrix const&) = delete;
    TrialMatrix& operator=(TrialMatrix const&) = delete;

    double const* AngleData() const { return mAngles.data(); }
    double const* OffsetData() const { return mOffsets.data(); }
    int Angles() const { return int(mAngles.size()); }
    int Offsets() const { return int(mOffsets.size()); }
    double** Matrix() const { return mMatrix; }

private:
    std::vector<double> mAngles;
    std::vector<double> mOffsets;
    double** mMatrix;
};

void Check(std::int32_t code, char const* name, char const* step)
{
    if (code == 5)
        throw std::bad_alloc();
    if (code != 0)
        throw Failure(std::string(name) + ": " + step + " failed (code " + std::to_string(code) + ")");
}

} // namespace

std::vector<FoundPhoto> FindPhotos(Scan const& scan, Settings const& settings, char const* name)
{
    std::int32_t const width = scan.width;
    std::int32_t const height = scan.height;
    std::int32_t const tile = settings.tile;
    double const s = settings.resolution / 300.0;
    Buffer const first = MakeBuffer(tile + 2, tile + 2);
    Buffer const second = MakeBuffer(tile + 2, tile + 2);

    // How far each sample is from white; transparency makes it paper.
    PlaneImage darkness(width, height);
    std::transform(scan.grey.begin(), scan.grey.end(), darkness.Plane(0).begin(),
                   [](std::uint8_t grey) { return std::uint8_t(255 - grey); });
    if (!scan.alpha.empty()) {
        PlaneImage alpha(width, height);
        alpha.Plane(0) = scan.alpha;
        bool transparent = false;
        Check(CropPhotos::IsThereTransparency(&alpha, 0, 0, width, height, first.get(), tile, tile, transparent,
                                              nullptr),
              name, "the transparency test");
        if (transparent) {
            PlaneImage premultiplied(width, height, 2);
            RawImageStruct* colour[] = {first.get()};
            Check(CropPhotos::PremultiplyAlpha(&darkness, 1, 0, 0, width, height, colour, &alpha, second.get(),
                                               &premultiplied, tile, tile, nullptr),
                  name, "premultiplying the transparency");
            darkness.Plane(0).swap(premultiplied.Plane(0));
        }
    }
    // Three planes serve in turn: the darkness becomes the mask, the
    // gradient's magnitude the edge plane, and its direction, once the edges'
    // maxima are marked, the fill plane of the search.
    PlaneImage edges(width, height);
    PlaneImage fill(width, height);
    Gradient(darkness.Plane(0).data(), width, height, edges.Plane(0).data(), fill.Plane(0).data());
    PlaneImage& mask = darkness;
    Check(CropPhotos::ImagePlaneThreshold(&darkness, first.get(), 0, 0, width, height, Defaults::kMaskLevel, tile,
                                          tile, &mask, second.get(), nullptr),
          name, "the mask");
    Check(CropPhotos::ImagePlaneThreshold(&edges, first.get(), 0, 0, width, height, Defaults::kEdgeLevel, tile, tile,
                                          &edges, second.get(), nullptr),
          name, "the edge plane");
    Check(CropPhotos::MarkGradientMagnitudeMaxima(&edges, first.get(), 0, 0, width, height, &fill, second.get(), tile,
                                                  tile, nullptr),
          name, "the edge plane");

    CropPhotos::IRect32 const bounds {0, 0, height, width};
    CropPhotos::PhotoConstraints constraints {};
    constraints.resolution = settings.resolution;
    constraints.maxAspect = 10.0;
    constraints.minArea = (settings.resolution / 2.0) * (settings.resolution / 2.0);
    // The seed fill's tiles with their ring; long enough besides for the
    // boundary curves to take a row or a column of any component.
    std::int32_t const longest = std::max(width, height);
    std::int32_t const bufferRows = std::max(tile + 2, (longest + tile + 1) / (tile + 2));
    Buffer const maskBuffer = MakeBuffer(tile + 2, bufferRows);
    Buffer const fillBuffer = MakeBuffer(tile + 2, bufferRows);
    std::list<CropPhotos::GsComponent> components;
    std::list<RotatedFRectangle> photos;
    Check(CropPhotos::TiledFindConnectedComps(&mask, bounds, first.get(), maskBuffer.get(), tile, tile,
                                              Defaults::kMaskLevel, 2.0, constraints, &fill, fillBuffer.get(),
                                              components, photos, nullptr),
          name, "the search for photos");

    // Finer turns for longer sides, in steps that divide a degree, so that 0
    // and both ends are tried at every resolution.
    double const turnsPerDegree = std::max(4.0, std::ceil(8 * s - 1e-9));
    TrialMatrix const refinement(Trials(-1.0, 1.0, 1.0 / turnsPerDegree),
                                 Trials(std::round(-8 * s), std::round(24 * s), 1.0));
    Check(CropPhotos::RefinePhotos(&edges, first.get(), 0, 0, width, height, tile, tile, photos,
                                   refinement.AngleData(), refinement.Angles(), refinement.OffsetData(),
                                   refinement.Offsets(), refinement.Matrix(), 60.0, 2.0, 0.9, constraints, nullptr),
          name, "the refinement");

    // Splitting inserts pieces after their photo; the photos found before
    // keep their places in the list.
    std::set<RotatedFRectangle const*> found;
    for (RotatedFRectangle const& photo : photos)
        found.insert(&photo);
    TrialMatrix const splitting(Trials(-0.5, 0.5, 0.125), Trials(std::round(-40 * s), std::round(40 * s), 1.0));
    Check(CropPhotos::SplitPhotos(&edges, first.get(), 0, 0, width, height, tile, tile, photos,
                                  splitting.AngleData(), splitting.Angles(), splitting.OffsetData(),
                                  splitting.Offsets(), splitting.Matrix(), 100.0, 0.9, constraints, nullptr),
          name, "the splitting");
    Check(CropPhotos::AdjustBoundaryPhotos(photos, bounds, 3.0), name, "the boundary adjustment");

    std::vector<FoundPhoto> result;
    for (auto photo = photos.begin(); photo != photos.end(); ++photo) {
        FoundPhoto::Kind kind = FoundPhoto::Kind::kPiece;
        if (found.count(&*photo) != 0) {
            auto const next = std::next(photo);
            bool const split = next != photos.end() && found.count(&*next) == 0;
            kind = split ? FoundPhoto::Kind::kSplit : FoundPhoto::Kind::kPhoto;
        }
        result.push_back(FoundPhoto {kind, *photo});
    }
    return result;
}

} // namespace cropscan
