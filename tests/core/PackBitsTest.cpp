/*
 * Checks the PackBits packer and unpacker against hand-written packets, random round trips and
 * libtiff's decoder. Pack wraps the packer, giving it just the room it may use and checking a
 * guard byte behind that. The unpacker has two forms: one trusts the source to hold enough
 * packets, and the other takes the source's length and throws when it runs out. Both return the
 * number of source bytes they used.
 */
#include <algorithm>
#include <cstring>
#include <memory>
#include <random>
#include <sstream>
#include <vector>

#include <gtest/gtest.h>
#include <tiffio.h>

#include "core/CException.h"
#include "core/PackBits.h"

namespace Dravon {
namespace {

using Bytes = std::vector<unsigned char>;

// Round brackets matter here: with braces the vector would hold the two values n and byte in place
// of n copies.
Bytes Repeat(unsigned char byte, std::size_t n) { return Bytes(n, byte); }

Bytes Concat(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (auto const& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// The values wrap after 255, so the bytes differ from each other only while n is at most 256.
Bytes Distinct(std::size_t n)
{
    Bytes b(n);
    for (std::size_t i = 0; i < n; ++i)
        b[i] = static_cast<unsigned char>(i);
    return b;
}

Bytes From(Bytes const& bytes, std::size_t start) { return Bytes(bytes.begin() + start, bytes.end()); }

// The most a packed result may take: one header for each started group of 128 bytes. For 200 bytes
// that is 200 + 327 / 128 = 202.
unsigned int Bound(std::size_t n) { return static_cast<unsigned int>(n + (n + 127) / 128); }

// Returns the packed bytes cut to the length the packer reports. The buffer has one byte more than
// the bound, filled with 0xCD, so a write just past the bound is noticed.
Bytes Pack(Bytes const& input)
{
    Bytes out(Bound(input.size()) + 1, 0xCD);
    unsigned int const written =
        PackBytes(input.data(), out.data(), static_cast<unsigned int>(input.size()));
    EXPECT_EQ(out[Bound(input.size())], 0xCD) << "wrote past the room the packer asks for";
    out.resize(written);
    return out;
}

// A paste-able form of bytes for failure messages.
std::string Hex(Bytes const& bytes)
{
    std::ostringstream s;
    // The hex setting lasts for the whole stream. The cast to int below is needed because the
    // stream would otherwise write a byte as a character.
    s << std::hex;
    for (unsigned char b : bytes)
        s << "0x" << int(b) << ", ";
    return s.str();
}

TEST(PackBytes, WritesTheExpectedPackets)
{
    // A header up to 0x7F is followed by header + 1 literal bytes, so 0x02 means three. A header
    // from 0x81 on repeats the next byte 257 - header times, so 0xFE means three and 0x81 means
    // 128. Longer input is split: 200 distinct bytes become 0x7F with 128 bytes and 0x47 with the
    // other 72, and 130 equal bytes become repeats of 128 and 2.
    struct Row {
        char const* name;
        Bytes input;
        Bytes packed;
    };
    unsigned char const A = 'A', B = 'B', C = 'C';
    Row const rows[] = {
        {"nothing", {}, {}},
        {"one byte", {A}, {0x00, A}},
        {"a pair at the end stays a literal with what precedes", {A, A, B}, {0x02, A, A, B}},
        {"a pair alone is a repeat", {A, A}, {0xFF, A}},
        {"a pair before a run is a repeat", {A, A, B, B, B}, {0xFF, A, 0xFE, B}},
        {"two literals before a run", {A, C, B, B, B}, {0x01, A, C, 0xFE, B}},
        {"128 equal bytes", Repeat(A, 128), {0x81, A}},
        {"129 equal bytes", Repeat(A, 129), {0x81, A, 0x00, A}},
        {"130 equal bytes", Repeat(A, 130), {0x81, A, 0xFF, A}},
        {"200 distinct bytes", Distinct(200),
         Concat({{0x7F}, Distinct(128), {0x47}, From(Distinct(200), 128)})},
        {"the classic example",
         Concat({{0xAA, 0xAA, 0xAA, 0x80, 0x00, 0x2A, 0xAA, 0xAA, 0xAA, 0xAA, 0x80, 0x00, 0x2A, 0x22},
                 Repeat(0xAA, 10)}),
         {0xFE, 0xAA, 0x02, 0x80, 0x00, 0x2A, 0xFD, 0xAA, 0x03, 0x80, 0x00, 0x2A, 0x22, 0xF7, 0xAA}},
    };
    for (auto const& row : rows) {
        SCOPED_TRACE(row.name);
        Bytes const packed = Pack(row.input);
        EXPECT_EQ(packed, row.packed) << Hex(packed);

        Bytes out(row.input.size());
        // Unpacks the expected packets and not the packer's output, so the unpacker is checked on
        // its own even when the packer fails the comparison above.
        EXPECT_EQ(UnpackBytes(row.packed.data(), out.data(), static_cast<unsigned int>(out.size())),
                  row.packed.size());
        EXPECT_EQ(out, row.input);
    }
}

TEST(UnpackBytes, StopsAtTheCountAndCountsWholePackets)
{
    // Output stops at the count, but the packet that reaches it is counted whole. With a count of
    // 2, the header 0x03 announces four literals: two are written, yet all five bytes count as
    // used. The header 0x80 stands alone and produces nothing, so the first row uses 1 + 2 bytes.
    struct Row {
        char const* name;
        Bytes packed;
        unsigned int count;
        Bytes produced;
        unsigned int consumed;
    };
    Row const rows[] = {
        {"no-operation header is skipped", {0x80, 0x00, 0x41}, 1, {0x41}, 3},
        {"a repeat longer than the count", {0xFD, 0x42, 0x99}, 2, {0x42, 0x42}, 2},
        {"a literal longer than the count", {0x03, 1, 2, 3, 4, 0x99}, 2, {1, 2}, 5},
        {"a count of zero reads nothing", {0x00, 0x41}, 0, {}, 0},
    };
    for (auto const& row : rows) {
        SCOPED_TRACE(row.name);
        // The extra byte at the end is a guard: it must still hold 0xEE after unpacking.
        Bytes out(row.count + 1, 0xEE);
        EXPECT_EQ(UnpackBytes(row.packed.data(), out.data(), row.count), row.consumed);
        Bytes bounded(row.count + 1, 0xEE);
        EXPECT_EQ(UnpackBytes(row.packed.data(), static_cast<unsigned int>(row.packed.size()), bounded.data(),
                              row.count),
                  row.consumed);
        // Both forms must agree in full when the source is long enough, so their outputs go
        // through the same checks.
        for (auto const* result : {&out, &bounded}) {
            EXPECT_EQ(Bytes(result->begin(), result->end() - 1), row.produced);
            EXPECT_EQ(result->back(), 0xEE) << "wrote past the count";
        }
    }
}

// Used to read past the source: the unpacker went on reading packets until
// it had the count, wherever the source ended.
TEST(UnpackBytes, TheBoundedFormStopsWhenTheSourceRunsOut)
{
    struct Row {
        char const* name;
        Bytes packed;
        unsigned int count;
    };
    // A packet has to be complete even where the count needs only a part of it: in the row with
    // 0x05 the header announces six literals and two are there, so it throws although a single
    // byte was asked for. Headers of 0x80 use up the source without producing anything, so they
    // run out as well.
    Row const rows[] = {
        {"empty source", {}, 1},
        {"source ends before the count", {0x00, 0x41}, 2},
        {"repeat without its byte", {0xFE}, 3},
        {"literal cut short", {0x02, 0x41, 0x42}, 3},
        {"literal cut short past the count", {0x05, 0x41, 0x42}, 1},
        {"only no-operation headers", {0x80, 0x80}, 1},
    };
    for (auto const& row : rows) {
        SCOPED_TRACE(row.name);
        // Exactly the source's bytes on the heap, so reading past them is
        // caught by the sanitizer build as well.
        std::unique_ptr<unsigned char[]> source(new unsigned char[row.packed.size()]);
        std::copy(row.packed.begin(), row.packed.end(), source.get());
        // Sized to the count alone, with no guard, because the contents do not matter once the
        // call throws.
        Bytes out(row.count);
        EXPECT_THROW(UnpackBytes(source.get(), static_cast<unsigned int>(row.packed.size()), out.data(), row.count),
                     CError);
    }
}

// Inputs from a fixed seed, made of runs and noise of every length around the
// packet limits.
std::vector<Bytes> RandomInputs()
{
    // The generator's sequence is fixed by the standard, so the same seed gives the same inputs on
    // each run, and both tests that call this see the same ones.
    std::mt19937 random(20240611);
    std::vector<Bytes> inputs;
    for (int i = 0; i < 400; ++i) {
        Bytes input;
        // The first 200 inputs are shorter than 300 bytes and the rest shorter than 3000. A length
        // of 0 can occur, so callers must cope with an empty input.
        std::size_t const length = random() % (i < 200 ? 300 : 3000);
        while (input.size() < length) {
            // With only four values, neighbouring runs often have the same byte and join into a
            // longer one.
            unsigned char const byte = static_cast<unsigned char>(random() % 4);
            // About one run in three has 0 to 259 bytes, which passes the packet limit of 128 and
            // also twice that. The others have 1 to 3 bytes, where the packer must choose between
            // a literal and a repeat. A run of 0 adds nothing and the loop simply goes round
            // again.
            std::size_t const run = random() % 3 == 0 ? random() % 260 : 1 + random() % 3;
            // Cutting the last run to what is left makes the input end exactly at the chosen
            // length.
            input.insert(input.end(), std::min(run, length - input.size()), byte);
        }
        inputs.push_back(std::move(input));
    }
    return inputs;
}

TEST(PackBytes, RoundTripsWithinTheRoomItAsksFor)
{
    for (auto const& input : RandomInputs()) {
        Bytes const packed = Pack(input);
        ASSERT_LE(packed.size(), Bound(input.size())) << Hex(input);
        Bytes out(input.size());
        // The bounded form must use up the packed bytes exactly, so the packer has left nothing
        // behind the last packet.
        ASSERT_EQ(UnpackBytes(packed.data(), static_cast<unsigned int>(packed.size()), out.data(),
                              static_cast<unsigned int>(out.size())),
                  packed.size())
            << Hex(input);
        ASSERT_EQ(out, input) << Hex(input);
        // Steps from header to header: a literal packet takes its header, then header + 1 bytes,
        // so header + 2 in all, and a repeat takes 2. Looking at every byte instead would trip
        // over 0x80 as ordinary data.
        for (std::size_t i = 0; i < packed.size(); i += packed[i] < 0x80 ? packed[i] + 2u : 2u)
            ASSERT_NE(packed[i], 0x80) << "a no-operation header was written for " << Hex(input);
    }
}

// An independent decoder: libtiff's, over our output wrapped in a one-strip,
// one-row, 8-bit grey TIFF with compression 32773.
class TiffInMemory {
public:
    // Builds the whole file in memory: an 8-byte header, the directory with its entries, and the
    // packed bytes as the only strip. The width is the unpacked length, since the single row has
    // one byte per pixel.
    TiffInMemory(Bytes const& packed, unsigned int width)
    {
        auto put16 = [&](unsigned v) {
            mBytes.push_back(Byte(v));
            mBytes.push_back(Byte(v >> 8));
        };
        // The low half goes first, which together with put16 gives the little-endian order that
        // the file header declares.
        auto put32 = [&](unsigned v) {
            put16(v);
            put16(v >> 16);
        };
        // An entry takes 12 bytes: tag, type, a count of one, and a four-byte value field. A
        // 16-bit value, type 3, sits in the first two bytes of that field and is padded with
        // zeros.
        auto entry = [&](unsigned tag, unsigned type, unsigned value) {
            put16(tag);
            put16(type);
            put32(1);
            if (type == 3) {
                put16(value);
                put16(0);
            } else {
                put32(value);
            }
        };
        // Must equal the number of entry calls below, because both the directory's count and the
        // strip's offset are worked out from it.
        unsigned const entries = 9;
        // Header, entry count, entries and the offset of the next directory: 8 + 2 + 108 + 4 =
        // 122, which is where the packed bytes begin.
        unsigned const dataOffset = 8 + 2 + entries * 12 + 4;
        put16('I' | 'I' << 8); // little-endian
        put16(42);
        // The directory starts right behind the 8-byte header.
        put32(8);
        put16(entries);
        // TIFF wants the entries in ascending order of tag, so a new one has to go in at its
        // place.
        entry(256, 4, width);                                   // image width
        entry(257, 4, 1);                                       // image length
        entry(258, 3, 8);                                       // bits per sample
        entry(259, 3, 32773);                                   // compression: PackBits
        entry(262, 3, 1);                                       // black is zero
        entry(273, 4, dataOffset);                              // strip offset
        entry(277, 3, 1);                                       // samples per pixel
        entry(278, 4, 1);                                       // rows per strip
        entry(279, 4, static_cast<unsigned>(packed.size()));    // strip byte count
        // An offset of zero says that no further directory follows.
        put32(0);
        mBytes.insert(mBytes.end(), packed.begin(), packed.end());
    }

    // The strip as libtiff decodes it; empty when libtiff refuses the file.
    Bytes Decode(unsigned int width)
    {
        // libtiff reaches the bytes only through these callbacks, which get this object back as
        // their handle, so it has to stay in place until TIFFClose.
        TIFF* tiff = TIFFClientOpen("packbits", "r", this, ReadProc, WriteProc, SeekProc, CloseProc, SizeProc,
                                    MapProc, UnmapProc);
        if (!tiff)
            return {};
        Bytes row(width);
        tmsize_t const n = TIFFReadEncodedStrip(tiff, 0, row.data(), static_cast<tmsize_t>(width));
        TIFFClose(tiff);
        // A decoding error gives -1 and a short strip gives fewer bytes; both lead to an empty
        // result, which cannot equal the caller's input because that is never empty.
        if (n != static_cast<tmsize_t>(width))
            return {};
        return row;
    }

private:
    static unsigned char Byte(unsigned v) { return static_cast<unsigned char>(v & 0xFF); }
    static TiffInMemory& Self(thandle_t h) { return *static_cast<TiffInMemory*>(h); }

    static tmsize_t ReadProc(thandle_t h, void* buffer, tmsize_t size)
    {
        auto& self = Self(h);
        tmsize_t const left = static_cast<tmsize_t>(self.mBytes.size() - self.mCursor);
        // Near the end of the file only the bytes that are left are handed over, and the return
        // value tells libtiff how many.
        tmsize_t const n = std::min(size, left);
        std::memcpy(buffer, self.mBytes.data() + self.mCursor, static_cast<std::size_t>(n));
        self.mCursor += static_cast<std::size_t>(n);
        return n;
    }
    static tmsize_t WriteProc(thandle_t, void*, tmsize_t) { return -1; }
    static toff_t SeekProc(thandle_t h, toff_t offset, int whence)
    {
        auto& self = Self(h);
        std::size_t const base = whence == SEEK_CUR ? self.mCursor : whence == SEEK_END ? self.mBytes.size() : 0;
        self.mCursor = base + static_cast<std::size_t>(offset);
        return self.mCursor;
    }
    // There is nothing to release, as the bytes belong to this object and not to the TIFF handle.
    static int CloseProc(thandle_t) { return 0; }
    static toff_t SizeProc(thandle_t h) { return Self(h).mBytes.size(); }
    // Returning 0 says that the file cannot be mapped, so libtiff falls back on ReadProc and
    // SeekProc.
    static int MapProc(thandle_t, void**, toff_t*) { return 0; }
    static void UnmapProc(thandle_t, void*, toff_t) {}

    Bytes mBytes;
    // The position shared by ReadProc and SeekProc, counted from the start of the file.
    std::size_t mCursor = 0;
};

TEST(PackBytes, LibtiffDecodesWhatWePack)
{
    // This setting holds for the whole process, so libtiff's warnings stay off for later tests
    // too.
    TIFFSetWarningHandler(nullptr);
    std::vector<Bytes> inputs = RandomInputs();
    inputs.push_back(Concat({{0xAA, 0xAA, 0xAA, 0x80, 0x00, 0x2A, 0xAA, 0xAA, 0xAA, 0xAA, 0x80, 0x00, 0x2A, 0x22},
                             Repeat(0xAA, 10)}));
    inputs.push_back(Distinct(200));
    // A run far longer than one packet can hold, so the packer has to write several repeats in a
    // row.
    inputs.push_back(Repeat(7, 1000));
    for (auto const& input : inputs) {
        if (input.empty())
            continue; // a TIFF row is at least one pixel wide
        unsigned int const width = static_cast<unsigned int>(input.size());
        TiffInMemory tiff(Pack(input), width);
        // The row has to match the original input, so a mistake that our packer and unpacker share
        // would still be caught here.
        ASSERT_EQ(tiff.Decode(width), input) << Hex(input);
    }
}

} // namespace
} // namespace Dravon
