#pragma once

#include <cstdint>
#include <memory>

#include "core/CRectL.h"
#include "core/CString.h"
#include "plat/ui/Rect.h"

namespace plat::text {
class String;
}

namespace Dravon {

class CSystemTime;
class CTimer;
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

// A tip: a short text a view shows in a small floating window beside
// itself, or beside a rectangle of itself, while the mouse rests there; the
// same text may serve as the view's help text, which the process shows
// elsewhere. Views keep their tips in a singly linked list through `next`,
// and file each under a kind, the tip's options word: 1, 2 and 3 the tips
// (always, while enabled, while disabled), 10, 11 and 12 the help texts.
//
// One tip at a time is current, process-wide. A tip made current shows
// after its show delay; when the tip before it was showing and went away at
// most a second ago, at once. A showing tip hides itself after its hide
// delay. The tip timer, made when the program loads, does both:
//
//   none --SetCurrentTip--> pending --timer--> visible --timer--> hidden
//                                        Cancel, ClearCurrentTip, Hide
//
// The tip window (STRAVELLToolTip) exists only while a tip shows; closing
// any tip's display closes it, whichever tip it shows. Only the main thread
// touches any of this.
class CTip {
public:
    // The help-content record in the platform help system's layout, which a
    // showing tip fills: its text as a platform string in the first slot,
    // its global rectangle as the hot rectangle, and a tag side from its
    // placement. Nothing reads it but the tip.
    enum : std::uint32_t {
        kContentNone = 0x6E6F6E65, // 'none'
        kContentString = 0x63667374, // 'cfst'
    };
    struct Content {
        std::uint32_t type = kContentNone;
        // Held while the type is 'cfst'.
        std::unique_ptr<plat::text::String> string;
    };
    struct HelpContent {
        std::int32_t version = 3;
        std::int16_t top = 0;
        std::int16_t left = 0;
        std::int16_t bottom = 0;
        std::int16_t right = 0;
        std::int16_t tagSide = 0;
        Content content[2];
    };

    // Options 1, no view, empty text and rectangle, default placement.
    CTip();
    // An empty rectangle stands for the whole view (CView::CalcTipRect).
    CTip(CView& view, CString const& text, unsigned int options);
    CTip(CView& view, CString const& text, CRectL const& rect, unsigned int options);
    CTip(CView& view, CString const& text, CRectL const& rect, ETipPlacement placement, unsigned int options);
    // A tip that goes away is no longer current, as tip or as help text;
    // the tip window closes.
    virtual ~CTip();
    CTip(CTip const&) = delete;
    CTip& operator=(CTip const&) = delete;

    // Shows the tip now, or, without `immediately`, once the show delay has
    // passed; a tip whose text or rectangle stays empty shows nothing.
    virtual void Show(bool immediately);
    // Closes the tip window and stops the timer.
    virtual void Hide();
    // The user acted: a showing current tip hides and stays current, so it
    // does not come back until another tip has been current; a pending one
    // is dropped; one already put away (by an earlier act or its own hide
    // delay) stays put away.
    virtual void Cancel();
    // This tip is current and shows.
    bool IsVisible() const;
    // Closes the tip window and empties the record.
    void DisposeTip();
    // Empties the record.
    void InitializeTip();

    CTip* GetNext() const { return mNext; }
    void SetNext(CTip* next) { mNext = next; }
    unsigned int GetOptions() const { return mOptions; }
    CView* GetView() const { return mView; }
    CString const& GetText() const { return mText; }
    void SetText(CString const& text) { mText = text; }
    CRectL const& GetRect() const { return mRect; }
    void SetRect(CRectL const& rect) { mRect = rect; }
    ETipPlacement GetPlacement() const { return mPlacement; }
    void SetPlacement(ETipPlacement placement) { mPlacement = placement; }
    // Only a quick tip shows at once after another.
    bool GetQuickShow() const { return mQuickShow; }
    void SetQuickShow(bool quick) { mQuickShow = quick; }
    // Seconds; a negative show delay means 1, a hide delay below 0.5 means
    // 5.
    double GetShowDelay() const { return mShowDelay; }
    void SetShowDelay(double seconds) { mShowDelay = seconds; }
    double GetHideDelay() const { return mHideDelay; }
    void SetHideDelay(double seconds) { mHideDelay = seconds; }
    HelpContent const& GetHelpContent() const { return mHelp; }

    // The current tip; null when none.
    static CTip* GetCurrentTip();
    // Makes the tip (null: none) current and starts showing it; nothing
    // when it already is current. While tips are disabled every tip counts
    // as null.
    static void SetCurrentTip(CTip* tip);
    static void ClearCurrentTip();
    // ClearCurrentTip when the tip is the current one.
    static void VoidTip(CTip* tip);

    // Turns tips on or off for the whole process (on at start); turning
    // them off clears the current tip.
    static bool TipsEnabled();
    static void EnableTips();
    static void DisableTips();
    static void SetTipsEnabled(bool enabled);

    // The tip whose text is the process's help text; null when none.
    static CTip* GetCurrentHelpText();
    // The tip's text (localised, or the view's CalcHelpText when empty)
    // goes to the process's ChangeHelpText; null clears it.
    static void SetCurrentHelpText(CTip* tip);
    static void ClearCurrentHelpText();
    static void VoidHelpText(CTip* tip);

    // The tip window's frame in the platform's screen coordinates; empty
    // when there is none.
    static plat::ui::Rect GetFrame();
    // The tip timer's callback: shows the pending tip, or hides the showing
    // one.
    static void HandleTimer(CTimer* timer, CSystemTime const& now, CSystemTime const& elapsed, void* data);
    // Event classes and kinds of the platform's event manager.
    enum : unsigned int {
        kEventClassKeyboard = 0x6B657962, // 'keyb'
        kEventClassTextInput = 0x74657874, // 'text'
        kEventClassMouse = 0x6D6F7573, // 'mous'
        kEventRawKeyDown = 1,
        kEventRawKeyRepeat = 2,
        kEventRawKeyModifiersChanged = 4,
        kEventMouseDown = 1,
        kEventMouseUp = 2,
    };
    // Cancels the current tip for a key (not a modifier change), text input
    // or a press or release of a mouse button; other events leave it. The
    // content view calls it for each press and each key typed, an edit
    // field for each key typed to it.
    static void TipEvent(void const* event, unsigned int eventClass, unsigned int eventKind);

private:
    // Fills the record for the text and the global rectangle.
    void FillHelpContent(CString const& text, CRectL const& global);

    CTip* mNext = nullptr;
    unsigned int mOptions = 1;
    CView* mView = nullptr;
    CString mText;
    CRectL mRect;
    ETipPlacement mPlacement = kTip_PlaceDefault;
    bool mQuickShow = true;
    double mShowDelay = -1.0;
    double mHideDelay = -1.0;
    HelpContent mHelp;
};

} // namespace Dravon
