/*
 * Checks what a filter object reads from the host's filter record and writes back to it: geometry,
 * colours, memory budget, display modes, transparency and the channels of a document. A test sets
 * up the simulated host, calls Attach so that the filter sees it, then compares the filter's
 * answers with the values put in. The fixture's host and filter last for a whole test, so tests
 * that walk a table set the fields again and, where the document or the ports change, attach again
 * for each row. FilterChannels adds a known document, which its Reset rebuilds between rows, and
 * channels are compared by name.
 */
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/CString.h"
#include "host/FilterFixture.h"

namespace Dravon {
namespace {

using test::FilterRecordTest;
using testhost::HostChannel;
using testhost::HostLayer;

// The order is top, left, bottom, right, so this is 8 rows by 10 columns. It matches the images
// set up below with width 10 and height 8, and a filter rectangle equal to it covers the whole
// image.
constexpr VRect kImage {0, 0, 8, 10};

// A missing channel becomes the text "none", so the tables can expect an absence in the same
// column as a name and no null pointer is read.
std::string NameOf(ReadChannelDesc const* channel) { return channel != nullptr ? channel->name : "none"; }

// The record's 16-bit geometry, swapped into the framework's order, widened
// with its sign; the block's 32-bit geometry instead while the plug-in uses
// it; writes go where reads come from.
TEST_F(FilterRecordTest, CoordinatesSwapOnTheWayInAndOut)
{
    FilterRecord& record = host.Record();
    Attach();
    // Rect lists top, left, bottom, right and CRectL lists left, top, right, bottom. {1, 2, 3, 4}
    // must therefore come out as (2, 1, 4, 3). The four numbers differ, so a side that is mixed up
    // shows.
    record.filterRect = Rect {1, 2, 3, 4};
    // Point holds the vertical part first, so {-10, 20} becomes (20, -10). The negative value
    // would come out as 65526 if the 16 bits were widened without their sign.
    record.imageSize = Point {-10, 20};
    record.wholeSize = Point {30, 40};
    record.floatCoord = Point {5, 6};
    record.inRect = Rect {-7, 8, 9, 10};
    EXPECT_EQ(filter.FilterRect(), CRectL(2, 1, 4, 3));
    EXPECT_EQ(filter.ImageSize(), CPointL(20, -10));
    EXPECT_EQ(filter.WholeSize(), CPointL(40, 30));
    EXPECT_EQ(filter.FloatCoord(), CPointL(6, 5));
    EXPECT_EQ(filter.InRect(), CRectL(8, -7, 10, 9));
    // The way out swaps back: left 11 and top 12 of the framework's rectangle must land in the
    // record's left and top fields, whatever order the two structures keep them in.
    filter.SetOutRect(CRectL(11, 12, 13, 14));
    EXPECT_EQ(record.outRect.top, 12);
    EXPECT_EQ(record.outRect.left, 11);
    EXPECT_EQ(record.outRect.bottom, 14);
    EXPECT_EQ(record.outRect.right, 13);

    // The rest of the test writes through the host's 32-bit block, so it stops here if the filter
    // does not find one. Finding the block is not the same as using it: until
    // SetBigDocuments(true) the record still answers.
    ASSERT_TRUE(filter.HasBigDocumentSupport());
    EXPECT_FALSE(filter.UsingBigDocuments());
    BigDocumentData& big = host.BigDocument();
    // These values do not fit in 16 bits, so an answer taken from the record or cut short on the
    // way cannot match them.
    big.filterRect32 = VRect {100000, 200000, 300000, 400000};
    big.imageSize32 = VPoint {500000, 600000};
    big.wholeSize32 = VPoint {700000, 800000};
    big.floatCoord32 = VPoint {-1, -2};
    big.maskRect32 = VRect {1, 2, 3, 4};
    filter.SetBigDocuments(true);
    // The switch is stored in the block itself, where the host can read it, and not just in the
    // filter.
    EXPECT_EQ(big.PluginUsing32BitCoordinates, 1);
    EXPECT_EQ(filter.FilterRect(), CRectL(200000, 100000, 400000, 300000));
    EXPECT_EQ(filter.ImageSize(), CPointL(600000, 500000));
    EXPECT_EQ(filter.WholeSize(), CPointL(800000, 700000));
    EXPECT_EQ(filter.FloatCoord(), CPointL(-2, -1));
    EXPECT_EQ(filter.MaskRect(), CRectL(2, 1, 4, 3));
    filter.SetInRect(CRectL(70000, 80000, 90000, 95000));
    EXPECT_EQ(big.inRect32.top, 80000);
    EXPECT_EQ(big.inRect32.left, 70000);
    EXPECT_EQ(big.inRect32.bottom, 95000);
    EXPECT_EQ(big.inRect32.right, 90000);
    // The record's rectangle still has the -7 from the start, which shows that SetInRect wrote to
    // the block alone while the 32-bit coordinates were in use.
    EXPECT_EQ(record.inRect.top, -7);
    filter.SetEmptyInRect();
    EXPECT_EQ(filter.InRect(), CRectL());

    // Switching back needs no copying. The record kept its own filterRect of {1, 2, 3, 4} all
    // along, so the first answer, (2, 1, 4, 3), returns.
    filter.SetBigDocuments(false);
    EXPECT_EQ(big.PluginUsing32BitCoordinates, 0);
    EXPECT_EQ(filter.FilterRect(), CRectL(2, 1, 4, 3));
}

TEST_F(FilterRecordTest, WithoutTheBlockTheRecordIsAllThereIs)
{
    host.OfferBigDocuments(false);
    Attach();
    host.Record().filterRect = Rect {1, 2, 3, 4};
    EXPECT_FALSE(filter.HasBigDocumentSupport());
    // Asking for 32-bit coordinates without a block has no effect. UsingBigDocuments stays false
    // and the geometry goes on coming from the record, so callers need not test for support first.
    filter.SetBigDocuments(true);
    EXPECT_FALSE(filter.UsingBigDocuments());
    EXPECT_EQ(filter.FilterRect(), CRectL(2, 1, 4, 3));
}

TEST_F(FilterRecordTest, WithoutARecordEveryQueryIsNeutral)
{
    // Attach is not called in this test, so the filter has no record. Each query must then answer
    // with an empty, zero, false or null value and read nothing through the missing pointer.
    EXPECT_EQ(filter.GetFilterRecord(), nullptr);
    EXPECT_EQ(filter.FilterRect(), CRectL());
    EXPECT_EQ(filter.ImageSize(), CPointL());
    EXPECT_EQ(filter.InRect(), CRectL());
    EXPECT_FALSE(filter.HasSelection());
    EXPECT_FALSE(filter.HasTransparency());
    EXPECT_FALSE(filter.IsFloating());
    EXPECT_EQ(filter.LayerCount(), 0u);
    EXPECT_EQ(filter.GetChannelDesc(-1, 0), nullptr);
    EXPECT_EQ(filter.GetImageXRes(), 0.0);
    EXPECT_EQ(filter.GetBufferBytes(), 0u);
    EXPECT_EQ(filter.GetAdvanceStateProc(), nullptr);
    EXPECT_EQ(filter.GetICCProfileData(), nullptr);
    // The array starts with ones, so the zero checked below must have been written by the call. An
    // early return that left the caller's array alone would fail.
    unsigned short colour[4] = {1, 1, 1, 1};
    filter.GetBackgroundColor16(colour);
    EXPECT_EQ(colour[0], 0);
    // There is nowhere to write to and nothing to compare afterwards. These two calls pass by
    // returning at all.
    filter.SetInRect(CRectL(1, 2, 3, 4));
    filter.ClearDataRequests();
}

TEST_F(FilterRecordTest, TheRecordsProceduresAndBudget)
{
    Attach();
    FilterRecord& record = host.Record();
    EXPECT_EQ(filter.GetHandleProcs(), record.handleProcs);
    EXPECT_EQ(filter.GetPropertyProcs(), record.propertyProcs);
    EXPECT_EQ(filter.GetChannelPortProcs(), record.channelPortProcs);
    EXPECT_EQ(filter.GetAdvanceStateProc(), record.advanceState);
    EXPECT_EQ(filter.GetTestAbortProc(), record.abortProc);
    EXPECT_EQ(filter.GetDocumentInfo(), record.documentInfo);
    EXPECT_EQ(filter.GetDescriptorParameters(), record.descriptorParameters);
    EXPECT_EQ(filter.GetSPBasic(), record.sSPBasic);
    EXPECT_EQ(filter.GetSPRef(), record.plugInRef);
    EXPECT_EQ(filter.GetPlugInMonitor(), &record.monitor);
    EXPECT_EQ(filter.GetHostSignature(), kImagrixHostSignature);
    // The plug-in's part is what the buffers leave of the whole budget: 3000000 - 1000000 =
    // 2000000.
    record.maxSpace = 3000000;
    record.bufferSpace = 1000000;
    EXPECT_EQ(filter.GetBufferBytes(), 1000000u);
    EXPECT_EQ(filter.GetPluginBytes(), 2000000u);
    // Resolutions are 16.16 fixed-point numbers. 72 << 16 is exactly 72.0, and 0x8000 is half of
    // 65536, so the vertical value is 72.5. Both are exact in a double, which is why they can be
    // compared for equality.
    record.imageHRes = 72 << 16;
    record.imageVRes = (72 << 16) + 0x8000;
    EXPECT_EQ(filter.GetImageXRes(), 72.0);
    EXPECT_EQ(filter.GetImageYRes(), 72.5);
    filter.SetAutoMask(true);
    EXPECT_EQ(record.autoMask, 1);
    filter.SetAutoMask(false);
    EXPECT_EQ(record.autoMask, 0);
}

TEST_F(FilterRecordTest, DisplayModeSets)
{
    // Modes 0 to 17 and either side: shown as they are, in colour, in grey.
    struct Case {
        // The mode under test, followed by the three expected answers. The colour and grey answers
        // do not depend on the display answer: mode 4 is colour without being a display mode.
        int mode;
        bool display;
        bool rgb;
        bool grey;
    };
    // Modes -1 and 18 lie just outside the range and must answer false three times. Mode 16 does
    // so too, although it is inside the range and 17 beside it is grey, so a simple range test
    // would not do.
    Case const cases[] = {
        {-1, false, false, false}, {0, true, false, true},   {1, true, false, true},    {2, true, true, false},
        {3, true, true, false},    {4, false, true, false},  {5, false, true, false},   {6, false, true, false},
        {7, true, false, true},    {8, true, false, true},   {9, false, true, false},   {10, false, false, true},
        {11, false, true, false},  {12, false, true, false}, {13, false, true, false},  {14, false, false, true},
        {15, false, false, true},  {16, false, false, false}, {17, false, false, true}, {18, false, false, false},
    };
    Attach();
    for (Case const& c : cases) {
        SCOPED_TRACE(c.mode);
        host.Record().imageMode = std::int16_t(c.mode);
        EXPECT_EQ(filter.IsDisplayMode(), c.display);
        EXPECT_EQ(filter.IsRGBDisplay(), c.rgb);
        EXPECT_EQ(filter.IsGrayDisplay(), c.grey);
    }
    // Mode 11 has three samples of two bytes, so a pixel takes 3 * 2 = 6 bytes.
    host.Record().imageMode = 11;
    EXPECT_EQ(filter.GetModeSamples(), 3);
    EXPECT_EQ(filter.GetModeSampleBytes(), 2);
    EXPECT_EQ(filter.GetModePixelBytes(), 6);
}

// Not floating, the floating coordinates are the filter rectangle's top-left
// and the plug-in works in document coordinates; floating, it works in the
// selection's.
TEST_F(FilterRecordTest, WhereTheFiltersPixelsLie)
{
    // The image is 100 wide and 80 high, while VRect and VPoint take the vertical value first. The
    // filter rectangle {10, 20, 30, 40} covers rows 10 to 30 and columns 20 to 40, a part of the
    // image, and that alone makes HasSelection true.
    host.SetImage(kImageModeRGBColor, 100, 80, 8);
    host.SetFilterRect(VRect {10, 20, 30, 40});
    Attach();
    CPointL offset;
    CRectL merged;
    CRectL target;
    filter.GetDocumentOffset(offset);
    filter.GetMergedRect(merged);
    filter.GetTargetRect(target);
    EXPECT_EQ(offset, CPointL(0, 0));
    EXPECT_EQ(merged, CRectL(0, 0, 100, 80));
    EXPECT_EQ(target, CRectL(0, 0, 100, 80));
    EXPECT_TRUE(filter.HasSelection());

    // The first point is the floating position, 5 down and 7 across, and the second the whole
    // size, 200 high and 150 wide. In the selection's coordinates the document starts at (-7, -5)
    // and ends at 150 - 7 = 143 and 200 - 5 = 195.
    host.SetFloating(VPoint {5, 7}, VPoint {200, 150});
    filter.GetDocumentOffset(offset);
    filter.GetMergedRect(merged);
    filter.GetTargetRect(target);
    EXPECT_EQ(offset, CPointL(7, 5));
    EXPECT_EQ(merged, CRectL(-7, -5, 143, 195));
    // The target rectangle follows the merged one in both states. It moves with the floating
    // offset and is not cut to the filter rectangle.
    EXPECT_EQ(target, merged);
}

TEST_F(FilterRecordTest, ColoursAndTheirSixteenBitBackground)
{
    Attach();
    std::uint8_t const back[4] = {255, 128, 0, 1};
    std::uint8_t const fore[4] = {9, 8, 7, 6};
    std::copy(back, back + 4, host.Record().backColor);
    std::copy(fore, fore + 4, host.Record().foreColor);
    unsigned char colour[4];
    filter.GetBackgroundColor(colour);
    EXPECT_EQ(std::vector<unsigned char>(colour, colour + 4), std::vector<unsigned char>(back, back + 4));
    filter.GetForegroundColor(colour);
    EXPECT_EQ(std::vector<unsigned char>(colour, colour + 4), std::vector<unsigned char>(fore, fore + 4));
    // The wide scale runs from 0 to 32768, not to 65535. The expected values fit v * 32768 / 255
    // with the fraction dropped: 255 gives 32768, 128 gives 16448 (from 16448.25) and 1 gives 128
    // (from 128.5).
    unsigned short wide[4];
    filter.GetBackgroundColor16(wide);
    EXPECT_EQ(std::vector<unsigned short>(wide, wide + 4), (std::vector<unsigned short> {32768, 16448, 0, 128}));
}

TEST_F(FilterRecordTest, SelectionAndMask)
{
    // The first group of fields sets up the host, and the last two are the expected HasSelection
    // and HasMask. A selection may exist without a mask, as the last two rows show.
    struct Case {
        char const* name;
        bool haveMask;
        bool selectionChannel;
        bool ports;
        VRect filterRect;
        bool floating;
        bool selection;
        bool mask;
    };
    // A mask comes from the record's haveMask or from a selection channel that can be read through
    // the ports. The rectangle {1, 0, 8, 10} leaves out the first row of the image, which makes a
    // selection but no mask.
    Case const cases[] = {
        {"nothing", false, false, true, kImage, false, false, false},
        {"the record's mask", true, false, true, kImage, false, true, true},
        {"a selection channel", false, true, true, kImage, false, true, true},
        {"a selection channel without ports", false, true, false, kImage, false, false, false},
        {"part of the image", false, false, true, VRect {1, 0, 8, 10}, false, true, false},
        {"floating", false, false, true, kImage, true, true, false},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        host.SetImage(kImageModeRGBColor, 10, 8, 8);
        host.SetFilterRect(c.filterRect);
        host.Record().haveMask = c.haveMask ? 1 : 0;
        host.Record().isFloating = c.floating ? 1 : 0;
        // The host is shared by all rows, so the selection channel of an earlier row has to go
        // before this row decides whether it wants one.
        host.Document().selection.reset();
        if (c.selectionChannel)
            host.Document().selection = Solid("selection", kImage, 8, 255);
        host.OfferChannelPortProcs(c.ports);
        // The channel ports can be had from the record's procedures or from this suite. With the
        // suite withheld in each row, the row's ports flag alone decides whether the selection
        // channel can be read.
        host.Services().Withhold(kChannelPortsSuite, kChannelPortsSuiteVersion);
        Attach();
        EXPECT_EQ(filter.HasSelection(), c.selection);
        EXPECT_EQ(filter.HasMask(), c.mask);
    }
}

TEST_F(FilterRecordTest, TransparencyByTheFilterCase)
{
    // The filter case and the two transparency fields of the record, then the three expected
    // answers.
    struct Case {
        std::int16_t filterCase;
        std::int16_t in;
        std::int16_t out;
        bool transparency;
        bool editable;
        bool protectedOne;
    };
    // Case 4 is editable and cases 6 and 7 are protected, while case 5 has transparency that is
    // neither. The input field matters as well: case 7 with 0 and case 4 with 2 answer false
    // throughout, though both cases have transparency when it is 1.
    Case const cases[] = {
        {1, 1, 1, false, false, false}, {3, 1, 1, false, false, false}, {4, 1, 1, true, true, false},
        {5, 1, 0, true, false, false},  {6, 1, 1, true, false, true},   {7, 1, 0, true, false, true},
        {7, 0, 0, false, false, false}, {8, 1, 1, false, false, false}, {4, 2, 1, false, false, false},
    };
    Attach();
    for (Case const& c : cases) {
        SCOPED_TRACE(std::to_string(c.filterCase) + " " + std::to_string(c.in) + " " + std::to_string(c.out));
        host.Record().filterCase = c.filterCase;
        host.Record().inTransparencyMask = c.in;
        host.Record().outTransparencyMask = c.out;
        EXPECT_EQ(filter.HasTransparency(), c.transparency);
        EXPECT_EQ(filter.HasEditableTransparency(), c.editable);
        EXPECT_EQ(filter.HasProtectedTransparency(), c.protectedOne);
    }
}

// A document of two layers (the second one the target, with a mask), a
// merged image, three alpha channels, a selection and a filter mask.
class FilterChannels : public FilterRecordTest {
protected:
    // The fixture's base is built first, so the host already exists when Reset fills its document.
    FilterChannels() { Reset(); }

    // The document as it was made.
    void Reset()
    {
        host.SetImage(kImageModeRGBColor, 10, 8, 8);
        testhost::FilterDocument& document = host.Document();
        // Assigning a fresh document undoes whatever a test row changed, such as a lowered
        // version, cleared target flags or a removed merged image. Editing the old one would let a
        // row depend on the rows before it.
        document = testhost::FilterDocument {};
        // The -1 leaves this layer without a transparency channel, so asking it for kind 4 finds
        // nothing. The layer "top" below gets 200 instead and has "top.a".
        document.layers.push_back(Layer("back", kImage, 8, 3, -1, false));
        document.layers.push_back(Layer("top", kImage, 8, 3, 200));
        // This differs from the plain name "top", so a test can tell which of the two names
        // GetLayerName returned.
        document.layers[1].unicodeName = u"t\u00f6p";
        document.layers[1].mask = Solid("top.m", kImage, 8, 128);
        document.targetLayer = 1;
        document.merged = Layer("merged", kImage, 8, 3, 255, false);
        // The extra true makes alpha1 the targeted alpha channel. It is the one chosen when
        // neither a composite channel nor a mask is targeted, and tests that want no targeted
        // alpha clear alphas[1].target.
        document.alphas = {Solid("alpha0", kImage, 8, 1), Solid("alpha1", kImage, 8, 2, true),
                           Solid("alpha2", kImage, 8, 3)};
        document.selection = Solid("selection", kImage, 8, 255);
        document.filterMask = Solid("filter mask", kImage, 8, 64);
    }
};

TEST_F(FilterChannels, ChannelsByLayerAndKind)
{
    // Layers from 0 up are indexes. Of the negative ones, -1 is the target layer, -2 the merged
    // image, -3 the selection and -4 the alpha channels, and -5 and -6 find nothing. The meaning
    // of kind depends on the layer: for -4 it is the alpha's index and for -3 it is ignored.
    struct Case {
        int layer;
        int kind;
        char const* channel;
    };
    Case const cases[] = {
        // The n-th channel of a list is n steps from its first; below 0 the
        // first.
        {-1, 0, "top.0"},       {-1, 2, "top.2"},       {-1, -3, "top.0"},      {-1, 3, "none"},
        {-1, 4, "top.a"},       {-1, 5, "top.m"},       {-1, 6, "filter mask"}, {-1, 7, "none"},
        {-2, 1, "merged.1"},    {-2, 4, "merged.a"},    {-2, 5, "none"},        {-2, 6, "none"},
        {-3, 0, "selection"},   {-3, 9, "selection"},   {-4, 0, "alpha0"},      {-4, 2, "alpha2"},
        {-4, 3, "none"},        {-4, 7, "none"},        {-5, 0, "none"},        {-6, 0, "none"},
        {0, 1, "back.1"},       {0, 4, "none"},         {1, 4, "top.a"},        {1, 5, "top.m"},
        {1, 6, "none"},         {2, 0, "none"},
    };
    Attach();
    for (Case const& c : cases) {
        SCOPED_TRACE(std::to_string(c.layer) + " " + std::to_string(c.kind));
        EXPECT_EQ(NameOf(filter.GetChannelDesc(c.layer, c.kind)), c.channel);
    }
    // The filter mask comes with version 4, the layers with version 2.
    host.Document().version = 3;
    // The version was changed in the host's document, so the filter is attached again before it is
    // asked.
    Attach();
    EXPECT_EQ(NameOf(filter.GetChannelDesc(-1, 6)), "none");
    EXPECT_EQ(NameOf(filter.GetChannelDesc(0, 0)), "back.0");
    EXPECT_FALSE(filter.HasFilterMask());
    host.Document().version = 1;
    Attach();
    EXPECT_EQ(NameOf(filter.GetChannelDesc(0, 0)), "none");
    EXPECT_EQ(filter.LayerCount(), 0u);
    // Without document information even the selection, which needs no layer list, cannot be found.
    host.OfferDocumentInfo(false);
    Attach();
    EXPECT_EQ(NameOf(filter.GetChannelDesc(-3, 0)), "none");
}

TEST_F(FilterChannels, LayersAndAlphaChannels)
{
    Attach();
    // Valid indexes are 0 and 1. Index 2, one past the end, must give a null layer and an empty
    // name and not fail.
    ASSERT_EQ(filter.LayerCount(), 2u);
    EXPECT_EQ(filter.GetLayer(2), nullptr);
    EXPECT_STREQ(filter.GetLayerName(0).AsUTF8(), "back");
    // The expected bytes are the UTF-8 form of the 16-bit name; the plain name would have given
    // "top". The escape ends before the p because p is no hexadecimal digit.
    EXPECT_STREQ(filter.GetLayerName(1).AsUTF8(), "t\xc3\xb6p");
    EXPECT_STREQ(filter.GetLayerName(2).AsUTF8(), "");
    EXPECT_FALSE(filter.LayerHasTransparency(0));
    EXPECT_TRUE(filter.LayerHasTransparency(1));
    EXPECT_FALSE(filter.LayerHasMask(0));
    EXPECT_TRUE(filter.LayerHasMask(1));
    EXPECT_EQ(filter.AlphaCount(), 3u);
    EXPECT_STREQ(filter.GetAlphaName(2).AsUTF8(), "alpha2");
    EXPECT_EQ(filter.GetAlpha(3), nullptr);
    EXPECT_TRUE(filter.HasLayerMask());
    EXPECT_TRUE(filter.HasFilterMask());
    EXPECT_TRUE(filter.HasMergedComposite());
    EXPECT_TRUE(filter.HasMergedTransparency());
    EXPECT_EQ(filter.LayerLevelCount(1), 1);
}

// Without the host's channel ports there is nothing to read.
TEST_F(FilterChannels, WithoutChannelPortsNoChannelIsThere)
{
    host.OfferChannelPortProcs(false);
    // The procedures in the record and the suite are two ways to the same ports, so both have to
    // go. The document still describes its layers, but the mask and merged queries answer false
    // and the level count falls from 1 to 0.
    host.Services().Withhold(kChannelPortsSuite, kChannelPortsSuiteVersion);
    Attach();
    EXPECT_FALSE(filter.HasLayerMask());
    EXPECT_FALSE(filter.HasMergedComposite());
    EXPECT_EQ(filter.LayerLevelCount(1), 0);
    ReadChannelDesc* first = nullptr;
    ReadChannelDesc* transparency = nullptr;
    filter.GetLayerReadChannelDesc(1, first, transparency);
    EXPECT_EQ(first, nullptr);
}

TEST_F(FilterChannels, TheChannelsALayerIsReadFrom)
{
    // An empty change leaves the document as Reset made it. The last two fields are the names
    // expected for the two pointers.
    struct Case {
        char const* name;
        std::function<void(testhost::FilterDocument&)> change;
        int layer;
        char const* first;
        char const* transparency;
    };
    // Takes the list by reference, since the flags have to change in the document and not in a
    // copy.
    auto const untarget = [](std::vector<HostChannel>& channels) {
        for (HostChannel& channel : channels)
            channel.target = false;
    };
    // For the target layer the first targeted composite channel wins, with the layer's
    // transparency. Without one, a targeted mask comes before the alpha: alpha1 is still targeted
    // in both mask rows and is not chosen. Masks and alphas bring no transparency. With
    // composite[0] off, the answer moves on to "top.1".
    Case const cases[] = {
        {"a layer", nullptr, 0, "back.0", "none"},
        {"the target's composite", nullptr, -1, "top.0", "top.a"},
        {"its second channel alone",
         [](testhost::FilterDocument& d) { d.layers[1].composite[0].target = false; }, -1, "top.1", "top.a"},
        {"the layer mask", [&](testhost::FilterDocument& d) {
             untarget(d.layers[1].composite);
             d.layers[1].mask->target = true;
         },
         -1, "top.m", "none"},
        {"the filter mask", [&](testhost::FilterDocument& d) {
             untarget(d.layers[1].composite);
             d.filterMask->target = true;
         },
         -1, "filter mask", "none"},
        {"an alpha channel", [&](testhost::FilterDocument& d) { untarget(d.layers[1].composite); }, -1, "alpha1",
         "none"},
        {"the merged image", nullptr, -2, "merged.0", "merged.a"},
        {"no merged image: the targeted alpha", [](testhost::FilterDocument& d) { d.merged.reset(); }, -2, "alpha1",
         "none"},
        {"none", nullptr, -5, "none", "none"},
        {"the selection is no layer", nullptr, -3, "none", "none"},
        {"past the layers", nullptr, 5, "none", "none"},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        Reset();
        // Calling an empty std::function throws, so rows without a change are skipped here.
        if (c.change)
            c.change(host.Document());
        Attach();
        ReadChannelDesc* first = nullptr;
        ReadChannelDesc* transparency = nullptr;
        filter.GetLayerReadChannelDesc(c.layer, first, transparency);
        EXPECT_EQ(NameOf(first), c.first);
        EXPECT_EQ(NameOf(transparency), c.transparency);
    }
}

TEST_F(FilterChannels, WhatTheUserTargeted)
{
    struct Case {
        char const* name;
        std::function<void(testhost::FilterDocument&)> change;
        bool composite;
        bool channel;
        bool layerMask;
        bool filterMask;
        bool alpha;
    };
    // The composite counts as the target when no channel of it is left out, and as a
    // single-channel target when some but not all are targeted. An empty composite list counts as
    // the first. Masks and alphas are judged on their own, so several answers can be true at once.
    Case const cases[] = {
        {"the composite", [](testhost::FilterDocument& d) { d.alphas[1].target = false; }, true, false, false, false,
         false},
        {"one colour channel",
         [](testhost::FilterDocument& d) {
             // Two of three channels stay targeted, so the answer moves from the composite to a
             // colour channel.
             d.layers[1].composite[1].target = false;
             d.alphas[1].target = false;
         },
         false, true, false, false, false},
        {"no composite channel targeted",
         [](testhost::FilterDocument& d) {
             for (HostChannel& channel : d.layers[1].composite)
                 channel.target = false;
             d.layers[1].mask->target = true;
             d.filterMask->target = true;
         },
         false, false, true, true, true},
        {"no composite channels at all", [](testhost::FilterDocument& d) { d.layers[1].composite.clear(); }, true,
         false, false, false, true},
        {"a filter mask before version 4",
         [](testhost::FilterDocument& d) {
             // The flag is set, yet version 3 knows no filter mask, so the flag must be ignored.
             d.filterMask->target = true;
             d.version = 3;
         },
         true, false, false, false, true},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        Reset();
        c.change(host.Document());
        Attach();
        EXPECT_EQ(filter.IsColorCompositeTarget(), c.composite);
        EXPECT_EQ(filter.IsColorChannelTarget(), c.channel);
        EXPECT_EQ(filter.IsLayerMaskTarget(), c.layerMask);
        EXPECT_EQ(filter.IsFilterMaskTarget(), c.filterMask);
        EXPECT_EQ(filter.IsAlphaChannelTarget(), c.alpha);
    }
}

TEST_F(FilterRecordTest, TheColourProfileIsLockedWhileHeld)
{
    Attach();
    // The record has no profile handle yet, so the answer is null.
    EXPECT_EQ(filter.GetICCProfileData(), nullptr);
    Handle const profile = host.Services().MakeHandle("profile bytes");
    host.Record().iCCprofileData = profile;
    host.Record().iCCprofileSize = 13;
    // Making the handle may leave entries in the log. Clearing it here lets the test compare the
    // whole list of calls at the end.
    host.Services().ClearLogs();
    void* const data = filter.GetICCProfileData();
    ASSERT_NE(data, nullptr);
    // The size is given because the profile is raw bytes without a promised terminator. "profile
    // bytes" has 13 characters, the size stored in the record.
    EXPECT_EQ(std::string(static_cast<char const*>(data), 13), "profile bytes");
    filter.ReleaseICCProfileData();
    // The second release finds nothing held and must not reach the host. The log has one unlock
    // for one lock, and an unbalanced unlock would be a second entry.
    filter.ReleaseICCProfileData();
    EXPECT_EQ(host.Services().Calls(), (std::vector<std::string> {"handle lock", "handle unlock"}));
    EXPECT_TRUE(host.Services().Faults().empty());
}

} // namespace
} // namespace Dravon
