/*
 * Checks how PPreferences writes itself to a memory container and reads itself back. The helpers
 * build files by hand, in either byte order, so the expected bytes do not come from the code under
 * test. Most loading tests compare the resulting window state with Remembered(), when the record
 * was taken, or with a new object's defaults, when it was not. A header that does not fit must
 * load nothing without an error, while a broken chain of chunks behind a good header must throw.
 */
#include <gtest/gtest.h>

#include "core/CException.h"
#include "core/CMemoryContainer.h"
#include "core/Framework.h"
#include "host/HostInterface.h"
#include "host/PPreferences.h"
#include "support/ByteWriter.h"
#include "support/Text.h"

namespace Project {
namespace {

using Dravon::CMemoryContainer;
using Dravon::CPointL;
using Dravon::CPointS;
using Dravon::CRectL;
using Dravon::CWindowState;
using Dravon::test::ByteVector;
using Dravon::test::ByteWriter;

// A window state unlike the defaults.
CWindowState Remembered()
{
    // Monitor, size, position and slop all differ from the defaults, so a load that did nothing
    // cannot pass for one that worked.
    CWindowState state(Dravon::EMonitor(1), CPointL(320, 200), CPointL(40, 60), CPointS(3, 4));
    state.SetState(Dravon::EWindowState(0), CRectL(100, 120, 420, 320));
    return state;
}

// The window state's stream record, as the 'WnSt' chunk holds it.
ByteVector WindowStateRecord(CWindowState const& state, bool swap)
{
    ByteWriter w(swap);
    // The 60 counts the bytes after these first two words: state and monitor 8, two rectangles 32,
    // size and position 16, slop 4. The whole record is 68 bytes.
    w.U32(2).U32(60).I32(state.GetState()).I32(state.GetMonitor());
    for (CRectL const r : { state.LastBounds(), state.UserBounds() })
        w.I32(r.left).I32(r.top).I32(r.right).I32(r.bottom);
    w.I32(state.GetSize().x).I32(state.GetSize().y).I32(state.GetPosition().x).I32(state.GetPosition().y);
    w.I16(state.GetSlop().x).I16(state.GetSlop().y);
    return w.Get();
}

struct Chunk {
    char const* type;
    char const* id;
    unsigned int flags;
    ByteVector data;
};

// A whole preferences file: the header, the chunks and the end mark.
ByteVector File(std::vector<Chunk> const& chunks, bool swap = false)
{
    ByteWriter body(swap);
    for (Chunk const& c : chunks) {
        // Five zeroed characters, so that the four copied ones stay terminated.
        char type[5] {}, id[5] {};
        std::copy_n(c.type, 4, type);
        std::copy_n(c.id, 4, id);
        // Each chunk has a 20-byte header, then its data with no padding. Raw copies the data as
        // it stands, so a swapped file needs a record that was already built swapped.
        body.Code(type).Code(id).I32(0).U32(c.flags).U32(static_cast<std::uint32_t>(c.data.size())).Raw(c.data);
    }
    // A zero word where the next chunk's type would stand ends the chain. The length in the file
    // header counts this word but not the header's own 20 bytes.
    body.U32(0);
    return ByteWriter(swap).Code("Drvn").Code("Proj").I32(0).U32(0).U32(static_cast<std::uint32_t>(body.Get().size())).Raw(body.Get()).Get();
}

CWindowState Defaults() { return PPreferences().GetWindowState(); }

CWindowState LoadedFrom(ByteVector const& bytes, bool* swapped = nullptr)
{
    CMemoryContainer container(4096);
    Dravon::test::Fill(container, bytes);
    PPreferences prefs;
    prefs.Load(container);
    // Read after Load, because loading is what may turn reversal on. If Load throws, this is not
    // reached, so the tests that expect an exception keep their own container.
    if (swapped)
        *swapped = container.GetSwap();
    return prefs.GetWindowState();
}

TEST(PPreferences, DefaultsPlaceTheDialogAboveTheMiddle)
{
    CWindowState const state = Defaults();
    // Written out as numbers, since tests that compare with Defaults() would follow a changed
    // default without noticing.
    EXPECT_EQ(state.GetMonitor(), Dravon::EMonitor(0));
    EXPECT_EQ(state.GetSize(), CPointL(0, 0));
    EXPECT_EQ(state.GetPosition(), CPointL(-50, -33));
    EXPECT_EQ(state.GetSlop(), CPointS(2, 2));
}

TEST(PPreferences, SavedBytesAreTheHeaderTheTwoChunksAndTheEndMark)
{
    PPreferences prefs;
    prefs.GetWindowState() = Remembered();
    CMemoryContainer container(4096);
    prefs.Save(container);

    ByteVector const expected = File({ { "Drvn", "WnSt", 0, WindowStateRecord(Remembered(), false) }, { "Proj", "Sett", 0, {} } });
    // File header 20, window state chunk 20 + 68, settings chunk 20 with no data, end mark 4: 132
    // bytes.
    EXPECT_EQ(expected.size(), 20u + 20 + 68 + 20 + 4);
    EXPECT_EQ(Dravon::test::BytesOf(container), expected);
}

TEST(PPreferences, SavedPreferencesLoadBack)
{
    PPreferences saved;
    saved.GetWindowState() = Remembered();
    CMemoryContainer container(4096);
    saved.Save(container);

    PPreferences loaded;
    loaded.Load(container);
    EXPECT_EQ(loaded.GetWindowState(), Remembered());
}

TEST(PPreferences, LoadsAFileOfTheOtherByteOrder)
{
    bool swapped = false;
    ByteVector const reversed = File({ { "Drvn", "WnSt", 0, WindowStateRecord(Remembered(), true) }, { "Proj", "Sett", 0, {} } }, true);
    EXPECT_EQ(LoadedFrom(reversed, &swapped), Remembered());
    EXPECT_TRUE(swapped);
}

TEST(PPreferences, ChunksItDoesNotKnowAreSkipped)
{
    ByteVector const record = WindowStateRecord(Remembered(), false);
    struct Case {
        char const* name;
        std::vector<Chunk> chunks;
        bool taken;
    };
    // The 13-byte chunk puts the next header at an odd offset, so the walk must step by the exact
    // length. With no chunks the body is just the end mark, 4 bytes, which is under the minimum of
    // 5 that the header test checks.
    Case const cases[] = {
        { "a foreign chunk before the window state", { { "Othr", "Xtra", 0, ByteVector(13, 0xAB) }, { "Drvn", "WnSt", 0, record } }, true },
        { "a chunk with flags is not read", { { "Drvn", "WnSt", 1, record } }, false },
        { "the right id under another owner", { { "Proj", "WnSt", 0, record } }, false },
        { "a settings chunk with data is read by the empty record", { { "Proj", "Sett", 0, ByteVector(8, 1) }, { "Drvn", "WnSt", 0, record } }, true },
        { "no chunks at all", {}, false },
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LoadedFrom(File(c.chunks)), c.taken ? Remembered() : Defaults());
    }
}

TEST(PPreferences, HeadersThatAreNotPreferencesLoadNothing)
{
    // Holds a valid window state, so accepting one of the altered headers would show as
    // Remembered() instead of the defaults.
    ByteVector const good = File({ { "Drvn", "WnSt", 0, WindowStateRecord(Remembered(), false) } });
    // Overwrites one word in a copy: offset 0 is the first code, 4 the id, 12 the flags and 16 the
    // body length.
    auto withWord = [&](std::size_t offset, std::uint32_t value) {
        ByteVector b = good;
        ByteVector const word = ByteWriter().U32(value).Get();
        std::copy(word.begin(), word.end(), b.begin() + long(offset));
        return b;
    };
    struct Case {
        char const* name;
        ByteVector bytes;
    };
    Case const cases[] = {
        { "another first code", withWord(0, 0x44727677) },
        { "another id", withWord(4, 0x50726F6B) },
        { "flags set", withWord(12, 1) },
        { "a length below 5", withWord(16, 4) },
        { "empty", {} },
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LoadedFrom(c.bytes), Defaults());
    }
}

TEST(PPreferences, TwentyBytesAreIgnoredTwentyOneExamined)
{
    // A reversed header: examining it turns byte reversal on.
    ByteVector header = ByteWriter(true).Code("Drvn").Code("Proj").I32(0).U32(0).U32(5).Get();
    // Starts true so that the false below must come from the container.
    bool swapped = true;
    EXPECT_EQ(LoadedFrom(header, &swapped), Defaults());
    EXPECT_FALSE(swapped);

    // The 21st byte gets the header examined, but leaves one byte where a chunk type needs four.
    header.push_back(0);
    CMemoryContainer container(4096);
    Dravon::test::Fill(container, header);
    PPreferences prefs;
    // The first chunk's type is cut short.
    EXPECT_THROW(prefs.Load(container), Dravon::CException);
    // Reversal stays on in the container even though the load threw.
    EXPECT_TRUE(container.GetSwap());
}

// A file whose first chunk's length field says `length`.
ByteVector WithFirstChunkLength(ByteVector file, std::uint32_t length)
{
    ByteVector const word = ByteWriter().U32(length).Get();
    // Offset 36 is the 20-byte file header plus the 16 bytes of chunk header before its length.
    std::copy(word.begin(), word.end(), file.begin() + 36);
    return file;
}

TEST(PPreferences, MalformedChainsEndInTheEndOfDataError)
{
    ByteVector const record = WindowStateRecord(Remembered(), false);
    ByteVector const shortRecord(record.begin(), record.begin() + 8);
    ByteVector unterminated = File({ { "Drvn", "WnSt", 0, record } });
    unterminated.resize(unterminated.size() - 4);
    struct Case {
        char const* name;
        ByteVector bytes;
    };
    // A length of 69 is one more than the record's 68, so the next type would begin inside the end
    // mark with three bytes left. In the cut-short case, the chunk that follows is big enough to
    // supply the missing 60 bytes, so a read not held to its own chunk would succeed with wrong
    // values.
    Case const cases[] = {
        // 20 + 0xFFFFFFEC is 2^32: a 32-bit walk would come back to where it
        // stood and read the same chunk for ever.
        { "a length that wraps a 32-bit offset", WithFirstChunkLength(File({ { "Othr", "Xtra", 0, {} } }), 0xFFFFFFEC) },
        { "a chunk longer than the file", WithFirstChunkLength(File({ { "Drvn", "WnSt", 0, record } }), 69) },
        // The record says 60 bytes follow and its chunk holds none of them:
        // the next chunk is not read as a window state.
        { "a window state cut short by its chunk",
          File({ { "Drvn", "WnSt", 0, shortRecord }, { "Othr", "Xtra", 0, ByteVector(64, 7) } }) },
        { "no end mark", unterminated },
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        CMemoryContainer container(4096);
        Dravon::test::Fill(container, c.bytes);
        PPreferences prefs;
        EXPECT_THROW(prefs.Load(container), Dravon::CException);
    }
}

TEST(PPreferences, RecordNameWithoutATranslation)
{
    Dravon::DravonDispose();
    EXPECT_EQ(Dravon::test::Text(PPreferences::GetRegName()), "Preferences");
    Dravon::DravonDispose();
}

TEST(PPreferences, SaveDataAppendsOneChunk)
{
    CMemoryContainer data(4096);
    data.Put_unum32(0xA1B2C3D4);
    CMemoryContainer out(4096);
    // The chunk's length is not an argument: the 4 in the expected bytes comes from the data
    // container. No file header or end mark is added.
    PPreferences::SaveData(out, data, FourCharCode("Mine"), FourCharCode("Data"), -7, 3);
    EXPECT_EQ(Dravon::test::BytesOf(out), ByteWriter().Code("Mine").Code("Data").I32(-7).U32(3).U32(4).U32(0xA1B2C3D4).Get());
}

} // namespace
} // namespace Project
