/*
 * Draws plain coloured panes whose colour and text come from the layout view; a static builder
 * ties the class to its layout name.
 */
#include "support/Swatch.h"

#include "graphics/CBrush.h"
#include "graphics/CColor.h"
#include "graphics/CPen.h"
#include "graphics/CSystemPort.h"
#include "graphics/TextOptions.h"
#include "layout/CExpressView.h"
#include "layout/CPaneBuilder.h"
#include "layout/LyxaReaders.h"
#include "views/CViewState.h"

namespace Dravon::test {

namespace {

CPaneBuilder<TestSwatch> gSwatchBuilder("TestSwatch");

} // namespace

// The number wraps round the six colours, so 8 gives entry 2, 0xCC4433; the unsigned cast keeps
// the index in range for negative numbers too.
TestSwatch::TestSwatch(CView& parent, CExpressView& view)
    : CPane(parent, view)
    , mRGB(kSwatches[unsigned(view.Get_num32("swatch", 0)) % std::size(kSwatches)])
    , mText(LyxaText(view, CString()))
{
}

void TestSwatch::Draw(CViewState const& state)
{
    CSystemPort& port = *state.GetPort();
    CRectL view;
    GetView(view);
    port.FillRect(view, CBrush(CColor(mRGB), kDrawMode_Normal));
    // Halves each channel; the mask drops the bit shifted in from the neighbouring channel, so
    // 0x3366CC becomes 0x193366.
    port.StrokeRect(view, CPen(CColor((mRGB >> 1) & 0x7F7F7F), 1, -1, kDrawMode_Normal));
    if (!mText.IsEmpty())
        port.DrawString(mText, view, LabelFont(), kAlign_Center, kAlign_Center, 0);
}

// Referring to this file from a test makes the linker keep it, and with it the builder's static
// construction.
void TestSwatch::Register() { (void)&gSwatchBuilder; }

void FocusRingSwatch::Draw(CViewState const& state)
{
    TestSwatch::Draw(state);
    if (!IsBullseye())
        return;
    CRectL view;
    GetView(view);
    CRectL const ring(view.left + 2, view.top + 2, view.right - 2, view.bottom - 2);
    state.GetPort()->StrokeRect(ring, CPen(CColor(0x202020), 2, -1, kDrawMode_Normal));
}

} // namespace Dravon::test
