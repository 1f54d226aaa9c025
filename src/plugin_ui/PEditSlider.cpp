/*
 * Adds a text label, "%" unless the layout names another, at the right edge of a slider with a
 * number field. Measure runs on the layout and fills in a missing width or height, while the
 * constructor lets CEditSlider place the slider and field and then shifts them left to make room
 * for the label. Both take the label, font and field position from the same layout helpers, so a
 * change to one usually needs the same change in the other.
 */
#include "plugin_ui/PEditSlider.h"

#include <algorithm>
#include <cstdint>

#include "controls/CEditNumber.h"
#include "controls/CStaticText.h"
#include "controls/CVeltranoSlider.h"
#include "graphics/CFontMetrics.h"
#include "graphics/EControlSize.h"
#include "layout/CExpressView.h"
#include "layout/LayoutSum.h"
#include "layout/LyxaReaders.h"
#include "views/CContext.h"

namespace Dravon {

CObjID const kID_EditSliderText("dravon/editSlider/text");

namespace {

CPaneBuilder<PEditSlider> gBuilder("PEditSlider");

// A number field's white space when the layout gives none.
CRectL const kDefaultWhiteSpace(1, 1, 1, 1);

// The layout's label, translated.
CString LabelOf(CExpressView const& layout)
{
    // The default applies only when the layout has no "label" entry. Either text is then
    // translated, so measuring and drawing use the same string.
    CString label = layout.Get_CString("label", CString("$$$/VeltranoPlugin/Shared/Percentage=%"));
    label.ConvertYarlet();
    return label;
}

int TextWidth(CSystemPort* port, CString const& text, CFont const& font)
{
    // Without a port there is nothing to measure with, and the text counts as 0 wide.
    return port ? port->StringWidth(text, font, 0) : 0;
}

// Moves a child left by `by`.
void MoveLeft(CView* child, int by)
{
    if (child == nullptr)
        return;
    CRectL frame;
    child->GetEnclosureView(frame);
    // The subtraction is done in 64 bits, so it cannot overflow before LayoutSum gets it. Both
    // edges move by the same amount and the width stays: 150 to 200 moved by 14 becomes 136 to
    // 186.
    frame.left = LayoutSum(std::int64_t(frame.left) - by, 0);
    frame.right = LayoutSum(std::int64_t(frame.right) - by, 0);
    child->SetEnclosureView(frame);
}

} // namespace

PEditSlider::PEditSlider(CView& parent, CExpressView& layout)
    : CEditSlider(parent, layout)
{
    CFont const font = LyxaControlFont(layout);
    ESliderEditPos const position = LyxaSliderEditPosition(layout, kPosEdit_Default);
    CString const label = LabelOf(layout);
    // Two more than the text needs. A text 12 wide makes a label of 14, which in bounds ending at
    // 200 runs from 186 to 200.
    int const labelWidth = LayoutSum(TextWidth(GetContext(), label, font), 2);

    CRectL bounds;
    GetBounds(bounds);
    // Stays 0 without a number field, and the label then has no height.
    int fieldHeight = 0;
    if (CEditNumber* const field = GetEditField()) {
        CRectL frame;
        field->GetEnclosureView(frame);
        fieldHeight = frame.Height();
    }
    mLabel = new CStaticText(*this, CRectL(LayoutSum(std::int64_t(bounds.right) - labelWidth, 0), 0, bounds.right,
                                           fieldHeight),
                             0, 0, kID_EditSliderText, label, font, kAlign_Left, kAlign_Center, false, false);
    MoveLeft(GetEditField(), labelWidth);
    // The slider gives way only when the field stands to its right; otherwise just the field
    // moves.
    if (position == kPosEdit_Right)
        MoveLeft(GetSlider(), labelWidth);
}

PEditSlider::~PEditSlider() { CEditSlider::DestructPane(); }

CPaneBuilder<PEditSlider>* PEditSlider::GetBuilder() { return &gBuilder; }

CView* CPaneBuilder<PEditSlider>::Build(CView& parent, CExpressView& view) { return new PEditSlider(parent, view); }

void CPaneBuilder<PEditSlider>::Measure(CContext& context, CExpressView& view)
{
    bool const width = CExpressView::IsDefined(view.GetMetric(CExpressView::kWidth));
    bool const height = CExpressView::IsDefined(view.GetMetric(CExpressView::kHeight));
    // A size the layout gives is kept; only a missing one is worked out.
    if (!width || !height) {
        CRectL const whiteSpace = LyxaWhiteSpace(view, kDefaultWhiteSpace);
        CFont const font = LyxaControlFont(view);
        CFontMetrics metrics;
        context.FontMetrics(font, metrics);
        ESliderStyle const style = LyxaSliderStyle(view, kSlider_Standard);
        // The integer division rounds the thumb length down to an even number: 11 becomes 10.
        std::int64_t const thumb = 2 * (CVeltranoSlider::DefaultLength(style, kControlSize_Small) / 2);
        std::int64_t const indent = view.Get_num32("edit_indent", 10);
        std::int64_t const gap = view.Get_num32("edit_gap", 2);
        bool const beside = LyxaSliderEditPosition(view, kPosEdit_Default) == kPosEdit_Right;
        std::int64_t const labelWidth = TextWidth(&context, LabelOf(view), font);
        CRectL const frame = CEditString::DefaultFrameSize();
        std::int64_t const fieldWidth = CEditString::CalcDefaultWidth(view, context, font, metrics, frame, whiteSpace);
        std::int64_t const fieldHeight = CEditString::CalcDefaultHeight(view, metrics, frame, whiteSpace);
        std::int64_t const sliderLength = CVeltranoSlider::CalcDefaultLength(view, style, kControlSize_Small);
        std::int64_t const thickness = CVeltranoSlider::DefaultThickness(style, kControlSize_Small);
        if (!width) {
            // With a field of 40, indent 10, thumb 10, label 12 and slider 100, the width is 174
            // side by side, the last 2 being the label's extra. Otherwise it is the larger of 100
            // and 60.
            std::int64_t const measured = beside ? fieldWidth + indent + thumb + labelWidth + sliderLength + 2
                                                 : std::max(sliderLength, indent + thumb + fieldWidth);
            view.SetMetric(CExpressView::kWidth, LayoutSum(measured, 0));
        }
        if (!height) {
            // With thickness 15, field height 20 and gap 2, this gives 22 side by side and 37
            // otherwise.
            std::int64_t const measured
                = beside ? std::max(thickness, fieldHeight + gap) : thickness + gap + fieldHeight;
            view.SetMetric(CExpressView::kHeight, LayoutSum(measured, 0));
        }
    }
    // Runs last, and also when both sizes were given, so the base class finds both metrics set.
    CPaneBuilder<CPane>::Measure(context, view);
}

} // namespace Dravon
