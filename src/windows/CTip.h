#pragma once

#include "core/CRectL.h"
#include "core/CString.h"

namespace Dravon {

class CView;

// Where a tip shows beside its rectangle (the layout's "kTip_Place..."
// constants).
enum ETipPlacement : int {
    kTip_PlaceDefault = 0,
    kTip_PlaceAbsoluteCenter = 1,
    kTip_PlaceAbove = 2,
    kTip_PlaceBelow = 3,
    kTip_PlaceLeft = 4,
    kTip_PlaceRight = 5,
};

// A tip: a short text a view shows beside itself, or beside a rectangle of
// itself, while the mouse rests there; the same text may serve as the
// view's help text. Views keep their tips in a singly linked list through
// `next`, and file each under a kind, the tip's options word: 1, 2 and 3
// the tips (always, while enabled, while disabled), 10, 11 and 12 the help
// texts.
//
// So far a tip keeps what it shows and the process keeps which tip and
// which help text are current; nothing shows them yet.
class CTip {
public:
    // Options 1, no view, empty text and rectangle, default placement.
    CTip();
    // An empty rectangle stands for the whole view.
    CTip(CView& view, CString const& text, unsigned int options);
    CTip(CView& view, CString const& text, CRectL const& rect, unsigned int options);
    CTip(CView& view, CString const& text, CRectL const& rect, ETipPlacement placement, unsigned int options);
    // A tip that goes away is no longer current, as tip or as help text.
    virtual ~CTip();
    CTip(CTip const&) = delete;
    CTip& operator=(CTip const&) = delete;

    CTip* GetNext() const { return mNext; }
    void SetNext(CTip* next) { mNext = next; }
    unsigned int GetOptions() const { return mOptions; }
    CView* GetView() const { return mView; }
    CString const& GetText() const { return mText; }
    CRectL const& GetRect() const { return mRect; }
    ETipPlacement GetPlacement() const { return mPlacement; }

    // The current tip and help-text tip; null when none. Clearing forgets
    // them.
    static CTip* GetCurrentTip();
    static void ClearCurrentTip();
    static CTip* GetCurrentHelpText();
    static void ClearCurrentHelpText();

    // Turns tooltips on or off for the whole process (on at start); turning
    // them off clears the current tip.
    static void SetTipsEnabled(bool enabled);
    static bool TipsEnabled();

private:
    CTip* mNext = nullptr;
    unsigned int mOptions = 1;
    CView* mView = nullptr;
    CString mText;
    CRectL mRect;
    ETipPlacement mPlacement = kTip_PlaceDefault;
};

} // namespace Dravon
