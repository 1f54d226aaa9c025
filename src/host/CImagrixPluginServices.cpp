// The plug-in base object's services over the host's procedures: handles,
// buffers, resources and properties, scratch volumes, play state, memory.

#include <algorithm>
#include <climits>
#include <string>

#include "core/Allocation.h"
#include "core/CVirtualHeap.h"
#include "core/Encodings.h"
#include "core/CoordinateCast.h"
#include "graphics/CDrawTools.h"
#include "graphics/CImage.h"
#include "graphics/CSystemPort.h"
#include "graphics/CTemporaryClipContext.h"
#include "pixels/CMemoryPixmap.h"
#include "pixels/CPixels.h"
#include "pixels/CVirtualPixmap.h"
#include "pixels/PixelPrimitives.h"
#include "host/CImagrixError.h"
#include "host/CImagrixPlugin.h"
#include "windows/CDesktop.h"
#include "windows/CTip.h"

namespace Dravon {

// Handles --------------------------------------------------------------------

Handle CImagrixPlugin::NewHandle(unsigned int size) const
{
    // A missing host procedure and a null answer both end as kMemFullErr, so callers get a usable
    // handle or an exception and need no null test.
    NewPIHandleProc const make = HandleProcedure(1, &HandleProcs::newProc);
    Handle const handle = make != nullptr ? make(static_cast<std::int32_t>(size)) : nullptr;
    if (handle == nullptr)
        throw CImagrixError(kMemFullErr);
    return handle;
}

void CImagrixPlugin::DisposeHandle(Handle handle) const
{
    DisposePIHandleProc const dispose = HandleProcedure(2, &HandleProcs::disposeProc);
    // Both tests let cleanup code pass any handle it holds: a null one, or one under a host
    // without the procedure, is passed over silently.
    if (handle != nullptr && dispose != nullptr)
        dispose(handle);
}

void CImagrixPlugin::DisposeRegularHandle(Handle handle) const
{
    if (handle == nullptr)
        return;
    // The eighth procedure is optional. Without it the handle goes through DisposeHandle, so it is
    // still released by whatever means the host does offer.
    if (DisposeRegularHandleProc const regular = HandleProcedure(8, &HandleProcs::disposeRegularHandleProc))
        regular(handle);
    else
        DisposeHandle(handle);
}

unsigned int CImagrixPlugin::GetHandleSize(Handle handle) const
{
    GetPIHandleSizeProc const size = HandleProcedure(3, &HandleProcs::getSizeProc);
    // A negative answer counts as an empty handle. Cast directly, -1 would become a size of about
    // 4 billion, and readers here derive their loop ends from this value.
    return size != nullptr ? static_cast<unsigned int>(std::max(size(handle), 0)) : 0;
}

void CImagrixPlugin::SetHandleSize(Handle handle, unsigned int size) const
{
    SetPIHandleSizeProc const resize = HandleProcedure(4, &HandleProcs::setSizeProc);
    // Without the procedure the handle keeps its size and nothing is thrown; an exception comes
    // only from a host that tried and answered an error.
    if (resize == nullptr)
        return;
    short const result = resize(handle, static_cast<std::int32_t>(size));
    if (result != kNoErr)
        throw CImagrixError(result);
}

void* CImagrixPlugin::LockHandle(Handle handle, bool moveHigh) const
{
    LockPIHandleProc const lock = HandleProcedure(5, &HandleProcs::lockProc);
    // Null means the handle could not be locked. Callers here test for it and then skip
    // UnlockHandle, so that only successful locks are paired with an unlock.
    return lock != nullptr ? lock(handle, moveHigh) : nullptr;
}

void CImagrixPlugin::UnlockHandle(Handle handle) const
{
    if (UnlockPIHandleProc const unlock = HandleProcedure(6, &HandleProcs::unlockProc))
        unlock(handle);
}

void CImagrixPlugin::RecoverSpace(unsigned int size) const
{
    if (RecoverSpaceProc const recover = HandleProcedure(7, &HandleProcs::recoverSpaceProc))
        recover(static_cast<std::int32_t>(size));
}

bool CImagrixPlugin::ReadUnicodeHandle(Handle handle, CString& text) const
{
    // Cleared first, so that a false answer leaves empty text. The handle remains the caller's to
    // dispose of in either case.
    text.Clear();
    if (handle == nullptr)
        return false;
    // The size is in bytes and the text in 16-bit units; an odd last byte is dropped.
    unsigned int const units = GetHandleSize(handle) / 2;
    auto const* first = static_cast<std::uint16_t const*>(LockHandle(handle, false));
    if (first == nullptr)
        return false;
    // The text ends at its first zero unit, or at the end of the handle when it has none. A handle
    // of 10 bytes holding A, B, 0 and two more units gives 5 units, the zero is found at position
    // 2, and two units are taken.
    text.AssignUTF16(first, static_cast<unsigned int>(std::find(first, first + units, 0) - first));
    UnlockHandle(handle);
    return true;
}

// Buffers --------------------------------------------------------------------

QZBuffer* CImagrixPlugin::AllocateBuffer(unsigned int size) const
{
    AllocateBufferProc const allocate = BufferProcedure(1, &BufferProcs::allocateProc);
    // A host without buffer procedures is treated as one that is out of memory, so callers have a
    // single kind of failure to handle.
    if (allocate == nullptr)
        throw CImagrixError(kMemFullErr);
    BufferID buffer = nullptr;
    short const result = allocate(static_cast<std::int32_t>(size), &buffer);
    if (result != kNoErr)
        throw CImagrixError(result);
    // A host may report success and still give no buffer; this keeps the promise that the returned
    // pointer is never null.
    if (buffer == nullptr)
        throw CImagrixError(kMemFullErr);
    return buffer;
}

void* CImagrixPlugin::LockBuffer(QZBuffer* buffer, bool moveHigh) const
{
    LockBufferProc const lock = BufferProcedure(2, &BufferProcs::lockProc);
    return lock != nullptr ? lock(buffer, moveHigh) : nullptr;
}

void CImagrixPlugin::UnlockBuffer(QZBuffer* buffer) const
{
    if (UnlockBufferProc const unlock = BufferProcedure(3, &BufferProcs::unlockProc))
        unlock(buffer);
}

void CImagrixPlugin::FreeBuffer(QZBuffer* buffer) const
{
    FreeBufferProc const free = BufferProcedure(4, &BufferProcs::freeProc);
    // Freeing null is allowed, so callers may clean up without knowing whether the allocation took
    // place.
    if (buffer != nullptr && free != nullptr)
        free(buffer);
}

int CImagrixPlugin::BufferSpace() const
{
    BufferSpaceProc const space = BufferProcedure(5, &BufferProcs::spaceProc);
    // Without the procedure the answer is 0, the same as for a host with no space left.
    return space != nullptr ? space() : 0;
}

// Resources ------------------------------------------------------------------

int CImagrixPlugin::CountResources(unsigned int type) const
{
    CountPIResourcesProc const count = ResourceProcedure(1, &ResourceProcs::countProc);
    return count != nullptr ? count(type) : 0;
}

Handle CImagrixPlugin::GetResource(unsigned int type, int index) const
{
    GetPIResourceProc const get = ResourceProcedure(2, &ResourceProcs::getProc);
    // The host takes a 16-bit index, so the value must fit in that range; a larger one would be
    // narrowed to a different index.
    return get != nullptr ? get(type, static_cast<std::int16_t>(index)) : nullptr;
}

void CImagrixPlugin::DeleteResource(unsigned int type, int index) const
{
    if (DeletePIResourceProc const remove = ResourceProcedure(3, &ResourceProcs::deleteProc))
        remove(type, static_cast<std::int16_t>(index));
}

void CImagrixPlugin::AddResource(unsigned int type, Handle data) const
{
    AddPIResourceProc const add = ResourceProcedure(4, &ResourceProcs::addProc);
    // A host that keeps no resources is not an error: the data is not added and the call returns
    // normally. Only a code answered by the host itself is thrown.
    if (add == nullptr)
        return;
    short const result = add(type, data);
    if (result != kNoErr)
        throw CImagrixError(result);
}

// Properties -----------------------------------------------------------------

bool CImagrixPlugin::GetSimpleProperty(unsigned int signature, unsigned int key, int index, long& value) const
{
    // Set before anything can fail, so a false answer comes with 0 and any default the caller put
    // there is lost. Callers must test the result before the value.
    value = 0;
    GetPropertyProc const get = PropertyProcedure(1, &PropertyProcs::getPropertyProc);
    if (get == nullptr)
        return false;
    std::intptr_t simple = 0;
    Handle handle = nullptr;
    if (get(signature, key, index, &simple, &handle) != kNoErr)
        return false;
    // Some hosts answer a simple property with a handle as well.
    if (handle != nullptr)
        DisposeHandle(handle);
    value = static_cast<long>(simple);
    return true;
}

void CImagrixPlugin::SetSimpleProperty(unsigned int signature, unsigned int key, int index, long value)
{
    // A simple property travels in the integer argument with a null handle; SetComplexProperty
    // does the reverse. The host's result is ignored in both, so a refused property goes
    // unreported.
    if (SetPropertyProc const set = PropertyProcedure(2, &PropertyProcs::setPropertyProc))
        set(signature, key, index, static_cast<std::intptr_t>(value), nullptr);
}

bool CImagrixPlugin::GetComplexProperty(unsigned int signature, unsigned int key, int index, Handle& handle) const
{
    handle = nullptr;
    GetPropertyProc const get = PropertyProcedure(1, &PropertyProcs::getPropertyProc);
    if (get == nullptr)
        return false;
    std::intptr_t simple = 0;
    Handle answer = nullptr;
    if (get(signature, key, index, &simple, &answer) != kNoErr)
        return false;
    // Success does not promise a handle: the host may answer no error and leave it null, so
    // callers test both. The ones here dispose of what they receive.
    handle = answer;
    return true;
}

void CImagrixPlugin::SetComplexProperty(unsigned int signature, unsigned int key, int index, Handle handle)
{
    if (SetPropertyProc const set = PropertyProcedure(2, &PropertyProcs::setPropertyProc))
        set(signature, key, index, 0, handle);
}

// Services -------------------------------------------------------------------

bool CImagrixPlugin::GetScratchVolumePathList(std::list<CString>& paths)
{
    long count = 0;
    // The count must be at least 1; the procedure may be missing, the property unknown, or the
    // number zero or negative, and all of these mean there are no paths.
    if (!GetSimpleProperty(kImagrixHostSignature, kPropNumberOfScratchVolumes, 0, count) || count < 1)
        return false;
    bool appended = false;
    // The property index is an int while the count is a long, which is wider on some platforms;
    // the cap keeps the cast in the loop exact.
    long const volumes = std::min<long>(count, INT_MAX);
    for (long index = 0; index < volumes; ++index) {
        Handle handle = nullptr;
        // One volume that fails is skipped and the rest are still asked for, so the list may be
        // shorter than the count.
        if (!GetComplexProperty(kImagrixHostSignature, kPropScratchVolumePath, static_cast<int>(index), handle)
            || handle == nullptr)
            continue;
        CString path;
        // A path that cannot be read, or reads as nothing, names no volume.
        if (ReadUnicodeHandle(handle, path) && path.NotEmpty()) {
            paths.push_back(path);
            appended = true;
        }
        // Disposed of whether or not a path was read from it, as the text has been copied into the
        // string by then.
        DisposeHandle(handle);
    }
    // True only when this call added something; paths already in the caller's list are kept and do
    // not count.
    return appended;
}

Handle CImagrixPlugin::GetUnicodeName() const
{
    // Both suites are needed: without the handle procedures a name could be fetched but neither
    // read nor freed.
    if (!HasPropertyProcs() || !HasHandleProcs())
        return nullptr;
    Handle name = nullptr;
    GetComplexProperty(kImagrixHostSignature, kPropUnicodeName, 0, name);
    // Null when the host has no such property. Otherwise the caller takes the handle over and must
    // dispose of it.
    return name;
}

void CImagrixPlugin::AssignUnicodeName(Handle name, CString& text) const
{
    // A handle of fewer than two units holds no name (and no room for the
    // count of units less one).
    unsigned int const units = GetHandleSize(name) / 2;
    if (units < 2)
        return;
    if (auto const* first = static_cast<std::uint16_t const*>(LockHandle(name, false))) {
        // The last unit is taken to be the terminator and left out: 12 bytes are 6 units, of which
        // 5 are assigned. Unlike ReadUnicodeHandle, this does not search for a zero.
        text.AssignUTF16(first, units - 1);
        UnlockHandle(name);
    }
}

void CImagrixPlugin::GetDocumentPath(CString& path) const
{
    // AssignUnicodeName leaves its text alone when the handle is too short or cannot be locked, so
    // the clearing has to happen here.
    path.Clear();
    if (Handle name = GetUnicodeName()) {
        AssignUnicodeName(name, path);
        DisposeHandle(name);
    }
}

void CImagrixPlugin::GetDocumentTitle(CString& title) const
{
    title.Clear();
    if (!HasPropertyProcs() || !HasHandleProcs())
        return;
    // A Unicode name settles the matter as soon as its handle exists, even if no text could be
    // read from it; the plain title is asked for only when there is no handle.
    if (Handle name = GetUnicodeName()) {
        AssignUnicodeName(name, title);
        DisposeHandle(name);
        return;
    }
    Handle plain = nullptr;
    if (!GetComplexProperty(kImagrixHostSignature, kPropTitle, 0, plain) || plain == nullptr)
        return;
    unsigned int const bytes = GetHandleSize(plain);
    if (bytes != 0) {
        if (auto const* first = static_cast<char const*>(LockHandle(plain, false))) {
            // The copy supplies the terminator that the conversion needs and the handle's own
            // bytes may lack.
            std::string const text(first, bytes); // the title ends at its first zero, if any
            title.AssignMultibyte(text.c_str(), GetSystemEncoding());
            UnlockHandle(plain);
        }
    }
    DisposeHandle(plain);
}

bool CImagrixPlugin::IsPlaying() const
{
    long playing = 0;
    // A host that does not answer the property counts as not playing.
    return GetSimpleProperty(kImagrixHostSignature, kPropPlaying, 0, playing) && playing != 0;
}

bool CImagrixPlugin::IsSilent() const
{
    PIDescriptorParameters const* parameters = GetDescriptorParameters();
    // Without descriptor parameters the call is not silent and ShowDialog answers true, so the
    // user sees the dialog. The two are not opposites: a playInfo that is neither of their
    // constants makes both false.
    return parameters != nullptr && parameters->playInfo == kPlayDialogSilent;
}

bool CImagrixPlugin::ShowDialog() const
{
    PIDescriptorParameters const* parameters = GetDescriptorParameters();
    return parameters == nullptr || parameters->playInfo == kPlayDialogDisplay;
}

bool CImagrixPlugin::CanReadDescriptor() const
{
    PIDescriptorParameters const* parameters = GetDescriptorParameters();
    // The count is checked before any later procedure is relied on: a record of 17 read procedures
    // is refused and one of 18 accepted. Writing needs at least 14, and no incoming descriptor.
    return parameters != nullptr && HasHandleProcs() && parameters->descriptor != nullptr
        && parameters->readDescriptorProcs != nullptr && parameters->readDescriptorProcs->numReadDescriptorProcs > 17;
}

bool CImagrixPlugin::CanWriteDescriptor() const
{
    PIDescriptorParameters const* parameters = GetDescriptorParameters();
    return parameters != nullptr && HasHandleProcs() && parameters->writeDescriptorProcs != nullptr
        && parameters->writeDescriptorProcs->numWriteDescriptorProcs > 13;
}

unsigned int CImagrixPlugin::GetBufferBytes() const { return 0; }
unsigned int CImagrixPlugin::GetPluginBytes() const { return 0; }

plat::ui::Window* CImagrixPlugin::HostWindow() const { return nullptr; }

plat::ui::Window* CImagrixPlugin::OSWindowOwner() const
{
    plat::ui::Window* const host = HostWindow();
    // A host window, when there is one, owns the plug-in's windows; otherwise the choice is left
    // to the process.
    return host != nullptr ? host : CProcess::OSWindowOwner();
}

void CImagrixPlugin::HostEvent(plat::ui::EventPtr const& event)
{
    ProcessEventProc const process = GetProcessEventProc();
    // Events are handed over only while the flag says the host is waiting inside a call to the
    // plug-in. The cast is there because the host's procedure takes a pointer to a non-constant
    // event.
    if (process != nullptr && (mFlags.Get() & kFlagInHostCall) != 0)
        process(const_cast<plat::ui::Event*>(event.get()));
}

// Shared by all plug-in objects and never set back here: after one refusal, later maps go straight
// to version 1 without a failing attempt first.
bool CImagrixPlugin::sHostRefusedNewPixelMaps = false;

void CImagrixPlugin::ShowPixelsThroughHost(QZPixelMap const& map, VRect const& area, void* context, int originX,
                                           int originY, int x, int y) const
{
    DisplayPixelsProc const display = GetDisplayPixelsProc();
    if (display == nullptr)
        return;
    // The rectangle is given as top, left, bottom, right and has the area's size at the port's
    // origin. Origin (10, 20) with an area 100 wide and 50 high gives 20, 10, 70, 110. The host
    // also takes y before x.
    QZPlatformContext target {context, {originY, originX, originY + (area.bottom - area.top),
                                        originX + (area.right - area.left)}};
    // A map below version 2 has no older form to fall back to, so its result is not examined and
    // cannot set the flag.
    if (map.version < 2) {
        display(&map, &area, y, x, &target);
        return;
    }
    if (!sHostRefusedNewPixelMaps) {
        // Any error is read as a refusal of the newer version, whatever its code.
        if (display(&map, &area, y, x, &target) == kNoErr)
            return;
        sHostRefusedNewPixelMaps = true;
    }
    // A copy is marked as version 1, since the caller's map is constant and may be used again for
    // further areas.
    QZPixelMap older = map;
    older.version = 1;
    display(&older, &area, y, x, &target);
}

void CImagrixPlugin::DisplayPixels(QZPixelMap const& map, VRect const& area, CSystemPort& port, int x, int y)
{
    if (GetDisplayPixelsProc() == nullptr)
        return;
    // The scope owns the context handed to the host, so it has to stay alive until the drawing
    // call returns.
    CTemporaryClipContext scope;
    if (!scope.InitializeWithClip(port))
        return;
    CPointL const origin = port.GetOrigin();
    ShowPixelsThroughHost(map, area, scope.GetContext(), origin.x, origin.y, x, y);
}

namespace {

constexpr int kDisplayTile = 512;

// A host rectangle from a framework one.
VRect ToVRect(CRectL const& rect) { return {rect.top, rect.left, rect.bottom, rect.right}; }

} // namespace

void CImagrixPlugin::DisplayModePixmap(CMemoryPixmap const& pixmap, CRectL const& rect, CSystemPort& port, int x,
                                       int y, bool mask, int mode)
{
    CPixels planes;
    pixmap.Pixels(planes);
    CRectL const bounds = pixmap.Bounds();
    QZPixelMap map {};
    map.version = 1;
    map.bounds = ToVRect(bounds);
    map.imageMode = mode;
    map.rowBytes = planes.GetRowBytes();
    map.colBytes = planes.GetColumnBytes();
    map.planeBytes = static_cast<std::int32_t>(pixmap.GetPlaneBytes());
    map.baseAddr = planes.GetPtr(0);
    QZPixelMask maskRecord {};
    int const samples = ModeToSamples(mode);
    // The mask is the plane right after the colour ones: with 3 samples it starts 3 planes past
    // the base address. A pixmap without such a plane is drawn unmasked.
    if (mask && pixmap.GetPlanes() > samples) {
        maskRecord = {nullptr, planes.GetPtr(0) + std::ptrdiff_t(samples) * pixmap.GetPlaneBytes(),
                      planes.GetRowBytes(), planes.GetColumnBytes(), 0};
        // The map only points at the mask record, which is why the record is declared outside this
        // block and lives as long as the map.
        map.masks = &maskRecord;
        map.maskPhaseRow = bounds.top;
        map.maskPhaseCol = bounds.left;
    }
    double const scale = port.GetBackingScaleFactor();
    CImage* const image = CDrawTools::Get(true)->RGBDisplayImage(CRectL(0, 0, kDisplayTile, kDisplayTile));
    // The tile is measured in the port's units so that its scaled size fits the display image: a
    // scale of 2 gives 256 units, or 512 pixels. Scales below 1 count as 1 here.
    int const tile = TruncToInt32(kDisplayTile / std::max(1.0, scale));
    // A scale above 512 truncates the tile to 0, with which the loops below would never advance.
    if (tile <= 0)
        return;
    auto scaled = [scale](int value) { return TruncToInt32(value * scale); };
    // The step is the smaller of the tile and what remains, so the counter lands exactly on the
    // right edge and cannot overflow near the largest int. At scale 2 a width of 600 gives columns
    // of 256, 256 and 88.
    for (int column = rect.left; column < rect.right; column += std::min(tile, rect.right - column)) {
        int const w = std::min(tile, rect.right - column);
        for (int row = rect.top; row < rect.bottom; row += std::min(tile, rect.bottom - row)) {
            int const h = std::min(tile, rect.bottom - row);
            // The host reads only the pixmap: an area that the scale takes
            // past its bounds is cut to them.
            VRect const area {std::max(scaled(row), bounds.top), std::max(scaled(column), bounds.left),
                              std::min(scaled(row + h), bounds.bottom), std::min(scaled(column + w), bounds.right)};
            if (area.top >= area.bottom || area.left >= area.right)
                continue;
            DisplayPixels(map, area, *image, 0, 0);
            // Added in 64 bits and then saturated, because a position and an offset that are each
            // valid may exceed an int together.
            int const dx = SaturateToInt32(std::int64_t(x) + (column - rect.left));
            int const dy = SaturateToInt32(std::int64_t(y) + (row - rect.top));
            // The source is in pixels and the target in the port's units, so a 256-unit tile at
            // scale 2 brings all its 512 pixels along. The image is reused, so each tile must be
            // copied before the next is drawn.
            port.Copy(*image, CRectL(0, 0, scaled(w), scaled(h)), CRectL(dx, dy, dx + w, dy + h));
        }
    }
}

namespace {

// A pixel map of `size` transparent pixels over a row of zero bytes, read
// again for every row: the host draws its transparency pattern.
struct TransparentMap {
    // At least one byte is kept, so that the pointers taken below refer to real storage even for a
    // size of 0.
    explicit TransparentMap(int size) : bytes(static_cast<std::size_t>(std::max(size, 1)), 0)
    {
        // Mask and map point into this object, so a copy would still refer to the original's
        // members; use it in place and keep it alive while its map is in use.
        mask = {nullptr, bytes.data(), 0, 1, 0};
        map.version = 1;
        map.bounds = {0, 0, size, size};
        map.imageMode = 3;
        // A row step of 0 sends every row back to the same bytes, and a plane step of 0 does so
        // for the planes. A size of 1000 thus needs 1000 bytes instead of 3 million.
        map.rowBytes = 0;
        map.colBytes = 1;
        map.planeBytes = 0;
        map.baseAddr = bytes.data();
        map.masks = &mask;
    }
    std::vector<unsigned char> bytes;
    QZPixelMask mask {};
    QZPixelMap map {};
};

// The class argument of a checkerboard's tiles.
unsigned char CheckerClass(int size) { return size < 129 ? 129 : 130; }

// A checkerboard made once into its slot: 32-bit RGB in tiles of the RGB
// display image, or 8-bit grey through the grey display image at once.
CVirtualPixmap* Checkers(CImagrixPlugin& plugin, std::unique_ptr<CVirtualPixmap>& slot, bool rgb, int size)
{
    // The size counts only when the board is first made; later calls get the kept one whatever
    // size they ask for.
    if (slot)
        return slot.get();
    auto checkers = std::make_unique<CVirtualPixmap>(rgb ? 5 : 3, size, size, 1, CheckerClass(size), true, true);
    // Without the host's procedure the pixmap is kept as constructed, so callers still get an
    // object and no drawing is tried again later.
    if (plugin.HasDisplayPixelsProc() && size > 0) {
        TransparentMap const transparent(size);
        int const tile = rgb ? kDisplayTile : size;
        CDrawTools* const tools = CDrawTools::Get(true);
        CImage* const image = rgb ? tools->RGBDisplayImage(CRectL(0, 0, tile, tile))
                                  : tools->GrayDisplayImage(CRectL(0, 0, tile, tile));
        // Edge tiles are cut to the board: an RGB size of 1000 is drawn in tiles of 512 and 488
        // each way. Grey uses a single tile of the full size, so both loops run once.
        for (int top = 0; top < size; top += tile)
            for (int left = 0; left < size; left += tile) {
                int const w = std::min(tile, size - left);
                int const h = std::min(tile, size - top);
                plugin.DisplayPixels(transparent.map, VRect {top, left, top + h, left + w}, *image, 0, 0);
                CopyPixels(*checkers, *image->GetPixmap(), CRectL(left, top, left + w, top + h),
                           CRectL(0, 0, w, h), 0, 1, 0, 1);
            }
    }
    // The slot is filled only after all tiles are drawn; an exception on the way frees the
    // unfinished board and a later call starts afresh.
    slot = std::move(checkers);
    return slot.get();
}

} // namespace

CVirtualPixmap* CImagrixPlugin::GetRGBCheckers(int size) { return Checkers(*this, mRGBCheckers, true, size); }

CVirtualPixmap* CImagrixPlugin::GetGrayCheckers(int size) { return Checkers(*this, mGrayCheckers, false, size); }

void CImagrixPlugin::SuspendWaitCursor()
{
    // The suspension is set to 1 here and to 0 by ResumeWaitCursor, with no count of nested calls
    // kept on this side.
    SetSimpleProperty(kImagrixHostSignature, kPropWatchSuspension, 0, 1);
}

void CImagrixPlugin::ResumeWaitCursor()
{
    SetSimpleProperty(kImagrixHostSignature, kPropWatchSuspension, 0, 0);
}

bool CImagrixPlugin::ConfigureMemory(unsigned int total, unsigned int& buffers, unsigned int& plugin)
{
    buffers = total / 2;
    // Taking the rest instead of halving again keeps the sum exact: 1001 is split into 500 for the
    // buffers and 501 for the plug-in.
    plugin = total - buffers;
    return true;
}

void CImagrixPlugin::ConfigureVirtualHeap()
{
    CVirtualHeap* heap = CVirtualHeap::Get(true);
    if (heap == nullptr)
        return;
    // Half the machine's memory, within 32 MiB and 1 GiB.
    constexpr unsigned long kLeast = 0x2000000;
    constexpr unsigned long kMost = 0x40000000;
    unsigned long const physical = GetPhysicalRAM();
    // The remainder is added separately so that rounding up cannot overflow. With 40 MiB the half
    // of 20 is raised to 32 MiB; with 16 GiB it is cut to 1 GiB.
    heap->SetVirtualMaximum(std::clamp(physical / 2 + physical % 2, kLeast, kMost));
    // Swap is set up once per heap. The list is passed on even when the host named no volume, in
    // which case it is empty.
    if (!heap->IsSwapSetUp()) {
        std::list<CString> volumes;
        GetScratchVolumePathList(volumes);
        heap->InitSwap(&volumes);
    }
}

// Opening and closing inside the host ----------------------------------------

void CImagrixPlugin::RemoveOwnMenuBar()
{
    CDesktop* const desktop = CDesktop::Get(false);
    CMenuBar* const bar = MainMenuBarIfMade();
    // The desktop lets go of the bar before it is deleted, and only if it is this one; another bar
    // installed there is left in place. Being able to find nothing lets DoOpen call this after a
    // failure at any step.
    if (desktop != nullptr && bar != nullptr && desktop->GetMenuBar() == bar)
        desktop->RemoveMenuBar();
    DeleteMainMenuBar();
}

void CImagrixPlugin::DoOpen()
{
    CProcess::DoOpen();
    try {
        InstallEventHooks();
    } catch (...) {
        // Only the process has been opened so far, so that is all there is to undo.
        CProcess::DoClose();
        throw;
    }
    // The About call opens the object only to show its box.
    if ((mFlags.Get() & kFlagAboutCall) != 0)
        return;
    // Records what was really done, so that the failure path does not show palettes that this call
    // had not yet hidden.
    bool palettesHidden = false;
    try {
        long tips = 1;
        // Tips go off only when the host answers an explicit 0; a host that does not know the
        // property leaves them on.
        CTip::SetTipsEnabled(!(GetSimpleProperty(kImagrixHostSignature, kPropToolTips, 0, tips) && tips == 0));
        if ((mFlags.Get() & kFlagHidePalettes) != 0) {
            HideImagrixPalettes();
            palettesHidden = true;
        }
        // Must come before the test below, and DoClose reads the same setting to decide whether
        // there is a bar of its own to remove.
        if (IsLinevoHost())
            SetKeepHostMenuBar(true);
        if (!KeepHostMenuBar())
            CDesktop::Get(true)->InstallMenuBar(GetMainMenuBar());
        ActivateController();
    } catch (...) {
        // Undoes the steps in reverse and ends with the process closed, so the caller sees the
        // exception and no half-open plug-in.
        RemoveOwnMenuBar();
        if (palettesHidden)
            ShowImagrixPalettes();
        RemoveEventHooks();
        CProcess::DoClose();
        throw;
    }
}

void CImagrixPlugin::DoClose()
{
    // Skips what DoOpen skipped for an About call. The flags are read anew, so they must not
    // change between opening and closing, or the palettes could stay hidden.
    if ((mFlags.Get() & kFlagAboutCall) == 0) {
        if (!KeepHostMenuBar())
            RemoveOwnMenuBar();
        if ((mFlags.Get() & kFlagHidePalettes) != 0)
            ShowImagrixPalettes();
    }
    RemoveEventHooks();
    CProcess::DoClose();
    DeactivateController();
}

void CImagrixPlugin::DoAbout()
{
    Open();
    try {
        DoAboutBox();
    } catch (...) {
        // A failing box must still close what Open set up, before the exception goes on to the
        // caller.
        Close();
        throw;
    }
    Close();
}

void CImagrixPlugin::DoAboutBox() {}

// Image modes ----------------------------------------------------------------

namespace {

struct ModeFacts {
    int samples;
    int sampleDepth;
    // In each row this is samples times sampleDepth, as in 3 samples of 8 bits giving 24; keep the
    // product true when adding a mode.
    int pixelDepth;
    int colorSpace; // the host's colour-services code
};

// By mode; modes outside the table are taken as indexed colour.
ModeFacts const kModes[] = {
    {1, 1, 1, 4},   {1, 8, 8, 4},   {1, 8, 8, 0},    {3, 8, 24, 0},  {4, 8, 32, 2},   {3, 8, 24, 5},
    {3, 8, 24, 1},  {1, 8, 8, 4},   {1, 8, 8, 4},    {3, 8, 24, 3},  {1, 16, 16, 4},  {3, 16, 48, 0},
    {3, 16, 48, 3}, {4, 16, 64, 2}, {1, 16, 16, 4},  {1, 16, 16, 4}, {3, 32, 96, 0},  {1, 32, 32, 4},
};
ModeFacts const kOtherMode = {1, 8, 8, 0};

ModeFacts const& Mode(int mode)
{
    // The position in the table is the mode itself, so rows must not be reordered. Modes 0 to 17
    // are found; -1 and 18 both get the facts of kOtherMode, one 8-bit sample.
    return mode >= 0 && mode < int(std::size(kModes)) ? kModes[mode] : kOtherMode;
}

} // namespace

int CImagrixPlugin::ModeToSamples(int mode) { return Mode(mode).samples; }
int CImagrixPlugin::ModeToSampleDepth(int mode) { return Mode(mode).sampleDepth; }
int CImagrixPlugin::ModeToPixelDepth(int mode) { return Mode(mode).pixelDepth; }
int CImagrixPlugin::ModeToColorSpace(int mode) { return Mode(mode).colorSpace; }

} // namespace Dravon
