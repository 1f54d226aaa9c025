/*
 * Builds the pages of a tabbed frame and places each page's title as a tip over its tab instead of
 * over the page. All constructors end up adding the title tip only when the base left none, and
 * the tab rectangle the frame stored is converted when a tip asks for its place.
 */
#include "views/CTabbedPane.h"

#include "layout/CExpressView.h"
#include "layout/LyxaReaders.h"
#include "windows/CTip.h"

namespace Dravon {
namespace {

CPaneBuilder<CTabbedPane> gBuilder("CTabbedPane");

// The tip kind of a tab's title.
constexpr unsigned int kTitleTip = 1;

} // namespace

CPaneBuilder<CTabbedPane>* CTabbedPane::GetBuilder() { return &gBuilder; }

CTabbedPane::CTabbedPane(CView& parent, CExpressView& view) : CCasePane(parent, view), mIcon(LyxaIconSet(view))
{
    if (GetTips() == nullptr)
        SetDefaultTips();
}

CTabbedPane::CTabbedPane(CView& parent, CRectL const& frame, CFlags<unsigned int> options,
                         CFlags<unsigned int> binding, CObjID id, CString const& title, bool tabVisible)
    : CTabbedPane(parent, frame, options, binding, id, title, CIconSet(), tabVisible)
{
}

CTabbedPane::CTabbedPane(CView& parent, CRectL const& frame, CFlags<unsigned int> options,
                         CFlags<unsigned int> binding, CObjID id, CString const& title, CIconSet const& icon,
                         bool tabVisible)
    : CCasePane(parent, frame, options, binding, id, title), mIcon(icon), mTabVisible(tabVisible)
{
    if (GetTips() == nullptr)
        SetDefaultTips();
}

void CTabbedPane::SetDefaultTips()
{
    // Clearing first keeps a repeated call from stacking a second title tip.
    DeleteAllTips();
    AddTip(Title(), kTitleTip);
}

void CTabbedPane::SetTip(CMouseState const&) { CTip::ClearCurrentTip(); }

void CTabbedPane::CalcTipRect(CTip*, CRectL& rect)
{
    rect = mTabRect;
    EnclosureToLocal(rect);
}

void CTabbedPane::SetTabVisible(bool visible)
{
    if (visible == mTabVisible)
        return;
    mTabVisible = visible;
    // Hide() returns early for a page that is not shown, so for an unselected tab only the flag
    // changes.
    if (!visible)
        Hide();
}

} // namespace Dravon
