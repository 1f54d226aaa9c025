/*
 * Measures and draws a text label and passes hot keys and sideways drags on to other panes.
 * Measuring and drawing work on a copy of the stored text, which TextFlags strips of its
 * accelerator marker when a hot-key id is set, so both see the same characters. The least size is
 * cached; setters that affect it clear the cache, and the next GetMinSize with a context fills it
 * again. Target panes are looked up by id at each use and no pointer to them is kept, so they may
 * come and go between the steps of a drag.
 */
#include "controls/CStaticText.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <memory>

#include "core/CMessage.h"
#include "graphics/CCursor.h"
#include "graphics/CDrawTools.h"
#include "graphics/CFontMetrics.h"
#include "graphics/CSystemPort.h"
#include "graphics/Cursors.h"
#include "layout/CExpressView.h"
#include "layout/LayoutSum.h"
#include "layout/LyxaReaders.h"
#include "views/CContext.h"
#include "views/CFrameInsert.h"
#include "views/CViewState.h"
#include "windows/CCoalescedTracker.h"
#include "windows/CMouseState.h"
#include "windows/CViewTracker.h"
#include "windows/CWindow.h"

namespace Dravon {

namespace {

CPaneBuilder<CStaticText> gBuilder("CStaticText");

// The label's own text flags; they mean nothing to the port's text
// operations, which take the colour and wrap flags.
constexpr unsigned int kLabelText = 0x1;
constexpr unsigned int kHotKeyText = 0x20;
// Added only while drawing, when the label has no window or its window hides hot keys; measuring
// never sets it.
constexpr unsigned int kHotKeysHidden = 0x40;

// Below this width a wrapped label is measured in a box of the fallback
// width.
constexpr int kNarrowestWrap = 19;
constexpr int kFallbackWrapWidth = 256;
// The room a line keeps beside its text, and a wrapped box.
constexpr int kLinePad = 4;
// Matches the one pixel that Draw takes off each side, so wrapped text is measured at the width it
// is drawn in.
constexpr int kBoxPad = 2;

int Sum(std::int64_t a, std::int64_t b) { return LayoutSum(a, b); }

// The window of the label shows hot keys.
bool HotKeysShown(CStaticText const& label)
{
    CWindow const* const window = label.GetWindow();
    return window && window->AreHotKeysShown();
}

// The tracker option that asks for idle steps.
constexpr unsigned int kTrackIdleSteps = CTracker::kOptionIdleEvents;

// The phases a scrub pane is told.
enum EScrubPhase : int { kScrubBegin = 6, kScrubChange = 7, kScrubEnd = 8 };
// The kind of the value message of an idle step.
constexpr int kScrubIdle = 9;

// The first pane of the id: the nearest ancestor of that id when it is a
// pane, else one below `from` and, going up, below each ancestor of it.
CPane* FindPaneOf(CView const& label, CObjID id, bool climb)
{
    CView* const parent = label.GetParent();
    if (id == CObjID() || parent == nullptr)
        return nullptr;
    // An ancestor with the id that is not a pane fails the cast, and the search goes on below the
    // parent.
    if (auto* const ancestor = dynamic_cast<CPane*>(label.FindParentView(id, true)))
        return ancestor;
    // The parent's tree contains the label itself, so a label whose own id is wanted can be found
    // here; HandleHotKey relies on that. When climbing, each round takes in a wider tree, so a
    // match in a nearer enclosing view wins over one further out.
    for (CView const* from = parent; from != nullptr; from = climb ? from->GetParent() : nullptr) {
        if (CPane* const found = from->FindChildPane(id, true))
            return found;
    }
    return nullptr;
}

} // namespace

CPaneBuilder<CStaticText>* CStaticText::GetBuilder() { return &gBuilder; }

CView* CPaneBuilder<CStaticText>::Build(CView& parent, CExpressView& view) { return new CStaticText(parent, view); }

// Fills in only the metrics the layout leaves undefined, then lets the pane's measure run on the
// completed values. The text is localised and stripped as the label would do it, because either
// step can change its width.
void CPaneBuilder<CStaticText>::Measure(CContext& context, CExpressView& view)
{
    int const width = view.GetMetric(CExpressView::kWidth);
    int const height = view.GetMetric(CExpressView::kHeight);
    if (!CExpressView::IsDefined(width) || !CExpressView::IsDefined(height)) {
        CString text = LyxaText(view, CString());
        text.ConvertYarlet();
        CFont const font = LyxaTextFont(view);
        bool const wrap = (LyxaStaticOptions(view, 0, 0, 0).Get() & CStaticText::kStatic_Wrap) != 0;
        // Must come before any measuring, since it may remove the marker from the text.
        CFlags<unsigned int> const flags = CStaticText::TextFlags(text, view.Get_TObjID("hotkey_id", CObjID()));
        int lineHeight = 0;
        int maxAdvance = 0;
        CStaticText::LineMetrics(context, font, lineHeight, maxAdvance);
        int measuredWidth = width;
        int textHeight = 0;
        if (!CExpressView::IsDefined(width)) {
            int measured = 0;
            if (wrap) {
                // With no width to wrap to, the fallback width serves as the box, and the height
                // found here is kept for the undefined height below.
                CPointL const box = context.TextDimensions(text, font, kFallbackWrapWidth, flags.Get() | kText_Wrap);
                measured = box.x;
                textHeight = std::max(box.y, lineHeight);
            } else {
                measured = context.StringWidth(text, font, flags);
                textHeight = lineHeight;
            }
            // With a pad of 0, a line measuring 57 gives a width of 61.
            measuredWidth = Sum(Sum(LyxaPadWidth(view, 0), measured), kLinePad);
            view.SetMetric(CExpressView::kWidth, measuredWidth);
        }
        if (!CExpressView::IsDefined(height)) {
            // True only when the width was given, as the branch above leaves at least a line
            // height.
            if (textHeight < lineHeight) {
                textHeight = lineHeight;
                // Wrapping is tried only when the width exceeds two of the widest advances plus
                // the box pad. With an advance of 12, a width of 26 keeps the single line height,
                // while 27 measures the text in a box of 25.
                if (wrap && std::int64_t(measuredWidth) > 2 * std::int64_t(maxAdvance) + kBoxPad) {
                    CPointL const box =
                        context.TextDimensions(text, font, Sum(measuredWidth, -kBoxPad), flags.Get() | kText_Wrap);
                    textHeight = std::max(box.y, lineHeight);
                }
            }
            view.SetMetric(CExpressView::kHeight, Sum(LyxaPadHeight(view, 0), textHeight));
        }
    }
    CPaneBuilder<CPane>::Measure(context, view);
}

CStaticText::CStaticText(CView& parent, CExpressView& layout)
    : CPane(parent, layout, LyxaFrame(layout, &parent), LyxaViewOptions(layout, 0, kView_InvalidOnActivate, 0),
            LyxaViewBinding(layout, 0, 0, 0), LyxaBoundsWidth(layout, 0), LyxaBoundsHeight(layout, 0),
            LyxaViewID(layout, CObjID())),
      mText(LyxaText(layout, CString())), mFont(LyxaTextFont(layout)),
      mXAlign(LyxaTextAlignX(layout, kAlign_Default)), mYAlign(LyxaTextAlignY(layout, kAlign_Default)),
      mTrim(LyxaTextTrim(layout, kTrim_None)), mHotKeyID(layout.Get_TObjID("hotkey_id", CObjID())),
      mScrubID(layout.Get_TObjID("scrub_id", CObjID()))
{
    unsigned int const options = LyxaStaticOptions(layout, 0, 0, 0).Get();
    mWrap = (options & kStatic_Wrap) != 0;
    mGroupTitle = (options & kStatic_GroupTitle) != 0;
    Initialize();
}

CStaticText::CStaticText(CView& parent, CRectL const& frame, CFlags<unsigned int> options,
                         CFlags<unsigned int> binding, CObjID id, CString const& text, CFont const& font,
                         ETextAlign xAlign, ETextAlign yAlign, bool wrap, bool groupTitle)
    : CStaticText(parent, frame, options, binding, id, CObjID(), CObjID(), text, font, xAlign, yAlign, kTrim_None,
                  wrap, groupTitle)
{
}

// Invalid on activation is forced because Draw picks its colour by whether the label is active.
CStaticText::CStaticText(CView& parent, CRectL const& frame, CFlags<unsigned int> options,
                         CFlags<unsigned int> binding, CObjID id, CObjID hotKeyID, CObjID scrubID,
                         CString const& text, CFont const& font, ETextAlign xAlign, ETextAlign yAlign,
                         ETextTrim trim, bool wrap, bool groupTitle)
    : CPane(parent, frame, options.Get() | kView_InvalidOnActivate, binding, id), mText(text), mFont(font),
      mXAlign(xAlign), mYAlign(yAlign), mTrim(trim), mHotKeyID(hotKeyID), mScrubID(scrubID), mWrap(wrap),
      mGroupTitle(groupTitle)
{
    Initialize();
}

// Runs after the members are set, since it localises the stored text in place. Unlike SetText it
// does not look for an accelerator, so a marked text given at construction leaves the hot-key id
// as it was passed.
void CStaticText::Initialize()
{
    InvalidateSize();
    mMinWidth = 0;
    mMinHeight = 0;
    mText.ConvertYarlet();
}

// -- Setters

void CStaticText::SetText(CString const& text, bool)
{
    mText = text;
    mText.ConvertYarlet();
    InvalidateSize();
    // Tested after localising, because the localised text may carry the marker. The id stays set
    // when a later text has no marker.
    if (mText.ExtractAccelerator() != 0 && GetParent() != nullptr)
        SetHotKeyID(ID(), false);
    InvalidateContent();
}

void CStaticText::SetFont(CFont const& font, bool)
{
    mFont = font;
    InvalidateSize();
    InvalidateContent();
}

void CStaticText::SetXAlign(ETextAlign align, bool)
{
    if (align == mXAlign)
        return;
    mXAlign = align;
    InvalidateSize();
    InvalidateContent();
}

void CStaticText::SetYAlign(ETextAlign align, bool)
{
    if (align == mYAlign)
        return;
    mYAlign = align;
    InvalidateSize();
    InvalidateContent();
}

void CStaticText::SetTrim(ETextTrim trim, bool)
{
    if (trim == mTrim)
        return;
    // The least size stays valid: it is measured from the untrimmed text, and trimming happens
    // only in Draw.
    mTrim = trim;
    InvalidateContent();
}

void CStaticText::SetHotKeyID(CObjID id, bool)
{
    mHotKeyID = id;
    // Whether the id is empty decides if the marker is stripped, and so how wide the text is.
    InvalidateSize();
    SetHotKey(0);
    InvalidateContent();
}

void CStaticText::SetScrubID(CObjID id, bool)
{
    mScrubID = id;
    InvalidateContent();
}

void CStaticText::SetWrap(bool wrap, bool)
{
    mWrap = wrap;
    InvalidateSize();
    InvalidateContent();
}

void CStaticText::SetGroupTitle(bool groupTitle, bool)
{
    // Affects only the choice of colour in Draw, so the measured size is kept.
    mGroupTitle = groupTitle;
    InvalidateContent();
}

// -- Neighbours

CPane* CStaticText::GetHotKeyPane() const { return FindPaneOf(*this, mHotKeyID, false); }

CPane* CStaticText::GetScrubPane() const { return FindPaneOf(*this, mScrubID, true); }

bool CStaticText::CanScrubPane() const
{
    CPane const* const pane = GetScrubPane();
    return pane && pane->IsVisible() && pane->IsActive() && pane->IsAble() && pane->CanScrub();
}

bool CStaticText::HandleHotKey(CKeyboardMessage const& message)
{
    CPane* const pane = GetHotKeyPane();
    if (pane == nullptr)
        return false;
    if (pane != this)
        return pane->HandleHotKey(message);
    // The parent cannot be null here, as GetHotKeyPane finds nothing without one. The sibling's
    // own answer is discarded. At index 2 of 3 children, next is 3 and the key goes nowhere.
    CView const* const parent = GetParent();
    unsigned int const next = GetPaneIndex() + 1;
    if (next < parent->ChildCount())
        parent->GetChild(next)->HandleHotKey(message);
    return false;
}

void CStaticText::SetCursor(CMouseState const&)
{
    // The same test as in Click, so the scrub cursor appears just where a press would start a
    // drag.
    if (IsActive() && IsAble() && CanScrubPane())
        ScrubCursor()->Set();
    else
        ArrowCursor()->Set();
}

// -- Scrubbing

void CStaticText::Click(CMouseClick const& click)
{
    if (!IsActive() || !IsAble() || !CanScrubPane())
        return;
    CCoalescedTracker::Start([this, &click] {
        // The idle option is fixed when the tracker is made; a later change in what the label
        // wants does not affect a running drag.
        auto tracker = std::make_shared<CViewTracker>(*this, WantsTrackIdleMessages() ? kTrackIdleSteps : 0u,
                                                      nullptr, 0);
        tracker->SetOriginalClick(click);
        return tracker;
    });
}

bool CStaticText::TrackBegin(CViewTracker* tracker)
{
    // Begin and end carry a distance of 0; only TrackChange reports movement.
    if (CPane* const pane = GetScrubPane(); pane && tracker)
        pane->Scrub(tracker->CurrentMouse(), 0.0, kScrubBegin);
    return true;
}

bool CStaticText::TrackChange(CViewTracker* tracker, bool, bool modifiersChanged)
{
    CPane* const pane = GetScrubPane();
    if (!pane || !tracker)
        return true;
    // The distance is from the previous step, not from the start of the drag: from x 100 to 103 it
    // is 3. A purely vertical move gives 0 and is reported only if the modifiers changed.
    double const delta = tracker->CurrentMouse().Where().x - tracker->PreviousMouse().Where().x;
    // A NaN counts as a move.
    if (delta != 0.0 || modifiersChanged)
        pane->Scrub(tracker->CurrentMouse(), delta, kScrubChange);
    return true;
}

bool CStaticText::TrackIdle(CViewTracker*, CSystemTime const&)
{
    if (CPane* const pane = GetScrubPane())
        pane->SendValue(CValueMessage(this, ID(), kScrubIdle));
    return true;
}

void CStaticText::TrackEnd(CViewTracker* tracker, bool)
{
    // Sent for a cancelled drag too, and the pane is not told the difference.
    if (CPane* const pane = GetScrubPane(); pane && tracker)
        pane->Scrub(tracker->CurrentMouse(), 0.0, kScrubEnd);
}

// -- Size and drawing

CFlags<unsigned int> CStaticText::TextFlags(CString& text, CObjID hotKeyID)
{
    unsigned int flags = kLabelText;
    if (hotKeyID != CObjID()) {
        flags |= kHotKeyText;
        text.RemoveAccelerator();
    }
    return flags;
}

void CStaticText::LineMetrics(CSystemPort& port, CFont const& font, int& lineHeight, int& maxAdvance)
{
    CFontMetrics metrics;
    port.FontMetrics(font, metrics);
    // An ascent of 12, a descent of 3 and a leading of 1 make a line of 16.
    lineHeight = Sum(Sum(metrics.ascent, metrics.descent), metrics.leading);
    maxAdvance = metrics.maxAdvance;
}

CPointL CStaticText::GetMinSize() const
{
    CContext* const root = GetContext();
    // Without a context there is nothing to measure with, so the last values are returned and the
    // cache stays invalid, which makes a later call measure properly.
    if (mSizeValid || root == nullptr)
        return CPointL(mMinWidth, mMinHeight);
    CString text = mText;
    CFlags<unsigned int> const flags = TextFlags(text, mHotKeyID);
    int lineHeight = 0;
    int maxAdvance = 0;
    LineMetrics(*root, mFont, lineHeight, maxAdvance);
    CRectL bounds;
    GetBounds(bounds);
    int const available = bounds.Width();
    if (mWrap) {
        // A label 100 wide is measured in a box of 98 and one 19 wide in a box of 17, but at 18
        // the box is 256, so a label not yet given a real width does not wrap into a tall column.
        int const box = available >= kNarrowestWrap ? Sum(available, -kBoxPad) : kFallbackWrapWidth;
        CPointL const size = root->TextDimensions(text, mFont, box, flags.Get() | kText_Wrap);
        mMinWidth = Sum(size.x, kBoxPad);
        mMinHeight = std::max(size.y, lineHeight);
    } else {
        mMinWidth = Sum(root->StringWidth(text, mFont, flags), kLinePad);
        mMinHeight = lineHeight;
    }
    mSizeValid = true;
    return CPointL(mMinWidth, mMinHeight);
}

void CStaticText::Draw(CViewState const& state)
{
    CString text = mText;
    // A copy, so that the foreground chosen below never reaches the stored font.
    CFont font = mFont;
    CRectL rect;
    GetBounds(rect);
    rect.left = Sum(rect.left, 1);
    rect.right = Sum(rect.right, -1);
    bool const looksEnabled = IsActive() && IsAble();
    unsigned int flags = TextFlags(text, mHotKeyID).Get();
    if (GetWindow() == nullptr || !HotKeysShown(*this))
        flags |= kHotKeysHidden;

    CSystemPort* const port = state.GetPort();
    if (BufferedDrawing()) {
        if (port)
            port->EraseRegion(state.GetDrawArea(), GetEraser(nullptr));
    } else {
        PaintBehind(state);
    }
    // Checked only after the background step, which in the unbuffered case runs even without a
    // port.
    if (!port)
        return;

    // Without drawing tools and without a pen colour, the font keeps the foreground it was stored
    // with.
    CDrawTools* const tools = CDrawTools::Get(true);
    if (IsForegroundColorSet(IsEnabled())) {
        port->SetPen(GetPen(), false, 1.0f);
        flags |= kText_PenColor;
    } else if (tools && !looksEnabled) {
        font.SetForeground(tools->Color_3DTextDisabled());
    } else if (tools && (dynamic_cast<CFrameInsert const*>(GetParent()) != nullptr || mGroupTitle)) {
        font.SetForeground(tools->Color_ButtonText());
    } else if (tools) {
        font.SetForeground(tools->Color_3DTextNormal());
    }

    if (mWrap) {
        // Wrapped text ignores both the vertical alignment and the trim.
        port->DrawTextBox(text, rect, font, mXAlign, flags | kText_Wrap);
        return;
    }
    // Shortens only the local copy, so a wider label can show the full text again at the next
    // draw.
    if (mTrim != kTrim_None)
        port->TrimStringToFit(text, font, rect.Width(), mTrim, flags);
    port->DrawString(text, rect, font, mXAlign, mYAlign, flags);
}

} // namespace Dravon
