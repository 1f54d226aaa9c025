// The ElectricImage codec against libtiff's PackBits on the same 4000 x 3000
// images (8-bit indexed, 24-bit RGB and 32-bit RGB with alpha; flat, photo,
// noise and packet-dense content, bench/support/BenchImages.h):
//
//   Rows      the codec's row decoder over the whole frame, a 64-row strip
//             at a time, against libtiff decoding the image's PackBits
//             strips of 64 rows into one strip buffer;
//   Host      a whole read through the codec's entry and the stand-in host,
//             against Rows;
//   Encode    a whole write through the codec's entry and the stand-in host,
//             against libtiff encoding the same strips.
//
// Every case reports "x_ref", its best time over its reference's best time
// measured in the same run, and the end of the run prints these ratios
// against the goals: rows at most 1.5 x libtiff on photo content, 1.3 x on
// flat and noise, 6 x on dense; a host read at most 2 x the rows; an encode
// at most 0.3 x libtiff's.

#include "BenchImages.h"
#include "host/electric_image/CodecState.h"
#include "host/electric_image/Entry.h"
#include "host/electric_image/FastFile.h"
#include "host/electric_image/FileFormat.h"
#include "host/electric_image/Reader.h"
#include "testhost/FormatHost.h"

#include <benchmark/benchmark.h>
#include <tiffio.h>

#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

using bench_images::Content;
using testhost::FormatHost;
using testhost::HostImage;

namespace {

constexpr int kWidth = 4000;
constexpr int kHeight = 3000;
constexpr int kStripRows = 64;

struct Kind {
    char const* name;
    int channels;
};
Kind const kKinds[] = { { "indexed8", 1 }, { "rgb24", 3 }, { "argb32", 4 } };
Content const kContents[] = { Content::kFlat, Content::kPhoto, Content::kNoise, Content::kDense };

std::string ScratchFile(std::string const& name)
{
    char const* base = std::getenv("TMPDIR");
    return std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/" + name + "-"
        + std::to_string(::getpid());
}

// One image in every form the cases need, made once per run.
struct Subject {
    HostImage image; // planar, for the host
    std::vector<std::uint8_t> pixels; // interleaved, for libtiff
    std::string eiPath;
    std::string tiffPath;
    int channels = 0;

    ~Subject()
    {
        std::remove(eiPath.c_str());
        std::remove(tiffPath.c_str());
    }
};

// libtiff's PackBits over 64-row strips of the interleaved samples; false
// when libtiff fails.
bool WriteTiff(Subject const& subject)
{
    TIFF* tiff = TIFFOpen(subject.tiffPath.c_str(), "w");
    if (tiff == nullptr)
        return false;
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, kWidth);
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, kHeight);
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, subject.channels);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, subject.channels == 1 ? PHOTOMETRIC_MINISBLACK : PHOTOMETRIC_RGB);
    if (subject.channels == 4) {
        std::uint16_t extra = EXTRASAMPLE_UNASSALPHA;
        TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, 1, &extra);
    }
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_PACKBITS);
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, kStripRows);
    std::size_t const rowBytes = std::size_t(kWidth) * std::size_t(subject.channels);
    bool ok = true;
    for (int top = 0, strip = 0; top < kHeight && ok; top += kStripRows, ++strip) {
        int const rows = std::min(kStripRows, kHeight - top);
        std::size_t const bytes = rowBytes * std::size_t(rows);
        ok = TIFFWriteEncodedStrip(tiff, std::uint32_t(strip),
                                   const_cast<std::uint8_t*>(subject.pixels.data()) + rowBytes * std::size_t(top),
                                   tmsize_t(bytes))
            >= 0;
    }
    TIFFClose(tiff);
    return ok;
}

bool ReadTiff(Subject const& subject, std::vector<std::uint8_t>& strip)
{
    // Without a memory map, libtiff reads the strips as the codec reads its
    // file, through read(); a fresh map would add a page fault per 4 KiB.
    TIFF* tiff = TIFFOpen(subject.tiffPath.c_str(), "rm");
    if (tiff == nullptr)
        return false;
    bool ok = true;
    for (std::uint32_t s = 0, strips = TIFFNumberOfStrips(tiff); s < strips && ok; ++s)
        ok = TIFFReadEncodedStrip(tiff, s, strip.data(), tmsize_t(strip.size())) >= 0;
    TIFFClose(tiff);
    return ok;
}

Subject const* SubjectFor(Kind const& kind, Content content)
{
    static std::map<std::string, std::unique_ptr<Subject>> made;
    std::string const name = std::string(kind.name) + "_" + bench_images::Name(content);
    auto& subject = made[name];
    if (subject)
        return subject.get();
    subject = std::make_unique<Subject>();
    subject->channels = kind.channels;
    subject->pixels = bench_images::Pixels(content, kWidth, kHeight, kind.channels);
    subject->eiPath = ScratchFile(name) + ".ei";
    subject->tiffPath = ScratchFile(name) + ".tif";
    HostImage& image = subject->image;
    image.Resize(kind.channels == 1 ? kImageModeIndexedColor : kImageModeRGBColor, kWidth, kHeight, kind.channels);
    for (int i = 0; i < 256; ++i)
        image.red[std::size_t(i)] = image.green[std::size_t(i)] = image.blue[std::size_t(i)] = std::uint8_t(i);
    std::size_t const pixels = std::size_t(kWidth) * kHeight;
    for (std::size_t i = 0; i < pixels; ++i)
        for (int p = 0; p < kind.channels; ++p)
            image.samples[std::size_t(p) * pixels + i]
                = subject->pixels[i * std::size_t(kind.channels) + std::size_t(p)];
    FormatHost host(ElectricImage::Entry);
    if (host.Write(image, subject->eiPath) != 0 || !WriteTiff(*subject))
        subject.reset();
    return subject.get();
}

// The codec's row decoder alone: the frame's rows, a strip at a time, into
// one strip buffer.
bool DecodeRows(Subject const& subject, std::vector<std::uint8_t>& strip)
{
    int const descriptor = ::open(subject.eiPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return false;
    ElectricImage::CodecState state {};
    state.file = ElectricImage::FastOpenByRefNum(descriptor, ElectricImage::kFastModeRead);
    std::uint8_t frame[ElectricImage::kFrameHeaderSize];
    std::int64_t count = ElectricImage::kFrameHeaderSize;
    bool ok = state.file != nullptr
        && ElectricImage::FastSetPosition(state.file, ElectricImage::kFastMoveAbsolute, ElectricImage::kFileHeaderSize)
            == 0
        && ElectricImage::FastRead(state.file, &count, frame) == 0;
    if (ok) {
        state.frameHeader = ElectricImage::DecodeFrameHeader(frame);
        std::int64_t const table = ElectricImage::kColorEntrySize * std::int64_t(state.frameHeader.colorTableCount);
        ok = ElectricImage::FastSetPosition(state.file, ElectricImage::kFastMoveRelative, table) == 0;
    }
    std::size_t const rowBytes = std::size_t(kWidth) * std::size_t(subject.channels);
    for (int top = 0; top < kHeight && ok; top += kStripRows) {
        int const rows = std::min(kStripRows, kHeight - top);
        for (int r = 0; r < rows && ok; ++r)
            ok = ElectricImage::ReadRow(state, strip.data() + rowBytes * std::size_t(r), kWidth) == 0;
        benchmark::DoNotOptimize(strip.data());
    }
    ElectricImage::FastClose(state.file);
    ::close(descriptor);
    return ok;
}

double Seconds(std::function<bool()> const& run)
{
    auto const start = std::chrono::steady_clock::now();
    if (!run())
        return -1;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The best of a few runs, in seconds; negative when a run failed.
double Best(std::function<bool()> const& run, int runs = 5)
{
    double best = 1e9;
    for (int i = 0; i < runs; ++i) {
        double const seconds = Seconds(run);
        if (seconds < 0)
            return seconds;
        best = std::min(best, seconds);
    }
    return best;
}

struct Ratio {
    double value;
    double goal;
};
std::map<std::string, Ratio>& Ratios()
{
    static std::map<std::string, Ratio> ratios;
    return ratios;
}

double RowsGoal(Content content)
{
    switch (content) {
    case Content::kPhoto:
        return 1.5;
    case Content::kDense:
        return 6.0;
    default:
        return 1.3;
    }
}

enum class Case { kRows, kHost, kEncode };

void Run(benchmark::State& state, std::string const& name, Kind kind, Content content, Case which)
{
    Subject const* subject = SubjectFor(kind, content);
    if (subject == nullptr) {
        state.SkipWithError("cannot make the image's files");
        return;
    }
    std::vector<std::uint8_t> strip(std::size_t(kWidth) * std::size_t(kind.channels) * kStripRows);
    FormatHost host(ElectricImage::Entry);
    std::string const written = ScratchFile("encode") + ".ei";
    std::function<bool()> const rows = [&] { return DecodeRows(*subject, strip); };
    std::function<bool()> run;
    std::function<bool()> reference;
    double goal = 0;
    switch (which) {
    case Case::kRows:
        run = rows;
        reference = [&] { return ReadTiff(*subject, strip); };
        goal = RowsGoal(content);
        break;
    case Case::kHost:
        run = [&] { return host.Read(subject->eiPath) == 0; };
        reference = rows;
        goal = 2.0;
        break;
    case Case::kEncode:
        run = [&] { return host.Write(subject->image, written) == 0; };
        reference = [&] { return WriteTiff(*subject); };
        goal = 0.3;
        break;
    }
    // One run first: the file in the page cache, and the host's document and
    // buffers made, as in an editor that has read before.
    run();
    double best = 1e9;
    for (auto _ : state) {
        double const seconds = Seconds(run);
        if (seconds < 0) {
            state.SkipWithError("the codec failed");
            return;
        }
        state.SetIterationTime(seconds);
        best = std::min(best, seconds);
    }
    double const referenceSeconds = Best(reference);
    std::remove(written.c_str());
    if (referenceSeconds < 0) {
        state.SkipWithError("the reference failed");
        return;
    }
    state.counters["MB/s"] = double(subject->pixels.size()) / best / 1e6;
    state.counters["x_ref"] = best / referenceSeconds;
    Ratios()[name] = { best / referenceSeconds, goal };
}

void Register()
{
    char const* const names[] = { "Rows", "Host", "Encode" };
    for (Kind const& kind : kKinds) {
        for (Content content : kContents) {
            for (Case which : { Case::kRows, Case::kHost, Case::kEncode }) {
                std::string const name = std::string(names[int(which)]) + "/" + kind.name + "_"
                    + bench_images::Name(content);
                benchmark::RegisterBenchmark(name.c_str(), Run, name, kind, content, which)
                    ->UseManualTime()
                    ->Unit(benchmark::kMillisecond)
                    ->MinTime(0.3);
            }
        }
    }
}

void PrintRatios()
{
    std::printf("\n%-28s %10s %8s\n", "case (reference)", "ratio", "goal");
    for (auto const& [name, ratio] : Ratios()) {
        char const* reference = name.rfind("Host", 0) == 0 ? "rows" : "libtiff";
        std::printf("%-28s %9.2fx %7.2fx  %s (x %s)\n", name.c_str(), ratio.value,
                    ratio.goal, ratio.value <= ratio.goal ? "ok" : "OVER", reference);
    }
}

} // namespace

int main(int argc, char** argv)
{
    // Frames of 12 to 48 MB would otherwise be mapped afresh, and faulted in
    // page by page, on every iteration: keep them in the heap.
    mallopt(M_MMAP_THRESHOLD, 1 << 30);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    Register();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    PrintRatios();
    return 0;
}
