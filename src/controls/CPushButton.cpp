#include "controls/CPushButton.h"

#include <cstdint>
#include <memory>

#include "controls/STRAVELLCocoaPushButton.h"
#include "core/CKeyboardMod.h"
#include "core/CMessage.h"
#include "core/CSystemTime.h"
#include "graphics/CDrawTools.h"
#include "layout/CExpressView.h"
#include "layout/LyxaReaders.h"
#include "plat/theme/Drawing.h"
#include "plat/ui/Window.h"
#include "windows/CWindow.h"

namespace Dravon {

namespace {

// The platform theme's push button.
constexpr unsigned short kThemePushButton = 0;
constexpr char16_t kEscape[] = u"\x1b";

CPaneBuilder<CPushButton> gBuilder("CPushButton");

// The button's font in the theme's normal text colour.
CFont InTextColour(CFont font)
{
    if (CDrawTools* const tools = CDrawTools::Get(true))
        font.SetForeground(tools->Color_3DTextNormal());
    return font;
}

} // namespace

CPaneBuilder<CPushButton>* CPushButton::GetBuilder() { return &gBuilder; }

CRectL CPushButton::DefaultOutset() { return ThemeButtonOutset(kThemePushButton, plat::theme::ButtonDrawInfo()); }

CPushButton::CPushButton(CView& parent, CExpressView& layout)
    : CSystemButton(parent, layout, DefaultOutset(), InTextColour(LyxaPushButtonFont(layout)),
                    LyxaButtonKind(layout, kPushButton)),
      mOKButton(LyxaDefaultButton(layout, false)), mCancelButton(LyxaCancelButton(layout, false))
{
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

CPushButton::~CPushButton() { CPushButton::DestructPane(); }

STRAVELLCocoaPushButton* CPushButton::NativeButton() const
{
    return static_cast<STRAVELLCocoaPushButton*>(GetControl());
}

void CPushButton::Construct(CString const& title)
{
    plat::ui::Window* const window = GetOSWindowOfPane();
    if (!window)
        return;
    CRectL frame;
    GetView(frame);
    LocalToPort(frame);
    CRectL const outset = GetOutset();
    // The platform button starts where the classic record would put it.
    auto const cut = [](std::int64_t value) { return double(static_cast<std::int16_t>(value)); };
    double const left = cut(std::int64_t(frame.left) + outset.left);
    double const top = cut(std::int64_t(frame.top) + outset.top);
    double const right = cut(std::int64_t(frame.right) - outset.right);
    double const bottom = cut(std::int64_t(frame.bottom) - outset.bottom);
    auto const button = std::make_shared<STRAVELLCocoaPushButton>(plat::ui::Rect {{left, top}, right - left, bottom - top});
    button->initButton(GetWindow(), this);
    button->setAction([](plat::ui::Control& control) { static_cast<STRAVELLCocoaPushButton&>(control).performAction(); });
    SetControl(button);
    InitializeControl();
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
    mDefaultState = on;
    plat::ui::Window* const window = button->window();
    if (!window)
        return;
    if (on)
        window->setDefaultButtonCell(button);
    else if (window->defaultButtonCell() == button)
        window->setDefaultButtonCell(nullptr);
}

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

void CPushButton::Draw(CViewState const& state)
{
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
        mRegistered = false;
        if (CWindow* const owner = GetWindow())
            owner->RemovePushButton(this);
    }
    if (STRAVELLCocoaPushButton* const button = NativeButton())
        button->initButton(nullptr, nullptr);
    CSystemControl::DestructPane();
}

} // namespace Dravon
