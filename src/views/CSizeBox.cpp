/*
 * Creates size boxes from a layout or from code and turns a click on one into a command. The
 * builder supplies missing sizes, and Click consults CanResize before sending kMsg_SizeBoxBegin.
 * No resizing happens here; that is left to whatever handles the command.
 */
#include "views/CSizeBox.h"

#include "core/CMessage.h"
#include "graphics/CCursor.h"
#include "graphics/Cursors.h"
#include "layout/CExpressView.h"
#include "layout/LyxaReaders.h"
#include "windows/CWindow.h"

namespace Dravon {

CObjID const kMsg_SizeBoxBegin("dravon/message/sizeBoxBegin");
CObjID const kMsg_SizeBoxEnd("dravon/message/sizeBoxEnd");

namespace {

CPaneBuilder<CSizeBox> gBuilder("CSizeBox");

// The window state in which its grow box may not resize.
constexpr unsigned int kNoResizeState = 0x08000000;

} // namespace

CPaneBuilder<CSizeBox>* CSizeBox::GetBuilder() { return &gBuilder; }

CView* CPaneBuilder<CSizeBox>::Build(CView& parent, CExpressView& view) { return new CSizeBox(parent, view); }

void CPaneBuilder<CSizeBox>::Measure(CContext& context, CExpressView& view)
{
    // Each default is written only where the layout gives no value, and before the base call, so
    // that the base measures with both sizes defined.
    if (!CExpressView::IsDefined(view.GetMetric(CExpressView::kWidth)))
        view.SetMetric(CExpressView::kWidth, CSizeBox::DefaultWidth());
    if (!CExpressView::IsDefined(view.GetMetric(CExpressView::kHeight)))
        view.SetMetric(CExpressView::kHeight, CSizeBox::DefaultHeight());
    CPaneBuilder<CPane>::Measure(context, view);
}

CSizeBox::CSizeBox(CView& parent, CExpressView& view)
    : CPane(parent, view)
    , mLiveResize(LyxaSizeLive(view, false))
    , mFiller(LyxaSizeFiller(view, false))
{
}

CSizeBox::CSizeBox(CView& parent, CRectL const& frame, CFlags<unsigned int> options, CFlags<unsigned int> binding,
                   CObjID id, bool liveResize, bool filler)
    : CPane(parent, frame, options.Get() | kView_InvalidOnActivate, binding, id)
    , mLiveResize(liveResize)
    , mFiller(filler)
{
}

bool CSizeBox::CanResize() const
{
    // A null context, or one that is not a window, fails the cast and answers false. The state is
    // read at each call, not cached.
    auto const* const window = dynamic_cast<CWindow const*>(GetContext());
    return window != nullptr && (window->GetOptions().Get() & kNoResizeState) == 0 && IsActive() && IsAble();
}

void CSizeBox::SetCursor(CMouseState const&) { ArrowCursor()->Set(); }

void CSizeBox::Click(CMouseClick const&)
{
    // CanResize is virtual, so the window is tested here as well: an override that answers true
    // still sends nothing outside a window.
    if (mFiller || dynamic_cast<CWindow const*>(GetContext()) == nullptr || !CanResize())
        return;
    SendCommand(CCommandMessage(this, kMsg_SizeBoxBegin));
}

} // namespace Dravon
