#include "controls/EditAdapterSupport.h"

#include "controls/CEditString.h"
#include "controls/NativeAction.h"
#include "controls/NativeSeenPart.h"
#include "core/CProcess.h"
#include "core/ReportLadder.h"
#include "plat/gfx/Context.h"
#include "plat/ui/Control.h"
#include "plat/ui/TextView.h"
#include "plat/ui/Window.h"

namespace Dravon {

std::array<double, 4> DeviceColor(CColor color)
{
    unsigned int const value = color.Get();
    auto const component = [value](int shift) { return double((value >> shift) & 0xFF) / 255.0; };
    return {component(16), component(8), component(0), double(255 - ((value >> 24) & 0xFF)) / 255.0};
}

FieldColors ColorsOf(CEditString const& edit)
{
    CColor text;
    CColor background;
    CColor selection;
    edit.GetTextColors(text, background, selection);
    return {DeviceColor(text), DeviceColor(background), DeviceColor(selection)};
}

void ApplySelectionColors(plat::ui::TextView& view, FieldColors const& colors)
{
    view.setSelectedTextAttributes({colors.selection, colors.text});
    view.setInsertionPointColor(colors.text);
}

bool FieldTakesFocus(CEditString* edit, bool needsActive)
{
    bool takes = false;
    RunNativeAction([&] { takes = edit && (!needsActive || edit->IsActive()) && edit->BecomeBullseye(true); });
    return takes;
}

bool BecomeFieldsResponder(CEditString* edit, bool& becoming, bool needsActive, std::function<bool()> const& base,
                           std::function<void()> const& colour)
{
    if (becoming)
        return base();
    // Taking the focus reports the field's entry begun, whose handler may
    // close the window, and the field with it (and its native view, which
    // holds `becoming`): nothing of either is touched then.
    CLifeline::CWatch const field = edit ? edit->Watch() : CLifeline::CWatch();
    becoming = true;
    bool const takes = FieldTakesFocus(edit, needsActive);
    if (edit && !field.Alive())
        return false;
    bool const became = takes && base();
    becoming = false;
    if (became && colour) {
        colour();
        if (!edit->IsUsingLegacyUIUpdatePath())
            edit->InvalidateView();
    }
    return became;
}

bool FieldTextChanged(CEditString* edit)
{
    if (!edit)
        return true;
    CLifeline::CWatch const field = edit->Watch();
    edit->SyncAutoGrow();
    edit->Changed();
    return field.Alive();
}

bool FieldLetsEditingEnd(CEditString* edit)
{
    if (!edit)
        return true;
    // Not a native action: the platform asks this whenever the field gives
    // up its editor, also while a popup takes the focus as it opens, so the
    // open popups stay. A field leaving use cannot keep the focus: its
    // editing ends even when its entry is refused.
    bool ends = true;
    RunReported([&] {
        ends = edit->Entered() || edit->IsLeavingUse();
        if (!ends)
            edit->BecomeBullseye(true);
    });
    return ends;
}

bool FieldTakesEvent(CEditString* edit, plat::ui::Event const& event)
{
    if (!edit)
        return false;
    THandlerInfo info;
    info.event = plat::ui::makeEvent(event);
    return edit->HandleEditStringEvent(info) != CProcess::kEventNotHandled;
}

void DrawFieldView(CEditString* edit, plat::ui::Rect const& frame, plat::ui::Rect const& dirty,
                   std::function<void()> const& draw)
{
    if (!edit) {
        draw();
        return;
    }
    DrawSeenPart(*edit, frame.origin, [&](plat::gfx::Context& context) {
        context.SaveGState();
        auto const& [r, g, b, a] = ColorsOf(*edit).background;
        context.SetRGBFillColor(r, g, b, a);
        context.FillRect(dirty);
        context.RestoreGState();
        draw();
    });
}

void AskContentToDisplay(plat::ui::Control& view)
{
    plat::ui::Window* const window = view.window();
    if (window && window->contentView() && !view.isHiddenOrHasHiddenAncestor())
        window->contentView()->setNeedsDisplayInRect(view.frameInContent());
}

void SendEnteredFromNative(CEditString* edit)
{
    RunNativeAction([edit] {
        if (edit)
            edit->SendEnteredCommand();
    });
}

} // namespace Dravon
