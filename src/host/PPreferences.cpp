/*
 * Turns a plug-in's window state and settings into a chain of length-prefixed chunks in a memory
 * container, and back. Loading settles the byte order from the first code, checks the header, then
 * steps from chunk to chunk and hands the data of the two known kinds to their own stream readers.
 * Saving streams each part into a scratch container to learn its length, appends it as a chunk,
 * and fills in the file header last.
 */
#include "host/PPreferences.h"

#include <cstdint>

#include "core/CMemoryContainer.h"
#include "host/HostInterface.h"

namespace Project {

namespace {

constexpr unsigned int kDravon = FourCharCode("Drvn");
constexpr unsigned int kProject = FourCharCode("Proj");
constexpr unsigned int kWindowState = FourCharCode("WnSt");
constexpr unsigned int kSettings = FourCharCode("Sett");
// Five 32-bit numbers make 20 bytes, the size of the file header and of each chunk's header alike.
constexpr unsigned long kHeaderBytes = 20;
// The header's length covers at least one chunk type and the end mark's
// first byte.
constexpr unsigned int kLeastLength = 5;
constexpr unsigned long kScratchBytes = 4096;

// Reverses the four bytes: 0x11223344 becomes 0x44332211.
constexpr unsigned int Reversed(unsigned int code)
{
    return (code >> 24) | ((code >> 8) & 0xFF00) | ((code << 8) & 0xFF0000) | (code << 24);
}

} // namespace

PPreferences::PPreferences()
    : mWindowState(Dravon::EMonitor(0), Dravon::CPointL(0, 0), Dravon::CPointL(-50, -33))
{
}

void PPreferences::Load(Dravon::CMemoryContainer& container)
{
    container.SetReadPosition(0);
    if (container.GetLength() <= kHeaderBytes)
        return;
    unsigned int const first = container.Get_unum32();
    // The swap setting is toggled, not set to true, because the first code was read under whatever
    // setting the container already had.
    if (first == Reversed(kDravon))
        container.SetSwap(!container.GetSwap());
    else if (first != kDravon)
        return;
    unsigned int const id = container.Get_unum32();
    container.Get_num32(); // the value is not examined
    unsigned int const flags = container.Get_unum32();
    unsigned int const length = container.Get_unum32();
    if (id != kProject || flags != 0 || length < kLeastLength)
        return;

    // Offsets are 64-bit, so no chunk length can carry the walk backwards;
    // each chunk's data is read from a buffer of exactly its length, so no
    // reader of a chunk can run into the next one.
    std::uint64_t next = kHeaderBytes;
    Dravon::CMemoryContainer data(kScratchBytes);
    for (unsigned int type = container.Get_unum32(); type != 0; type = container.Get_unum32()) {
        unsigned int const chunkID = container.Get_unum32();
        container.Get_num32();
        unsigned int const chunkFlags = container.Get_unum32();
        unsigned int const chunkLength = container.Get_unum32();
        // The length counts data only, so the chunk's header is added: a first chunk with 30 data
        // bytes gives 20 + 20 + 30 = 70.
        std::uint64_t const following = next + kHeaderBytes + chunkLength;
        if (following <= next)
            return;
        next = following;
        if (chunkFlags == 0 && ((type == kDravon && chunkID == kWindowState) || (type == kProject && chunkID == kSettings))) {
            container.GetBuffer(data, chunkLength);
            if (chunkID == kWindowState)
                mWindowState.GetStream(data);
            else
                mSettings.GetStream(data);
        }
        if (next > container.GetLength())
            Dravon::ThrowEndOfData();
        // An absolute position makes the walk independent of how much was read, so taken and
        // skipped chunks end at the same place.
        container.SetReadPosition(static_cast<unsigned long>(next));
    }
}

void PPreferences::Save(Dravon::CMemoryContainer& container)
{
    container.Pad(kHeaderBytes);
    Dravon::CMemoryContainer scratch(kScratchBytes);
    // Chunk data must share the byte order of the chunk headers around it.
    scratch.SetSwap(container.GetSwap());
    mWindowState.PutStream(scratch);
    SaveData(container, scratch, kDravon, kWindowState, 0, 0);
    // Without this the settings chunk would also carry the window state's bytes.
    scratch.SetLength(0);
    mSettings.PutStream(scratch);
    SaveData(container, scratch, kProject, kSettings, 0, 0);
    container.Put_unum32(0);

    container.SetWritePosition(0);
    container.Put_unum32(kDravon);
    container.Put_unum32(kProject);
    container.Put_num32(0);
    container.Put_unum32(0);
    // Filling in the reserved bytes does not change the total, so a container of 100 bytes records
    // 80.
    container.Put_unum32(static_cast<unsigned int>(container.GetLength() - kHeaderBytes));
}

Dravon::CString PPreferences::GetRegName()
{
    Dravon::CString name("$$$/DravonFilter/Prefs/RegName=Preferences");
    return name.ConvertYarlet();
}

void PPreferences::SaveData(Dravon::CMemoryContainer& out, Dravon::CMemoryContainer const& data, unsigned int type,
                            unsigned int id, int value, unsigned int flags)
{
    out.Put_unum32(type);
    out.Put_unum32(id);
    out.Put_num32(value);
    out.Put_unum32(flags);
    out.Put_unum32(static_cast<unsigned int>(data.GetLength()));
    out.PutBuffer(data);
}

} // namespace Project
