/*
 * Implements a push button that pairs a native Cocoa control with its own painting. Both
 * constructors end in Construct, which makes the native button, gives it title, enabled state and
 * key role, and joins the window's list of push buttons; DestructPane undoes this in reverse.
 * Painting goes through DrawNative, which hands over to a custom callback or to DrawButton, and
 * the mouse and bullseye handlers just invalidate so that the next paint picks up the new state.
 * The default look belongs to the window: ClickControl borrows it for the length of a press, and
 * SetDefaultState passes it to the native window.
 */
#include "controls/CPushButton.h"

#include <algorithm>
#include <cstdint>
#include <memory>

#include "controls/STRAVELLCocoaPushButton.h"
#include "core/CKeyboardMod.h"
#include "core/CMessage.h"
#include "core/CSystemTime.h"
#include "graphics/CDrawTools.h"
#include "graphics/CFontMetrics.h"
#include "graphics/CRegion.h"
#include "graphics/CWidgetSkin.h"
#include "graphics/CWrapperPort.h"
#include "layout/CExpressView.h"
#include "layout/LayoutSum.h"
#include "layout/LyxaReaders.h"
#include "plat/font/Font.h"
#include "plat/gfx/GraphicsContext.h"
#include "plat/theme/Drawing.h"
#include "plat/ui/Window.h"
#include "views/CContext.h"
#include "windows/CWindow.h"

namespace Dravon {

namespace {

// The platform theme's push button.
constexpr unsigned short kThemePushButton = 0;
// Given to a cancel button as its key equivalent, so that Escape presses it.
constexpr char16_t kEscape[] = u"\x1b";
// The least width of a button's default size.
constexpr int kDefaultSizeWidth = 80;

CPaneBuilder<CPushButton> gBuilder("CPushButton");

// The push button's inset beside its title, at least 14.
int InsetWidth(bool isDefault)
{
    plat::theme::ButtonDrawInfo info;
    info.adornment = isDefault ? 1 : 0;
    CRectL const inset = ThemeButtonInset(kThemePushButton, info);
    // Theme insets of 5 and 5 give 14, insets of 9 and 9 give 18.
    return std::max(14, inset.left + inset.right);
}

// The button's font in the theme's normal text colour.
CFont InTextColour(CFont font)
{
    if (CDrawTools* const tools = CDrawTools::Get(true))
        font.SetForeground(tools->Color_3DTextNormal());
    return font;
}

} // namespace

CPaneBuilder<CPushButton>* CPushButton::GetBuilder() { return &gBuilder; }

CView* CPaneBuilder<CPushButton>::Build(CView& parent, CExpressView& view) { return new CPushButton(parent, view); }

// Fills in only the metrics the layout left undefined, so a size given there wins. The base class
// measures last because it needs to see the completed width and height.
void CPaneBuilder<CPushButton>::Measure(CContext& context, CExpressView& view)
{
    int const width = view.GetMetric(CExpressView::kWidth);
    int const height = view.GetMetric(CExpressView::kHeight);
    CFont const font = LyxaPushButtonFont(view);
    if (!CExpressView::IsDefined(width)) {
        int const label = CSystemButton::LabelWidth(context, view, font);
        view.SetMetric(CExpressView::kWidth, LayoutSum(label, LyxaPadWidth(view, InsetWidth(false))));
    }
    if (!CExpressView::IsDefined(height)) {
        // A font no larger than the small system font counts as small and is offered a pad of 8
        // instead of 12.
        bool const small = plat::font::Font::SmallSystemFontSize() >= font.GetSize();
        int const pad = LyxaPadHeight(view, CPushButton::DefaultHeight(false, small));
        view.SetMetric(CExpressView::kHeight, LayoutSum(CSystemButton::LineHeight(context, font), pad));
    }
    CPaneBuilder<CSystemButton>::Measure(context, view);
}

int CPushButton::DefaultWidth() { return InsetWidth(false); }

// Ascent, descent and leading plus the pad of a normal font: 12, 3 and 1 give 16 + 12 = 28.
int CPushButton::DefaultHeight(CFontMetrics const& metrics)
{
    return LayoutSum(LayoutSum(LayoutSum(metrics.ascent, metrics.descent), metrics.leading), DefaultHeight(false, false));
}

int CPushButton::DefaultHeight(bool, bool small) { return small ? 8 : 12; }

CRectL CPushButton::DefaultOutset() { return ThemeButtonOutset(kThemePushButton, plat::theme::ButtonDrawInfo()); }

CPushButton::CPushButton(CView& parent, CExpressView& layout)
    : CSystemButton(parent, layout, DefaultOutset(), InTextColour(LyxaPushButtonFont(layout)),
                    LyxaButtonKind(layout, kPushButton)),
      mOKButton(LyxaDefaultButton(layout, false)), mCancelButton(LyxaCancelButton(layout, false))
{
    // The frame constructor gets the same effect by clearing kView_DrawBuffer from its options;
    // here the base class has already read the layout, so the buffer is switched off afterwards.
    SetDrawBuffer(false);
    Construct(LyxaButtonLabel(layout, CString()));
}

CPushButton::CPushButton(CView& parent, CRectL const& frame, CFlags<unsigned int> options,
                         CFlags<unsigned int> binding, CObjID id, CFont const& font, CString const& title,
                         bool okButton, bool cancelButton)
    : CSystemButton(parent, frame, DefaultOutset(), options.Get() & ~kView_DrawBuffer, binding, id,
                    InTextColour(font), kPushButton),
      mOKButton(okButton), mCancelButton(cancelButton)
{
    Construct(title);
}

// Subclass overrides are out of reach by now, so this class's own version is named. If the pane
// was destructed earlier, mRegistered is already false and the window is not told again.
CPushButton::~CPushButton() { CPushButton::DestructPane(); }

// The cast is unchecked and relies on Construct having made the control with this type. The result
// can be null, which callers have to test.
STRAVELLCocoaPushButton* CPushButton::NativeButton() const
{
    return static_cast<STRAVELLCocoaPushButton*>(GetControl());
}

// Without a native button nothing else is set up, and the pane stays unregistered. When both role
// flags are set, OK wins: the button becomes the default cell and gets no Escape key.
void CPushButton::Construct(CString const& title)
{
    std::shared_ptr<STRAVELLCocoaPushButton> const button = MakeNative<STRAVELLCocoaPushButton>(this, GetOutset());
    if (!button)
        return;
    plat::ui::Window* const window = GetOSWindowOfPane();
    SetTitle(title);
    button->setEnabled(IsActive() && IsAble());
    if (mOKButton)
        window->setDefaultButtonCell(button.get());
    else if (mCancelButton)
        button->setKeyEquivalent(kEscape);
    // The window finds its default and cancel buttons for Return and
    // Escape among the push buttons that joined it.
    if (CWindow* const owner = GetWindow()) {
        owner->AddPushButton(this);
        // Lets DestructPane remove the button only if it was really added.
        mRegistered = true;
    }
}

void CPushButton::MakeOKButton()
{
    if (CWindow* const window = GetWindow())
        window->SetDefaultOKButton(this);
}

void CPushButton::MakeCancelButton()
{
    if (CWindow* const window = GetWindow())
        window->SetDefaultCancelButton(this);
}

void CPushButton::SetDefaultState(bool on)
{
    STRAVELLCocoaPushButton* const button = NativeButton();
    if (on == mDefaultState || !button)
        return;
    // Stored before the window is looked up, so the state is remembered even while the native
    // button is in no window.
    mDefaultState = on;
    plat::ui::Window* const window = button->window();
    if (!window)
        return;
    // Switching off clears the window's default cell only while it is still this button. If B was
    // switched on before A is switched off, B keeps the role.
    if (on)
        window->setDefaultButtonCell(button);
    else if (window->defaultButtonCell() == button)
        window->setDefaultButtonCell(nullptr);
}

// Decides between the capsule and the rounded rectangle in DrawButton. A plain button takes the
// capsule when a direct sibling is an OK or Cancel button, so Help beside Cancel and OK matches
// them, while a plain button without such siblings stays rectangular. Being asked at each paint,
// it follows changes among the siblings.
bool CPushButton::IsButtonInCTAGroup() const
{
    if (Kind() == kCTAGroupButton || mOKButton || mCancelButton)
        return true;
    CView const* const parent = GetParent();
    if (!parent)
        return false;
    for (unsigned int i = 0; i < parent->ChildCount(); ++i) {
        auto const* const other = dynamic_cast<CPushButton const*>(parent->GetChild(i));
        if (other && other != this && (other->IsOKButton() || other->IsCancelButton()))
            return true;
    }
    return false;
}

CPointL CPushButton::GetMinSize() const
{
    CContext* const root = GetContext();
    if (!root)
        return CPointL(0, 0);
    CFontMetrics metrics;
    root->FontMetrics(GetFont(), metrics);
    return CPointL(LayoutSum(TitleWidth(), DefaultWidth()), DefaultHeight(metrics));
}

// Only the width has a floor: a title of 30 with an inset of 14 needs 44 and gets 80, while 100
// with 14 keeps its 114.
CPointL CPushButton::GetDefaultSize() const
{
    CPointL size = GetMinSize();
    size.x = std::max(size.x, kDefaultSizeWidth);
    return size;
}

void CPushButton::MouseEnter(CMouseState const& state)
{
    CSystemButton::MouseEnter(state);
    mMouseInside = true;
    InvalidateContent();
}

void CPushButton::MouseLeave()
{
    CSystemButton::MouseLeave();
    mMouseInside = false;
    InvalidateContent();
}

void CPushButton::Bullseye_Activate()
{
    CSystemButton::Bullseye_Activate();
    InvalidateContent();
}

void CPushButton::Bullseye_Deactivate()
{
    CSystemButton::Bullseye_Deactivate();
    InvalidateContent();
}

void CPushButton::ClickControl(CMouseClick const& click)
{
    // While the press lasts this button shows as the window's default; the
    // window's own default comes back afterwards, however the click ends.
    CWindow* const window = GetWindow();
    CContext* const root = GetContext();
    // A button that already is the default has nothing to borrow or give back.
    if (!window || !root || mDefaultState) {
        CSystemButton::ClickControl(click);
        return;
    }
    window->HighlightDefaultButton(this);
    CRegion clip;
    CPointL origin;
    // Saved so that the context's origin and clip can be put back after the press, on the normal
    // path and on the exception path alike.
    root->GetOriginAndClip(origin, clip);
    try {
        CSystemButton::ClickControl(click);
    } catch (...) {
        root->SetOriginAndClip(origin, clip);
        window->UpdateDefaultButton();
        throw;
    }
    root->SetOriginAndClip(origin, clip);
    window->UpdateDefaultButton();
}

// A null callback does not bring back the standard look: the flag is set either way, and
// DrawNative then draws nothing.
void CPushButton::SetCustomDrawCallbackFunction(CustomDrawCallback callback)
{
    mCustomDraw = callback;
    mHasCustomDraw = true;
}

bool CPushButton::DrawNative(bool highlighted, bool enabled)
{
    // A pressed button never counts as hovered, even with the mouse inside.
    bool const hover = !highlighted && mMouseInside;
    return PaintFromNative([&] {
        CRectL const rect = NativeLocalRect();
        if (mHasCustomDraw) {
            if (mCustomDraw) {
                // The callback draws through a port wrapped around the current native graphics
                // context, whereas the standard look uses the pane's own port.
                CWrapperPort port(plat::gfx::GraphicsContext::Current(), nullptr);
                mCustomDraw(this, &port, rect, rect, IsOKButton(), highlighted, highlighted, enabled, hover);
            }
            return;
        }
        DrawButton(GetPort(), rect, rect, highlighted, enabled, hover, false);
    });
}

void CPushButton::DrawButton(CSystemPort* port, CRectL const& rect, CRectL const&, bool highlighted, bool enabled,
                             bool hover, bool focused)
{
    if (!port)
        return;
    bool const capsule = IsButtonInCTAGroup();
    {
        // The inner block ends the skin's life before the title is drawn on the same port.
        CWidgetSkin skin(this, rect, port);
        if (capsule)
            skin.DrawCapsuleButton(rect, IsOKButton(), highlighted, enabled, focused, hover && !highlighted);
        else
            skin.DrawRoundedRectButton(rect, IsOKButton(), highlighted, enabled, focused, hover && !highlighted);
    }
    CDrawTools& tools = *CDrawTools::Get(true);
    CFont font = GetFont();
    // Disabled outranks pressed, and the pressed colour applies to capsules only; a pressed
    // rounded rectangle keeps the normal text colour.
    font.SetForeground(!enabled                  ? tools.Color_3DTextDisabled()
                           : highlighted && capsule ? tools.Color_ButtonTextPressed()
                                                    : tools.Color_ButtonText());
    CString title = Title();
    // Strips the marker from the local copy used for drawing.
    title.RemoveAccelerator();
    port->DrawString(title, rect, font, kAlign_Center, kAlign_Center, 0);
}

void CPushButton::Draw(CViewState const& state)
{
    // Has to come first, or the background would cover the button.
    PaintBehind(state);
    CSystemButton::Draw(state);
}

void CPushButton::ButtonClicked(CKeyboardMod const& modifiers, CSystemTime const& time)
{
    SendCommand(CCommandMessage(this, modifiers, time, ID()));
}

void CPushButton::DestructPane()
{
    if (mRegistered) {
        // Cleared before the window is called, so a repeated or nested teardown cannot remove the
        // button twice.
        mRegistered = false;
        if (CWindow* const owner = GetWindow())
            owner->RemovePushButton(this);
    }
    // The native button is reset with nulls ahead of the base class's teardown, while GetControl
    // can still supply it.
    if (STRAVELLCocoaPushButton* const button = NativeButton())
        button->initButton(nullptr, nullptr);
    CSystemControl::DestructPane();
}

} // namespace Dravon
