#include "controls/CIconButton.h"

#include "core/CProcess.h"
#include "graphics/CRegion.h"
#include "graphics/CSaveGraphicsPort.h"
#include "graphics/CSystemPort.h"
#include "graphics/FontScale.h"
#include "views/CViewState.h"

namespace Dravon {
namespace {

// Below this brightness the interface counts as dark.
constexpr double kDarkBrightness = 0.47;

int Scaled(int size, double scale) { return static_cast<int>(size * scale + 0.5); }

} // namespace

CIconButton::CIconButton(CView& parent, CRectL const& frame, CFlags<unsigned int> options,
                         CFlags<unsigned int> binding, CObjID id, CIconSet const& icon, CPointL const& offset,
                         EButtonStyle style, EButtonKind kind, EButtonValue value)
    : CButton(parent, frame, options, binding, id, style, kind, value)
    , mIcon(icon)
    , mIconOffset(offset)
{
    if (!parent.ReservedQuery() || parent.NoScaleUIForFont())
        SetNoScaleUIForFont(true);
}

void CIconButton::SetIcon(CIconSet const& icon, bool)
{
    mIcon = icon;
    InvalidateContent();
}

void CIconButton::SetIconDBG(CIconSet const& icon, bool)
{
    mIconDBG = icon;
    InvalidateContent();
}

void CIconButton::SetIconOffset(CPointL const& offset, bool)
{
    mIconOffset = offset;
    InvalidateContent();
}

CIconSet const& CIconButton::GetBestIconSet() const
{
    CProcess const* const process = CProcess::Get();
    if (mIconDBG.Width() != 0 && process != nullptr && process->GetBrightness() < kDarkBrightness)
        return mIconDBG;
    return mIcon;
}

double CIconButton::GetScale() const
{
    return GetUIScaleForFont(NoScaleUIForFont());
}

CPointL CIconButton::GetMinSize() const
{
    double const scale = GetScale();
    return CPointL(Scaled(mIcon.Width(), scale), Scaled(mIcon.Height(), scale));
}

void CIconButton::Draw(CViewState const& state)
{
    PaintBehind(state);
    CSystemPort* const port = state.GetPort();
    if (port == nullptr)
        return;
    CRectL bounds;
    GetBounds(bounds);
    EButtonValue value;
    CFlags<unsigned int> flags;
    GetState(value, flags);
    CIcon const icon = GetBestIconSet().State(IsAble(), IsActive(), (flags.Get() & kPressed) != 0,
                                              value == kButtonOn || (flags.Get() & kRollover) != 0);
    double const scale = GetScale();
    int const width = Scaled(icon.Width(), scale);
    int const height = Scaled(icon.Height(), scale);
    int const centreX = static_cast<int>(bounds.left + (bounds.right - bounds.left) * 0.5) + mIconOffset.x;
    int const centreY = static_cast<int>(bounds.top + (bounds.bottom - bounds.top) * 0.5) + mIconOffset.y;
    int const left = centreX - static_cast<int>(width * 0.5);
    int const top = centreY - static_cast<int>(height * 0.5);

    CSaveGraphicsPort const save(port);
    CRegion visible;
    GetVisibleView(visible);
    port->SetClipRegion(visible);
    port->Plot(icon, CRectL(left, top, left + width, top + height));
}

} // namespace Dravon
