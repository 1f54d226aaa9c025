// The filter's reading of the host's record: the record's procedures and
// budget, geometry, mode, colours, selection, layers and channels, targets
// and the colour profile.
#include <algorithm>
#include <cstdint>
#include <limits>

#include "core/CString.h"
#include "core/CoordinateCast.h"
#include "core/Encodings.h"
#include "host/CImagrixFilter.h"

namespace Dravon {

namespace {

// The document information's versions that bring layers and the filter mask.
constexpr std::int32_t kLayersVersion = 2;
constexpr std::int32_t kFilterMaskVersion = 4;

// Out-of-range values stop at the 16-bit limits instead of wrapping, so 40000 becomes 32767 and
// not a negative coordinate.
std::int16_t Narrow(int value)
{
    return static_cast<std::int16_t>(
        std::clamp(value, int(std::numeric_limits<std::int16_t>::min()), int(std::numeric_limits<std::int16_t>::max())));
}

// The host's rectangles are laid out top, left, bottom, right, while CRectL takes left, top,
// right, bottom; naming the fields here keeps the axes from being swapped.
CRectL FromHost(VRect const& rect) { return CRectL(rect.left, rect.top, rect.right, rect.bottom); }

// a - b, in 64 bits and clamped to what an int holds: the host's coordinates
// may sit at either end of their range.
int Difference(int a, int b) { return SaturateToInt32(std::int64_t(a) - b); }

// The n-th channel of a list: a number below 1 gives the first; otherwise at
// most n steps along the list, none when it ends first.
ReadChannelDesc* Nth(ReadChannelDesc* list, int n)
{
    // Counting is zero-based: on a list of three channels, 0 and -1 both give the first, 2 gives
    // the last, and 3 runs off the end and gives null.
    ReadChannelDesc* channel = list;
    for (int step = 0; step < n && channel != nullptr; ++step)
        channel = channel->next;
    return channel;
}

// Counts by walking the links, so the cost grows with the list; a null list has length 0.
template <class Desc>
unsigned int Length(Desc const* list)
{
    unsigned int count = 0;
    for (; list != nullptr; list = list->next)
        ++count;
    return count;
}

template <class Desc>
Desc* At(Desc* list, unsigned int index)
{
    // The null test comes before each step, so an index equal to or beyond the length ends with
    // null rather than following a null link.
    for (; list != nullptr && index > 0; --index)
        list = list->next;
    return list;
}

// The first channel of a list the user targeted; null when none is.
ReadChannelDesc* FirstTargeted(ReadChannelDesc* list)
{
    for (; list != nullptr; list = list->next) {
        if (list->target != 0)
            return list;
    }
    return nullptr;
}

// The cast only lets the search above serve const lists; nothing is written through the pointer,
// and it is compared with null rather than handed out.
bool AnyTargeted(ReadChannelDesc const* list) { return FirstTargeted(const_cast<ReadChannelDesc*>(list)) != nullptr; }

// A name as the host gives it: its UTF-16 units when it has them, else its
// bytes in the system encoding, else empty.
CString NameOf(char const* name, std::uint16_t const* unicodeName, bool unicode)
{
    CString text;
    // The flag outranks the pointer: when it is false, a non-null unicodeName is ignored and the
    // byte name is used.
    if (unicode && unicodeName != nullptr)
        text.AssignUTF16(unicodeName);
    else if (name != nullptr)
        text.AssignMultibyte(name, GetSystemEncoding());
    return text;
}

} // namespace

// The record's procedures ------------------------------------------------------

BufferProcs const* CImagrixFilter::GetBufferProcs() const { return mRecord ? mRecord->bufferProcs : nullptr; }
// Like its neighbours, this gives null both when there is no record and when the host left the
// field empty, so callers test the result and cannot tell the two cases apart.
ResourceProcs const* CImagrixFilter::GetResourceProcs() const { return mRecord ? mRecord->resourceProcs : nullptr; }
HandleProcs const* CImagrixFilter::GetHandleProcs() const { return mRecord ? mRecord->handleProcs : nullptr; }
ImageServicesProcs const* CImagrixFilter::GetImageServicesProcs() const
{
    return mRecord ? mRecord->imageServicesProcs : nullptr;
}
PropertyProcs const* CImagrixFilter::GetPropertyProcs() const { return mRecord ? mRecord->propertyProcs : nullptr; }
ChannelPortProcs const* CImagrixFilter::GetChannelPortProcs() const
{
    return mRecord ? mRecord->channelPortProcs : nullptr;
}
TestAbortProc CImagrixFilter::GetTestAbortProc() const { return mRecord ? mRecord->abortProc : nullptr; }
ProgressProc CImagrixFilter::GetProgressProc() const { return mRecord ? mRecord->progressProc : nullptr; }
unsigned int CImagrixFilter::GetHostSignature() const { return mRecord ? mRecord->hostSig : 0; }
HostProc CImagrixFilter::GetHostProc() const { return mRecord ? mRecord->hostProc : nullptr; }
ProcessEventProc CImagrixFilter::GetProcessEventProc() const { return mRecord ? mRecord->processEvent : nullptr; }
DisplayPixelsProc CImagrixFilter::GetDisplayPixelsProc() const { return mRecord ? mRecord->displayPixels : nullptr; }
AdvanceStateProc CImagrixFilter::GetAdvanceStateProc() const { return mRecord ? mRecord->advanceState : nullptr; }
ColorServicesProc CImagrixFilter::GetColorServicesProc() const { return mRecord ? mRecord->colorServices : nullptr; }
// Points into the record itself rather than at a copy, so the pointer is good only as long as the
// record is.
PlugInMonitor* CImagrixFilter::GetPlugInMonitor() const { return mRecord ? &mRecord->monitor : nullptr; }
PIDescriptorParameters const* CImagrixFilter::GetDescriptorParameters() const
{
    return mRecord ? mRecord->descriptorParameters : nullptr;
}
// The layer, channel and target queries below all start from this pointer.
ReadImageDocumentDesc const* CImagrixFilter::GetDocumentInfo() const { return mRecord ? mRecord->documentInfo : nullptr; }
void* CImagrixFilter::GetPlatformData() const
{
    // Without a filter record the base class answers, as it does for the basic suite and the
    // plug-in reference below; the other getters have no such fallback.
    return mRecord ? mRecord->platformData : CImagrixPlugin::GetPlatformData();
}
SPBasicSuite* CImagrixFilter::GetSPBasic() const { return mRecord ? mRecord->sSPBasic : CImagrixPlugin::GetSPBasic(); }
SPPluginRef CImagrixFilter::GetSPRef() const { return mRecord ? mRecord->plugInRef : CImagrixPlugin::GetSPRef(); }

bool CImagrixFilter::HasBigDocumentSupport() const { return mRecord && mRecord->bigDocumentData != nullptr; }

bool CImagrixFilter::UsingBigDocuments() const
{
    // The flag lives inside the host's optional block, so the block's presence has to be
    // established before the flag is read.
    return HasBigDocumentSupport() && mRecord->bigDocumentData->PluginUsing32BitCoordinates != 0;
}

// Chooses which set of coordinates ReadRect, WriteRect and ReadPoint use. Nothing is copied
// between the 16-bit and 32-bit fields, so a rectangle set before a switch has to be set again
// after it. Without the host's block the request is dropped and UsingBigDocuments stays false.
void CImagrixFilter::SetBigDocuments(bool use)
{
    if (HasBigDocumentSupport())
        mRecord->bigDocumentData->PluginUsing32BitCoordinates = use ? 1 : 0;
}

unsigned int CImagrixFilter::GetBufferBytes() const
{
    return mRecord ? static_cast<unsigned int>(mRecord->bufferSpace) : 0;
}

unsigned int CImagrixFilter::GetPluginBytes() const
{
    // What remains of maxSpace after the buffer share is taken off: 100 and 30 give 70. Both
    // values are converted first, so the subtraction is done in unsigned arithmetic.
    return mRecord ? static_cast<unsigned int>(mRecord->maxSpace) - static_cast<unsigned int>(mRecord->bufferSpace)
                   : 0;
}

// Geometry -----------------------------------------------------------------------

CRectL CImagrixFilter::ReadRect(Rect const& small, VRect const BigDocumentData::*big) const
{
    // The member pointer picks the 32-bit twin of the small rectangle, so each caller must pass
    // two fields that describe the same rectangle. The record must be non-null here; callers test
    // it before they form the first argument.
    if (UsingBigDocuments())
        return FromHost(mRecord->bigDocumentData->*big);
    return CRectL(small.left, small.top, small.right, small.bottom);
}

// Only the set of fields in use is written; the other keeps its old value. In 16-bit mode the
// edges are clamped, so a right edge of 40000 reads back as 32767.
void CImagrixFilter::WriteRect(Rect& small, VRect BigDocumentData::*big, CRectL const& rect)
{
    // Both braced lists follow the host's field order, top, left, bottom, right; reordering them
    // to match CRectL would swap the axes.
    if (UsingBigDocuments())
        mRecord->bigDocumentData->*big = VRect {rect.top, rect.left, rect.bottom, rect.right};
    else
        small = Rect {Narrow(rect.top), Narrow(rect.left), Narrow(rect.bottom), Narrow(rect.right)};
}

CPointL CImagrixFilter::ReadPoint(Point const& small, VPoint const BigDocumentData::*big) const
{
    if (UsingBigDocuments()) {
        // The host's h is x and its v is y.
        VPoint const& point = mRecord->bigDocumentData->*big;
        return CPointL(point.h, point.v);
    }
    return CPointL(small.h, small.v);
}

CRectL CImagrixFilter::FilterRect() const
{
    return mRecord ? ReadRect(mRecord->filterRect, &BigDocumentData::filterRect32) : CRectL();
}

CPointL CImagrixFilter::ImageSize() const
{
    return mRecord ? ReadPoint(mRecord->imageSize, &BigDocumentData::imageSize32) : CPointL();
}

void CImagrixFilter::GetImageRect(CRectL& rect) const
{
    // The image rectangle starts at the origin, so its right and bottom edges equal the width and
    // height.
    CPointL const size = ImageSize();
    rect = CRectL(0, 0, size.x, size.y);
}

CPointL CImagrixFilter::WholeSize() const
{
    return mRecord ? ReadPoint(mRecord->wholeSize, &BigDocumentData::wholeSize32) : CPointL();
}

CPointL CImagrixFilter::FloatCoord() const
{
    return mRecord ? ReadPoint(mRecord->floatCoord, &BigDocumentData::floatCoord32) : CPointL();
}

CRectL CImagrixFilter::InRect() const
{
    return mRecord ? ReadRect(mRecord->inRect, &BigDocumentData::inRect32) : CRectL();
}

CRectL CImagrixFilter::OutRect() const
{
    return mRecord ? ReadRect(mRecord->outRect, &BigDocumentData::outRect32) : CRectL();
}

CRectL CImagrixFilter::MaskRect() const
{
    return mRecord ? ReadRect(mRecord->maskRect, &BigDocumentData::maskRect32) : CRectL();
}

void CImagrixFilter::SetInRect(CRectL const& rect)
{
    // With no record the request is dropped silently, as in the two setters that follow.
    if (mRecord)
        WriteRect(mRecord->inRect, &BigDocumentData::inRect32, rect);
}

void CImagrixFilter::SetOutRect(CRectL const& rect)
{
    if (mRecord)
        WriteRect(mRecord->outRect, &BigDocumentData::outRect32, rect);
}

void CImagrixFilter::SetMaskRect(CRectL const& rect)
{
    if (mRecord)
        WriteRect(mRecord->maskRect, &BigDocumentData::maskRect32, rect);
}

void CImagrixFilter::GetDocumentOffset(CPointL& offset) const
{
    offset = FloatCoord();
    // A floating selection uses the host's coordinate as it stands; otherwise the filter
    // rectangle's corner is taken off. With a float coordinate of 10 and a filter left of 30, x
    // becomes -20.
    if (!IsFloating()) {
        CRectL const filter = FilterRect();
        offset = CPointL(Difference(offset.x, filter.left), Difference(offset.y, filter.top));
    }
}

void CImagrixFilter::GetMergedRect(CRectL& rect) const
{
    if (IsFloating()) {
        GetFloatingRect(rect);
        return;
    }
    CPointL const whole = WholeSize();
    CPointL const floating = FloatCoord();
    CRectL const filter = FilterRect();
    // This shift is the negative of GetDocumentOffset's result for an image that is not floating,
    // kept in 64 bits so that each edge is clamped once, after the last addition. With filter left
    // 30, float x 10 and whole width 200, the rectangle runs from 20 to 220.
    std::int64_t const dx = std::int64_t(filter.left) - floating.x;
    std::int64_t const dy = std::int64_t(filter.top) - floating.y;
    rect = CRectL(SaturateToInt32(dx), SaturateToInt32(dy), SaturateToInt32(whole.x + dx),
                  SaturateToInt32(whole.y + dy));
}

void CImagrixFilter::GetTargetRect(CRectL& rect) const
{
    // Floating pixels get the whole document's rectangle in their own coordinates; anything else
    // gets the image's rectangle from the origin.
    if (IsFloating()) {
        GetFloatingRect(rect);
        return;
    }
    GetImageRect(rect);
}

// The whole document seen from the floating pixels' origin: a float x of 50 in a document 200 wide
// gives -50 to 150. It does not test IsFloating; the two callers above do that.
void CImagrixFilter::GetFloatingRect(CRectL& rect) const
{
    CPointL const whole = WholeSize();
    CPointL const floating = FloatCoord();
    rect = CRectL(Difference(0, floating.x), Difference(0, floating.y), Difference(whole.x, floating.x),
                  Difference(whole.y, floating.y));
}

// The host stores the resolution as fixed point with 16 fraction bits: 4751360 / 65536.0 is 72.5.
// Dividing by a floating-point number keeps the fraction.
double CImagrixFilter::GetImageXRes() const { return mRecord ? mRecord->imageHRes / 65536.0 : 0; }

double CImagrixFilter::GetImageYRes() const { return mRecord ? mRecord->imageVRes / 65536.0 : 0; }

// Mode -----------------------------------------------------------------------------

int CImagrixFilter::GetImageMode() const { return mRecord ? mRecord->imageMode : 0; }

// The constant is a bit set indexed by mode: bits 0 to 3, 7 and 8 are set, so those six modes
// pass. The range test must come before the shift, because shifting by a negative or too large
// count is undefined.
bool CImagrixFilter::IsDisplayMode(int mode) { return mode >= 0 && mode <= 8 && ((0x18F >> mode) & 1) != 0; }

// Here bit 0 stands for mode 2, which makes the accepted modes 2 to 6, 9, 11, 12 and 13. Mode 7,
// for example, looks at bit 5, which is clear.
bool CImagrixFilter::IsRGBDisplay(int mode) { return mode >= 2 && mode <= 13 && ((0xE9F >> (mode - 2)) & 1) != 0; }

// Accepts modes 0, 1, 7, 8, 10, 14, 15 and 17. None of them is in the RGB set above, and mode 16
// is in neither.
bool CImagrixFilter::IsGrayDisplay(int mode) { return mode >= 0 && mode <= 17 && ((0x2C583 >> mode) & 1) != 0; }

// Without a record GetImageMode gives 0, which passes this test and the gray one but not the RGB
// one, so a true result does not prove that a record is present.
bool CImagrixFilter::IsDisplayMode() const { return IsDisplayMode(GetImageMode()); }
bool CImagrixFilter::IsRGBDisplay() const { return IsRGBDisplay(GetImageMode()); }
bool CImagrixFilter::IsGrayDisplay() const { return IsGrayDisplay(GetImageMode()); }

bool CImagrixFilter::IsFloating() const { return mRecord && mRecord->isFloating != 0; }

void CImagrixFilter::SetAutoMask(bool automatic)
{
    if (mRecord)
        mRecord->autoMask = automatic ? 1 : 0;
}

// Colours --------------------------------------------------------------------------

void CImagrixFilter::GetBackgroundColor(unsigned char* color) const
{
    // Writes four bytes whatever the image mode, so the caller's array must hold at least four;
    // they are zero when there is no record.
    for (int i = 0; i < 4; ++i)
        color[i] = mRecord ? mRecord->backColor[i] : 0;
}

void CImagrixFilter::GetForegroundColor(unsigned char* color) const
{
    for (int i = 0; i < 4; ++i)
        color[i] = mRecord ? mRecord->foreColor[i] : 0;
}

void CImagrixFilter::GetBackgroundColor16(unsigned short* color) const
{
    unsigned char bytes[4];
    GetBackgroundColor(bytes);
    // Scales 0..255 to 0..32768, dropping the remainder: 255 gives 32768 and 128 gives 16448. The
    // top value does not fit a signed 16-bit integer, so the result has to stay unsigned.
    for (int i = 0; i < 4; ++i)
        color[i] = static_cast<unsigned short>(bytes[i] * 32768u / 255u);
}

// Selection, masks and transparency ----------------------------------------------

bool CImagrixFilter::HasMask() const
{
    if (mRecord == nullptr)
        return false;
    // HasChannelPortProcs must be asked first: the document information is dereferenced on the
    // strength of its answer, here and in the similar tests below.
    return mRecord->haveMask != 0 || (HasChannelPortProcs() && GetDocumentInfo()->selection != nullptr);
}

bool CImagrixFilter::HasSelection() const
{
    if (mRecord == nullptr)
        return false;
    CRectL image;
    GetImageRect(image);
    // A filter rectangle that differs from the full image counts as a selection even when the host
    // reports no mask.
    return HasMask() || FilterRect() != image || IsFloating();
}

bool CImagrixFilter::HasTransparency() const
{
    // The range test relies on the editable and protected transparency cases lying together in the
    // enumeration between these two; a value inserted among them would be accepted too.
    return mRecord && mRecord->filterCase >= kFilterCaseEditableTransparencyNoSelection
        && mRecord->filterCase <= kFilterCaseProtectedTransparencyWithSelection && mRecord->inTransparencyMask == 1;
}

bool CImagrixFilter::HasEditableTransparency() const
{
    // Editing needs the transparency mask on the output as well as the input; the protected test
    // below asks for the input only.
    return mRecord
        && (mRecord->filterCase == kFilterCaseEditableTransparencyNoSelection
            || mRecord->filterCase == kFilterCaseEditableTransparencyWithSelection)
        && mRecord->inTransparencyMask == 1 && mRecord->outTransparencyMask == 1;
}

bool CImagrixFilter::HasProtectedTransparency() const
{
    return mRecord
        && (mRecord->filterCase == kFilterCaseProtectedTransparencyNoSelection
            || mRecord->filterCase == kFilterCaseProtectedTransparencyWithSelection)
        && mRecord->inTransparencyMask == 1;
}

bool CImagrixFilter::HasLayerMask() const
{
    return HasChannelPortProcs() && GetDocumentInfo()->targetLayerMask != nullptr;
}

bool CImagrixFilter::HasFilterMask() const
{
    // The version is tested before the field is read, since older document information does not
    // carry a filter mask.
    return HasChannelPortProcs() && GetDocumentInfo()->version >= kFilterMaskVersion
        && GetDocumentInfo()->targetFilterMask != nullptr;
}

bool CImagrixFilter::HasMergedComposite() const
{
    return HasChannelPortProcs() && GetDocumentInfo()->mergedCompositeChannels != nullptr;
}

bool CImagrixFilter::HasMergedTransparency() const
{
    return HasChannelPortProcs() && GetDocumentInfo()->mergedTransparency != nullptr;
}

// Layers and alpha channels --------------------------------------------------------

unsigned int CImagrixFilter::LayerCount() const
{
    ReadImageDocumentDesc const* const document = GetDocumentInfo();
    // Information older than the layers version counts as having no layers, and its list pointer
    // is not read.
    return document != nullptr && document->version >= kLayersVersion ? Length(document->layersDescriptor) : 0;
}

// Gives null for an index past the last layer, so callers need not ask LayerCount first. Each call
// walks the list from its start.
ReadLayerDesc const* CImagrixFilter::GetLayer(unsigned int index) const
{
    ReadImageDocumentDesc const* const document = GetDocumentInfo();
    if (document == nullptr || document->version < kLayersVersion)
        return nullptr;
    return At(document->layersDescriptor, index);
}

CString CImagrixFilter::GetLayerName(unsigned int index) const
{
    ReadLayerDesc const* const layer = GetLayer(index);
    // Only layer descriptions with a version above 0 are asked for a UTF-16 name; the others use
    // the byte name.
    return layer != nullptr ? NameOf(layer->name, layer->unicodeName, layer->version > 0) : CString();
}

bool CImagrixFilter::LayerHasTransparency(unsigned int index) const
{
    ReadLayerDesc const* const layer = GetLayer(index);
    return layer != nullptr && layer->transparency != nullptr;
}

bool CImagrixFilter::LayerHasMask(unsigned int index) const
{
    ReadLayerDesc const* const layer = GetLayer(index);
    return layer != nullptr && layer->layerMask != nullptr;
}

unsigned int CImagrixFilter::AlphaCount() const
{
    ReadImageDocumentDesc const* const document = GetDocumentInfo();
    return document != nullptr ? Length(document->alphaChannels) : 0;
}

ReadChannelDesc const* CImagrixFilter::GetAlpha(unsigned int index) const
{
    ReadImageDocumentDesc const* const document = GetDocumentInfo();
    return document != nullptr ? At(document->alphaChannels, index) : nullptr;
}

CString CImagrixFilter::GetAlphaName(unsigned int index) const
{
    ReadChannelDesc const* const alpha = GetAlpha(index);
    // No version test guards the UTF-16 name here, but NameOf still falls back to the byte name
    // when that pointer is null.
    return alpha != nullptr ? NameOf(alpha->name, alpha->unicodeName, true) : CString();
}

// Finds a channel from a layer, which is either one of the named constants or a zero-based index,
// and a kind, which is a composite channel number or a named extra. Any combination that does not
// exist gives null, so callers must test the result.
ReadChannelDesc const* CImagrixFilter::GetChannelDesc(int layer, int kind) const
{
    ReadImageDocumentDesc const* const document = GetDocumentInfo();
    if (document == nullptr)
        return nullptr;
    // Kinds up to 3 are positions in a composite list, and negative ones end up at its first
    // channel through Nth.
    bool const composite = kind <= 3;
    switch (layer) {
    case kLayerNone:
        return nullptr;
    case kLayerAlpha:
        // For alpha channels the kind is a plain zero-based position not limited to 3, so kind 5
        // asks for the sixth alpha channel.
        return Nth(document->alphaChannels, kind);
    case kLayerSelection:
        // There is a single selection channel, so the kind is ignored.
        return document->selection;
    case kLayerMerged:
        if (composite)
            return Nth(document->mergedCompositeChannels, kind);
        return kind == kKindTransparency ? document->mergedTransparency : nullptr;
    case kLayerTarget:
        if (composite)
            return Nth(document->targetCompositeChannels, kind);
        if (kind == kKindTransparency)
            return document->targetTransparency;
        if (kind == kKindLayerMask)
            return document->targetLayerMask;
        if (kind == kKindFilterMask && document->version >= kFilterMaskVersion)
            return document->targetFilterMask;
        return nullptr;
    default:
        break;
    }
    // The named layers were settled in the switch, so a negative number left here names nothing;
    // it must be rejected before the cast turns it into a huge index.
    if (layer < 0)
        return nullptr;
    ReadLayerDesc const* const desc = GetLayer(static_cast<unsigned int>(layer));
    if (desc == nullptr)
        return nullptr;
    if (composite)
        return Nth(desc->compositeChannelsList, kind);
    if (kind == kKindTransparency)
        return desc->transparency;
    // An ordinary layer offers no filter mask: that kind, like an unknown one, gives null here.
    return kind == kKindLayerMask ? desc->layerMask : nullptr;
}

void CImagrixFilter::GetLayerReadChannelDesc(int layer, ReadChannelDesc*& first,
                                             ReadChannelDesc*& transparency) const
{
    // Both results are cleared up front so that every early return leaves the caller with null
    // rather than stale pointers.
    first = nullptr;
    transparency = nullptr;
    if (!HasChannelPortProcs() || layer == kLayerNone)
        return;
    ReadImageDocumentDesc const* const document = GetDocumentInfo();
    if (layer >= 0) {
        if (ReadLayerDesc const* const desc = GetLayer(static_cast<unsigned int>(layer))) {
            // For a layer chosen by index the first composite channel is taken whether or not the
            // user targeted it.
            first = desc->compositeChannelsList;
            transparency = desc->transparency;
        }
        return;
    }
    if (layer == kLayerMerged) {
        if (document->mergedCompositeChannels != nullptr) {
            first = document->mergedCompositeChannels;
            transparency = document->mergedTransparency;
        } else {
            // Without a merged composite, the first targeted alpha channel stands in, and
            // transparency stays null because it belongs to the composite.
            first = FirstTargeted(document->alphaChannels);
        }
        return;
    }
    if (layer != kLayerTarget)
        return;
    // The order sets the priority: composite channels, then layer mask, filter mask and alpha
    // channels, with the first targeted channel winning. The assignments inside the conditions are
    // deliberate, and transparency is given only with a composite channel. If nothing is targeted,
    // both results stay null.
    if ((first = FirstTargeted(document->targetCompositeChannels)) != nullptr) {
        transparency = document->targetTransparency;
        return;
    }
    if ((first = FirstTargeted(document->targetLayerMask)) != nullptr)
        return;
    if (document->version >= kFilterMaskVersion && (first = FirstTargeted(document->targetFilterMask)) != nullptr)
        return;
    first = FirstTargeted(document->alphaChannels);
}

int CImagrixFilter::LayerLevelCount(int layer) const
{
    ChannelPortsSuite3 const* const suite = GetChannelPortsSuite();
    ReadChannelDesc* first = nullptr;
    ReadChannelDesc* transparency = nullptr;
    GetLayerReadChannelDesc(layer, first, transparency);
    // The first channel's port is what the suite is asked about, so a layer without channels gives
    // 0, just as a missing suite or procedure does.
    if (suite == nullptr || suite->CountLevels == nullptr || first == nullptr)
        return 0;
    std::int32_t count = 0;
    // The count is used only when the suite reports success; a failed call gives 0 whatever it
    // left in the variable.
    return suite->CountLevels(first->port, &count) == kSPNoError ? count : 0;
}

// Targets --------------------------------------------------------------------------

bool CImagrixFilter::IsColorCompositeTarget() const
{
    ReadImageDocumentDesc const* const document = GetDocumentInfo();
    if (document == nullptr)
        return false;
    for (ReadChannelDesc const* channel = document->targetCompositeChannels; channel != nullptr;
         channel = channel->next) {
        // One untargeted channel is enough to say no. An empty list has none, so it gives true.
        if (channel->target == 0)
            return false;
    }
    return true;
}

bool CImagrixFilter::IsColorChannelTarget() const
{
    ReadImageDocumentDesc const* const document = GetDocumentInfo();
    if (document == nullptr)
        return false;
    bool targeted = false;
    bool untargeted = false;
    for (ReadChannelDesc const* channel = document->targetCompositeChannels; channel != nullptr;
         channel = channel->next)
        (channel->target != 0 ? targeted : untargeted) = true;
    // True for a partial choice only: one of three channels targeted gives true, all three or none
    // give false. This and IsColorCompositeTarget therefore cannot both be true.
    return targeted && untargeted;
}

bool CImagrixFilter::IsLayerMaskTarget() const
{
    ReadImageDocumentDesc const* const document = GetDocumentInfo();
    return document != nullptr && AnyTargeted(document->targetLayerMask);
}

bool CImagrixFilter::IsFilterMaskTarget() const
{
    ReadImageDocumentDesc const* const document = GetDocumentInfo();
    // The version test has to precede the field, as in HasFilterMask.
    return document != nullptr && document->version >= kFilterMaskVersion && AnyTargeted(document->targetFilterMask);
}

bool CImagrixFilter::IsAlphaChannelTarget() const
{
    ReadImageDocumentDesc const* const document = GetDocumentInfo();
    return document != nullptr && AnyTargeted(document->alphaChannels);
}

// The colour profile -----------------------------------------------------------------

void* CImagrixFilter::GetICCProfileData()
{
    if (mRecord == nullptr || mRecord->iCCprofileData == nullptr)
        return nullptr;
    // The handle is remembered so that ReleaseICCProfileData unlocks the very one locked here,
    // even if the record's field has changed by then. Pair each successful call with a release,
    // and do not use the returned pointer after it.
    mICCProfile = mRecord->iCCprofileData;
    return LockHandle(mICCProfile, false);
}

void CImagrixFilter::ReleaseICCProfileData()
{
    if (mICCProfile == nullptr)
        return;
    UnlockHandle(mICCProfile);
    // Clearing the member makes a second release do nothing instead of unlocking the handle again.
    // The handle is only unlocked here, not disposed of.
    mICCProfile = nullptr;
}

} // namespace Dravon
