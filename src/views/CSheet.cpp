#include "views/CSheet.h"

#include <algorithm>
#include <cstdint>

#include "controls/CEditString.h"
#include "core/CString.h"
#include "core/CoordinateCast.h"
#include "graphics/CFont.h"
#include "layout/CPaneBuilder.h"
#include "layout/LyxaReaders.h"
#include "windows/CKeyboardMessage.h"

namespace Dravon {

CObjID const kID_SheetEditField("Dravon/Sheet/EditField");

namespace {

CPaneBuilder<CSheet> gBuilder("CSheet");

// Options every sheet has and never has: redrawn when its window's
// activation changes, never drawn in content parts.
constexpr unsigned int kAlwaysOptions = CView::kView_InvalidOnActivate;
constexpr unsigned int kNeverOptions = CView::kView_DrawParts;

CFlags<unsigned int> SheetOptions(CFlags<unsigned int> options)
{
    return (options.Get() & ~(kAlwaysOptions | kNeverOptions)) | kAlwaysOptions;
}

// Sizeable, scrollable both ways and limited at the top left.
constexpr unsigned int kDefaultBinding = CView::kBind_Sizeable | CView::kBind_Scrollable | CView::kBind_LimitTopLeft;

// The in-place field: a frameless field of the sheet's own, drawn with a
// pixel of white space and shown only once it is filled. It may take the
// focus (a field made without a targeting option never could, and Return
// could never commit it), though Tab does not lead into it.
constexpr unsigned int kFieldViewOptions = CView::kView_Invisible | CView::kView_Disabled | CView::kView_Bullseye;
constexpr unsigned int kFieldTextOptions = CEditString::kText_Unframed;

} // namespace

CPaneBuilder<CSheet>* CSheet::GetBuilder() { return &gBuilder; }

CSheet::CSheet(CView& parent, CExpressView& view)
    : CScrollPane(parent, view, LyxaFrame(view, &parent),
                  LyxaViewOptions(view, kView_ContextClick, kAlwaysOptions, kNeverOptions),
                  LyxaViewBinding(view, kDefaultBinding, 0, 0), LyxaBoundsWidth(view, 0), LyxaBoundsHeight(view, 0),
                  LyxaViewID(view, CObjID()))
{
}

CSheet::CSheet(CView& parent, CExpressView& view, CRectL const& frame, CFlags<unsigned int> options,
               CFlags<unsigned int> binding, int boundsWidth, int boundsHeight, CObjID id)
    : CScrollPane(parent, view, frame, SheetOptions(options), binding, boundsWidth, boundsHeight, id)
{
}

CSheet::CSheet(CView& parent, CRectL const& frame, CFlags<unsigned int> options, CFlags<unsigned int> binding,
               int boundsWidth, int boundsHeight, CObjID id)
    : CScrollPane(parent, frame, SheetOptions(options), binding, boundsWidth, boundsHeight, id)
{
}

CSheet::~CSheet() { CSheet::DestructPane(); }

CEditString* CSheet::GetEditField() const
{
    return mEditField && mEditField->IsVisible() && mEditField->IsAble() ? mEditField : nullptr;
}

bool CSheet::IsEditFieldOpen() const
{
    if (mEditField == nullptr || !mEditField->IsVisible())
        return false;
    return mEditField->IsAble();
}

CEditString* CSheet::MakeEditField(CRectL const& rect, CFont const& font, ETextAlign align)
{
    CRectL view;
    GetView(view);
    auto const grown = [](int edge, int by) { return SaturateToInt32(std::int64_t(edge) + by); };
    // Each edge of the grown rectangle within the view; std::clamp would
    // not do for a view narrower than nothing.
    auto const within = [](int edge, int low, int high) { return std::max(low, std::min(edge, high)); };
    CRectL const frame(within(grown(rect.left, -1), view.left, view.right),
                       within(grown(rect.top, -1), view.top, view.bottom),
                       within(grown(rect.right, 1), view.left, view.right),
                       within(grown(rect.bottom, 1), view.top, view.bottom));
    return new CEditString(*this, frame, CRectL(1, 1, 1, 1), kFieldViewOptions, kBind_FixedTopLeft,
                           kID_SheetEditField, kFieldTextOptions, font, align, 0);
}

CEditString* CSheet::OpenEditField(CRectL const& rect, CFont const& font, CString const& text, ETextAlign align,
                                   bool focus)
{
    CloseEditField();
    if (CEditString* const previous = mEditField) {
        mEditField = nullptr;
        delete previous;
    }
    mEditField = MakeEditField(rect, font, align);
    if (mEditField == nullptr)
        return nullptr;
    mEditField->Enable();
    mEditField->SetString(text, true, false);
    mEditField->Show();
    UpdateView();
    if (focus) {
        mEditField->BecomeBullseye(false);
        mEditField->SelectAll();
    }
    return mEditField;
}

void CSheet::CloseEditField()
{
    if (mEditField == nullptr)
        return;
    mEditField->Hide();
    mEditField->Disable();
}

bool CSheet::HandleSheetKeyboard(CKeyboardMessage const& message)
{
    CEditString* const field = mEditField;
    if (field == nullptr || !field->IsVisible() || !field->IsAble() || !field->IsActive() || !message.IsOK()
        || !field->IsTarget())
        return false;
    field->RetireTarget(false);
    CloseEditField();
    return true;
}

void CSheet::DestructPane()
{
    CloseEditField();
    if (CEditString* const field = mEditField) {
        mEditField = nullptr;
        delete field;
    }
    CScrollPane::DestructPane();
}

void CSheet::AdjustView(CRectL const& frameDelta)
{
    CScrollPane::AdjustView(frameDelta);
    CloseEditField();
}

void CSheet::PreScroll(int dx, int dy)
{
    CScrollPane::PreScroll(dx, dy);
    CloseEditField();
}

void CSheet::Target_Deactivate()
{
    CScrollPane::Target_Deactivate();
    CloseEditField();
}

void CSheet::DoDeactivate()
{
    CScrollPane::DoDeactivate();
    CloseEditField();
}

} // namespace Dravon
