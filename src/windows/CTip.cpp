#include "windows/CTip.h"

namespace Dravon {

namespace {

bool gTipsEnabled = true;
CTip* gCurrentTip = nullptr;
CTip* gCurrentHelpText = nullptr;

} // namespace

CTip::CTip() = default;

CTip::CTip(CView& view, CString const& text, unsigned int options) : mOptions(options), mView(&view), mText(text) {}

CTip::CTip(CView& view, CString const& text, CRectL const& rect, unsigned int options)
    : mOptions(options), mView(&view), mText(text), mRect(rect)
{
}

CTip::CTip(CView& view, CString const& text, CRectL const& rect, ETipPlacement placement, unsigned int options)
    : mOptions(options), mView(&view), mText(text), mRect(rect), mPlacement(placement)
{
}

CTip::~CTip()
{
    if (gCurrentTip == this)
        gCurrentTip = nullptr;
    if (gCurrentHelpText == this)
        gCurrentHelpText = nullptr;
}

CTip* CTip::GetCurrentTip() { return gCurrentTip; }

void CTip::ClearCurrentTip() { gCurrentTip = nullptr; }

CTip* CTip::GetCurrentHelpText() { return gCurrentHelpText; }

void CTip::ClearCurrentHelpText() { gCurrentHelpText = nullptr; }

void CTip::SetTipsEnabled(bool enabled)
{
    if (!enabled)
        ClearCurrentTip();
    gTipsEnabled = enabled;
}

bool CTip::TipsEnabled() { return gTipsEnabled; }

} // namespace Dravon
