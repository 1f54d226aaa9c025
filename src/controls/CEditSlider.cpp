/*
 * Joins a number field and a small slider into one control whose own numbers, the field and the
 * slider are kept equal. Both constructors correct the numbers first and then run Construct, which
 * creates and places the two children and records the offsets that GetInterior reads later. A
 * change in either child arrives in HandleValue, is stored, shown in the other child and sent on
 * under the control's id. The builder's Measure uses the same helpers and defaults as the layout
 * constructor, so the size it works out fits what Construct places. DestructPane clears the child
 * pointers, which is why the methods test them.
 */
#include "controls/CEditSlider.h"

#include <algorithm>
#include <cstdint>

#include "controls/CEditNumber.h"
#include "controls/CStaticText.h"
#include "controls/NumberFieldControls.h"
#include "core/CMessage.h"
#include "graphics/CFontMetrics.h"
#include "layout/CExpressView.h"
#include "layout/LayoutSum.h"
#include "layout/LyxaReaders.h"
#include "views/CContext.h"
#include "windows/CKeyboardMessage.h"
#include "windows/EventIDs.h"

namespace Dravon {

// Every edit slider gives its children these same two ids, so they tell the children apart only
// within one control. HandleValue relies on that, and listeners outside see the control's own id
// instead.
CObjID const kID_EditSliderEdit("dravon/editSlider/edit");
CObjID const kID_EditSliderSlider("dravon/editSlider/slider");

namespace {

CPaneBuilder<CEditSlider> gBuilder("CEditSlider");

// Target and invalid on activate.
constexpr unsigned int kEditSliderOptions = 0x84;
constexpr unsigned int kDownArrow = 125;
constexpr unsigned int kUpArrow = 126;
// The most the slider reaches into the space above its track.
constexpr int kMaxReach = 4;
// Between the field and a child laid out beside it.
constexpr int kInteriorGap = 4;
// Between the slider and the field in the sizes.
constexpr int kSizeGap = 2;

// Shared by Measure and the layout constructor; with different defaults the field would be built
// in another size than the one measured.
CRectL const kDefaultWhiteSpace(1, 1, 1, 1);

int LineHeight(CFontMetrics const& metrics)
{
    return LayoutSum(std::int64_t(metrics.ascent) + metrics.descent, metrics.leading);
}

CFontMetrics MetricsOf(CSystemPort* port, CFont const& font)
{
    // Without a port the metrics stay as default-constructed, so callers need no check of their
    // own.
    CFontMetrics metrics;
    if (port)
        port->FontMetrics(font, metrics);
    return metrics;
}

// The size of the field a layout asks for, in the port's font metrics; the
// frame and white space only without a port.
CPointL LayoutFieldSize(CExpressView& layout, CSystemPort* port, CFont const& font, CRectL const& whiteSpace)
{
    CRectL const frame = CEditString::DefaultFrameSize();
    CFontMetrics const metrics = MetricsOf(port, font);
    // Text can't be measured without a port, so the width then covers only the two frame sides,
    // the left and right white space and 2 more: with white space of 1 on each side, the frame
    // plus 4.
    int const width = port ? CEditString::CalcDefaultWidth(layout, *port, font, metrics, frame, whiteSpace)
                           : LayoutSum(std::int64_t(frame.left) + frame.right + whiteSpace.left + whiteSpace.right, 2);
    return CPointL(width, CEditString::CalcDefaultHeight(layout, metrics, frame, whiteSpace));
}

// Measure and the layout constructor both read the indent here, so a missing key means 0 in both.
int EditIndent(CExpressView const& layout) { return layout.Get_num32("edit_indent", 0); }

} // namespace

CPaneBuilder<CEditSlider>* CEditSlider::GetBuilder() { return &gBuilder; }

CView* CPaneBuilder<CEditSlider>::Build(CView& parent, CExpressView& view) { return new CEditSlider(parent, view); }

// Fills in only the metrics the layout leaves undefined, from the sums that Construct later takes
// apart again. The font and field measuring is skipped when both are given.
void CPaneBuilder<CEditSlider>::Measure(CContext& context, CExpressView& view)
{
    bool const width = CExpressView::IsDefined(view.GetMetric(CExpressView::kWidth));
    bool const height = CExpressView::IsDefined(view.GetMetric(CExpressView::kHeight));
    if (!width || !height) {
        CRectL const whiteSpace = LyxaWhiteSpace(view, kDefaultWhiteSpace);
        CFont const font = LyxaControlFont(view);
        ESliderStyle const style = LyxaSliderStyle(view, kSlider_Standard);
        std::int64_t const indent = EditIndent(view);
        std::int64_t const gap = view.Get_num32("edit_gap", 2);
        bool const right = LyxaSliderEditPosition(view, kPosEdit_Default) == kPosEdit_Right;
        CPointL const field = LayoutFieldSize(view, &context, font, whiteSpace);
        // Halved and doubled again because Construct works with the whole-number half: a length of
        // 11 counts as 10, which is 5 on either side of the field.
        std::int64_t const indicator = 2 * (CVeltranoSlider::DefaultLength(style, kControlSize_Small) / 2);
        std::int64_t const sliderLength = CVeltranoSlider::CalcDefaultLength(view, style, kControlSize_Small);
        std::int64_t const thickness = CVeltranoSlider::DefaultThickness(style, kControlSize_Small);
        if (!width) {
            // Construct puts the field's right edge the indent plus half an indicator in from the
            // pane's, so this width leaves exactly the other half free to the left of the field
            // when it sits above the slider.
            std::int64_t const beside = indent + indicator + field.x;
            view.SetMetric(CExpressView::kWidth,
                           LayoutSum(right ? beside + sliderLength : std::max(beside, sliderLength), 0));
        }
        if (!height) {
            // The gap enters only the measured height. Construct isn't given it and sees it just
            // as the space left between the field and the slider's track.
            std::int64_t const fieldHeight = std::int64_t(field.y) + gap;
            view.SetMetric(CExpressView::kHeight,
                           LayoutSum(right ? std::max(fieldHeight, thickness) : fieldHeight + thickness, 0));
        }
    }
    // Runs last, so that the pane's own measuring finds the metrics filled in above.
    CPaneBuilder<CPane>::Measure(context, view);
}

CEditSlider::CEditSlider(CView& parent, CExpressView& layout)
    : CPane(parent, layout, LyxaFrame(layout, &parent), LyxaViewOptions(layout, 0, kEditSliderOptions, 0),
            LyxaViewBinding(layout, 0, 0, 0), LyxaViewID(layout, CObjID()))
    , CSliderControl(LyxaSliderValue(layout, 0), LyxaSliderMin(layout, 0), LyxaSliderMax(layout, 0))
    , mMinorInc(LyxaMinorIncrement(layout, 1.0))
    , mMajorInc(LyxaMajorIncrement(layout))
{
    // Must come before Construct, which hands the stored value, minimum and maximum to both
    // children.
    CSliderControl::CheckValues();
    CRectL const whiteSpace = LyxaWhiteSpace(layout, kDefaultWhiteSpace);
    CFont const font = LyxaControlFont(layout);
    // Measured again with the control's own context as the port; if there is none, the field gets
    // the fallback width of LayoutFieldSize.
    CPointL const field = LayoutFieldSize(layout, GetContext(), font, whiteSpace);
    Construct(field.x, field.y, EditIndent(layout), 0, whiteSpace, font, LyxaTextAlignX(layout, kAlign_Default),
              LyxaMaxCharacters(layout, 0), LyxaNumberFormat(layout, 0, 0, 0), LyxaDecimalDigits(layout, 2),
              LyxaSliderStyle(layout, kSlider_Standard), LyxaSliderTicks(layout, kTicks_None),
              LyxaSliderTickLoc(layout, 0), LyxaDisableExpr(layout, false),
              LyxaSliderEditPosition(layout, kPosEdit_Default));
    if (mSlider)
        mSlider->SetFill(LyxaSliderFill(layout, kSliderFill_None), LyxaColor1(layout, 0xFF000000),
                         LyxaColor2(layout, 0xFFFFFFFF), nullptr, nullptr, false);
    SetMultiOnMouseUp(true);
    CNumber restored;
    // Set only when the layout has the key; otherwise the slider is left as it was built.
    if (mSlider && layout.Find_CNumber("slider_default", restored))
        mSlider->SetDoubleClickDefault(restored);
}

CEditSlider::CEditSlider(CView& parent, CRectL const& frame, CRectL const& whiteSpace, CFlags<unsigned int> options,
                         CFlags<unsigned int> binding, CObjID id, CFont const& font, int editWidth, int editIndent,
                         ETextAlign align, int maxCharacters, CFlags<unsigned int> numberFormat, int decimalDigits,
                         CNumber value, CNumber minimum, CNumber maximum, CNumber minorIncrement,
                         CNumber majorIncrement, bool expressionsDisabled)
    : CPane(parent, frame, options.Get() | kEditSliderOptions, binding, id)
    , CSliderControl(value, minimum, maximum)
    , mMinorInc(minorIncrement)
    , mMajorInc(majorIncrement)
{
    CSliderControl::CheckValues();
    CRectL const fieldFrame = CEditString::DefaultFrameSize();
    // One line plus the frame and white space above and below: ascent 10, descent 3 and leading 1
    // make 14, and white space of 1 on each side brings it to 16 plus the frame. The width is
    // taken from the caller unmeasured.
    int const editHeight = LayoutSum(std::int64_t(LineHeight(MetricsOf(GetContext(), font))) + fieldFrame.top
                                         + fieldFrame.bottom + whiteSpace.top,
                                     whiteSpace.bottom);
    Construct(editWidth, editHeight, editIndent, 0, whiteSpace, font, align, maxCharacters, numberFormat,
              decimalDigits, kSlider_Standard, kTicks_None, 0, expressionsDisabled, kPosEdit_Default);
}

// Places the children from the pane's bounds at construction; after that their bindings move them.
// The positions are worked out in 64 bits, so that sums of large coordinates don't overflow on the
// way, and LayoutSum turns them back into ints.
void CEditSlider::Construct(int editWidth, int editHeight, int editIndent, int, CRectL const& whiteSpace,
                            CFont const& font, ETextAlign align, int maxCharacters,
                            CFlags<unsigned int> numberFormat, int decimalDigits, ESliderStyle style,
                            ESliderTicks ticks, CNumber tickLocation, bool expressionsDisabled,
                            ESliderEditPos position)
{
    CRectL pane;
    GetBounds(pane);
    std::int64_t const L = pane.left, T = pane.top, R = pane.right, B = pane.bottom;
    std::int64_t const W = editWidth, H = editHeight, I = editIndent;
    std::int64_t const h = CVeltranoSlider::DefaultLength(style, kControlSize_Small) / 2;
    std::int64_t const K = CVeltranoSlider::DefaultThickness(style, kControlSize_Small);
    // Limits a distance to 0 to 4: a gap of 2 gives 2, a gap of 10 gives 4, and an overlap, which
    // is negative, gives 0.
    auto const reach = [](std::int64_t x) { return std::clamp<std::int64_t>(x, 0, kMaxReach); };

    std::int64_t editTop, editRight, sliderTop, sliderLeft = L, sliderRight, sliderBottom;
    if (position == kPosEdit_Right) {
        // Centred, but never above the pane's top: in a pane 30 high a field of 20 starts at 5,
        // while one of 40 would start at -5 and is put at 0.
        editTop = std::max(T, (T - H + B) / 2);
        editRight = R - (I + h);
        sliderTop = (T - K + B) / 2;
        sliderBottom = sliderTop + K;
        // Keeps the slider's end clear of the field by half an indicator plus up to 4: a half of 5
        // leaves 9 pixels, a half of 3 leaves 6.
        sliderRight = editRight - W - h - reach(h);
    } else {
        editTop = T;
        editRight = R - (h + I);
        sliderBottom = B;
        sliderRight = R;
        // The track's thickness is measured up from the bottom, then the slider grows into the
        // space under the field. With a pane 38 high, a field of 20 and a thickness of 16, the
        // track would start at 22; the gap of 2 is taken up whole and the slider starts at 20,
        // right under the field.
        sliderTop = (B - K) - reach((B - K) - (T + H));
    }
    CRectL const edit(LayoutSum(editRight, -W), LayoutSum(editTop, 0), LayoutSum(editRight, 0), LayoutSum(editTop, H));
    CRectL const slider(LayoutSum(sliderLeft, 0), LayoutSum(sliderTop, 0), LayoutSum(sliderRight, 0),
                        LayoutSum(sliderBottom, 0));

    // Only the field is given the tab stop, so the control is a single stop for Tab. It stays at
    // the top right corner, while the slider stretches with the pane's width along the bottom.
    mEdit = new CEditNumber(*this, edit, whiteSpace, kView_TabStop, kBind_FixedTopRight, kID_EditSliderEdit, 0, font,
                            align, maxCharacters, numberFormat, decimalDigits, GetValue(), GetMinimum(),
                            GetMaximum(), mMinorInc, mMajorInc, expressionsDisabled);
    // Leaves the up and down arrows to HandleKeyboard below, which steps the slider with them.
    mEdit->SetIgnoreYArrows(true);
    mSlider = new CVeltranoSlider(*this, slider, 0, kBind_XSizeable | kBind_Bottom, kID_EditSliderSlider, style,
                                  kControlSize_Small, kControlOrient_Horizontal, ticks, tickLocation, GetValue(),
                                  GetMinimum(), GetMaximum());

    // Stored as distances from the pane's edges, not as coordinates, so that GetInterior can apply
    // them to the bounds it finds when called.
    mHalfIndicator = LayoutSum(h, 0);
    mEditLeftInset = LayoutSum(edit.left, -L);
    mEditRightInset = LayoutSum(R, -std::int64_t(edit.right));
    mEditBottomOffset = LayoutSum(edit.bottom, -T);
    mSliderTopOffset = LayoutSum(slider.top, -T);
}

void CEditSlider::DestructPane()
{
    // Cleared before the base tears the pane down, so that a call arriving meanwhile finds no
    // child. Nothing is deleted here.
    mEdit = nullptr;
    mSlider = nullptr;
    CPane::DestructPane();
}

void CEditSlider::SetFill(ESliderFill fill, CColor color1, CColor color2, FillFunction function, void* data,
                          bool redraw)
{
    if (mSlider)
        mSlider->SetFill(fill, color1, color2, function, data, redraw);
}

void CEditSlider::SetFillFunction(FillFunction function, void* data, bool redraw)
{
    if (mSlider)
        mSlider->SetFillFunction(function, data, redraw);
}

void CEditSlider::RemoveFill(bool redraw)
{
    if (mSlider)
        mSlider->RemoveFill(redraw);
}

void CEditSlider::InvalidateFill(bool redraw)
{
    if (mSlider)
        mSlider->InvalidateFill(redraw);
}

void CEditSlider::SetTickMarks(ESliderTicks ticks, CNumber location, bool redraw)
{
    if (mSlider)
        mSlider->SetTickMarks(ticks, location, redraw);
}

void CEditSlider::SetMapProc(MapProc proc, void* data)
{
    if (mSlider)
        mSlider->SetMapProc(proc, data);
}

void CEditSlider::SetDoubleClickDefault(CNumber value)
{
    if (mSlider)
        mSlider->SetDoubleClickDefault(value);
}

void CEditSlider::ClearDoubleClickDefault()
{
    if (mSlider)
        mSlider->ClearDoubleClickDefault();
}

void CEditSlider::SetShiftDoubleClickDefault(CNumber value)
{
    if (mSlider)
        mSlider->SetShiftDoubleClickDefault(value);
}

void CEditSlider::ClearShiftDoubleClickDefault()
{
    if (mSlider)
        mSlider->ClearShiftDoubleClickDefault();
}

void CEditSlider::SetMinorInc(CNumber increment)
{
    mMinorInc = increment;
    if (mEdit)
        mEdit->SetMinorInc(increment);
}

void CEditSlider::SetMajorInc(CNumber increment)
{
    mMajorInc = increment;
    if (mEdit)
        mEdit->SetMajorInc(increment);
}

bool CEditSlider::GetMixed() const { return mEdit && mEdit->GetMixed(); }

// The mixed state lives in the field alone; the slider and the stored numbers stay as they are.
void CEditSlider::SetMixed(bool mixed)
{
    if (mEdit)
        mEdit->SetMixed(mixed);
}

void CEditSlider::SetValueAndLimits(CNumber value, CNumber minimum, CNumber maximum)
{
    StoreAndCheck(value, minimum, maximum);
    // Both children get the numbers read back after the check, not the arguments, so all three
    // holders end up with the same corrected set.
    if (mEdit)
        mEdit->SetValueAndLimits(GetValue(), GetMinimum(), GetMaximum());
    if (mSlider)
        mSlider->SetValueAndLimits(GetValue(), GetMinimum(), GetMaximum());
}

bool CEditSlider::HandleValue(CValueMessage const& message)
{
    bool const fromEdit = message.ID() == kID_EditSliderEdit;
    bool const fromSlider = message.ID() == kID_EditSliderSlider;
    // A child's message of another value type fails this cast and takes the messenger's ordinary
    // path, as do messages from other senders.
    auto const* const numbers = dynamic_cast<CValMsg<CNumber> const*>(&message);
    if ((!fromEdit && !fromSlider) || numbers == nullptr)
        return CMessenger::HandleValue(message);
    CNumber const value = numbers->NewValue();
    // Stored before anything is sent on, so a listener that asks the control for its value gets
    // the new one.
    StoreValue(value);
    if (fromEdit && mSlider) {
        // The qualified call goes straight to the base's version and passes by any override in the
        // slider class, hence the separate invalidation to have it redrawn.
        mSlider->CSliderControl::SetValue(value);
        mSlider->InvalidateAll();
    } else if (fromSlider && mEdit) {
        ShowSliderValue(*mEdit, value);
        // After a slider change the field takes the focus, so typing can follow at once. It is
        // left alone if the control declines focus on clicks, or if the field can't take it or
        // already has it.
        if (!NoFocusOnClick() && mEdit->CanBullseye() && !mEdit->IsBullseye())
            mEdit->BecomeBullseye(false);
    }
    SendNumbersOn(*this, ID(), *numbers);
    return true;
}

bool CEditSlider::SetFocus() { return FocusField(mEdit); }

// Searched at each call, not remembered, so labels added after construction are found. Later
// labels are ignored.
CStaticText* CEditSlider::GetLabel() const
{
    for (unsigned int i = 0; i < ChildCount(); ++i)
        if (auto* const label = dynamic_cast<CStaticText*>(GetChild(i)))
            return label;
    return nullptr;
}

void CEditSlider::InitializeView()
{
    CPane::InitializeView();
    if (CStaticText* const label = GetLabel()) {
        // The two ids are tested separately: a label that already names another hot-key target can
        // still become this control's scrub handle.
        if (label->GetHotKeyID() == CObjID())
            label->SetHotKeyID(ID(), false);
        if (label->GetScrubID() == CObjID())
            label->SetScrubID(ID(), false);
    }
}

void CEditSlider::SetWantsTrackIdleMessages()
{
    CPane::SetWantsTrackIdleMessages();
    if (mEdit)
        mEdit->SetWantsTrackIdleMessages();
    if (mSlider)
        mSlider->SetWantsTrackIdleMessages();
    // A label whose scrub id names something else is left out.
    if (CStaticText* const label = GetLabel(); label && label->GetScrubID() == ID())
        label->SetWantsTrackIdleMessages();
}

CPointL CEditSlider::GetMinSize() const
{
    if (!mEdit || !mSlider)
        return CPointL(0, 0);
    CPointL const slider = mSlider->GetMinSize();
    CPointL const edit = mEdit->GetMinSize();
    // Stacks the two: a slider of 80 by 18 and a field of 50 by 20 give 80 by 40. The edit indent
    // isn't counted.
    return CPointL(std::max(slider.x, edit.x), LayoutSum(std::int64_t(slider.y) + kSizeGap, edit.y));
}

CPointL CEditSlider::GetDefaultSize() const
{
    if (!mEdit || !mSlider)
        return CPointL(0, 0);
    CPointL const slider = mSlider->GetDefaultSize();
    CPointL const edit = mEdit->GetDefaultSize();
    return CPointL(std::max(slider.x, edit.x), LayoutSum(std::int64_t(slider.y) + kSizeGap, edit.y));
}

void CEditSlider::GetInterior(CRectL& interior, unsigned int kind) const
{
    CRectL pane;
    GetBounds(pane);
    std::int64_t const editLeft = std::int64_t(pane.left) + mEditLeftInset;
    std::int64_t const editRight = std::int64_t(pane.right) - mEditRightInset;
    std::int64_t const editBottom = std::int64_t(pane.top) + mEditBottomOffset;
    std::int64_t const sliderTop = std::int64_t(pane.top) + mSliderTopOffset;
    // Kinds 0 to 3 combine two choices, the side of the field and how far down to go. Take a pane
    // 200 wide with a field of 50, an indent of 8 and a half indicator of 5: the field spans 137
    // to 187, so kinds 0 and 1 run from 5 to 133, and kinds 2 and 3 from 191 to 195. The room on
    // the right is the indent less 4, so an indent of 4 or less leaves none.
    bool const besideRight = kind == 2 || kind == 3;
    bool const downToField = kind == 1 || kind == 3;
    interior.top = pane.top;
    interior.left = besideRight ? LayoutSum(editRight, kInteriorGap) : LayoutSum(pane.left, mHalfIndicator);
    interior.right = besideRight ? LayoutSum(pane.right, -std::int64_t(mHalfIndicator))
                                 : LayoutSum(editLeft, -kInteriorGap);
    interior.bottom = LayoutSum(downToField ? editBottom : sliderTop, 0);
}

// Steps the slider, not the field; the slider's own message then brings the new number to
// HandleValue, which updates the field. A hidden, inactive or disabled control refuses the key
// without asking the base.
bool CEditSlider::HandleKeyboard(CKeyboardMessage const& message)
{
    if (!IsVisible() || !IsActive() || !IsAble())
        return false;
    if (mSlider && message.ID() == kMsg_KeyDown) {
        // The step is passed with each call because the slider is never given the increments: with
        // 1 and 10, an arrow asks for 1 and Shift with it for 10.
        CNumber const step = message.Modifiers().IsShift() ? mMajorInc : mMinorInc;
        switch (message.Key().KeyCode()) {
        case kDownArrow:
            mSlider->Decrement(step);
            return true;
        case kUpArrow:
            mSlider->Increment(step);
            return true;
        default:
            break;
        }
    }
    // The view's handling moves the focus for Tab.
    return CPane::HandleKeyboard(message);
}

bool CEditSlider::HandleHotKey(CKeyboardMessage const& message)
{
    // The field answers for the whole control, since it is the child that takes the focus.
    return mEdit ? mEdit->HandleHotKey(message) : CPane::HandleHotKey(message);
}

// Asks for the same three states as HandleKeyboard. The children are created and cleared together,
// so testing the slider covers the field that Scrub works on.
bool CEditSlider::CanScrub() const { return mSlider && IsVisible() && IsActive() && IsAble(); }

void CEditSlider::Scrub(CMouseState const& state, double delta, int phase)
{
    ScrubField(*this, mEdit, state, delta, phase);
}

} // namespace Dravon
