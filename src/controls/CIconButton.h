#pragma once

#include "controls/CButton.h"
#include "graphics/CIconSet.h"

namespace Dravon {

// A button that shows an icon centred in its face, the icon's picture
// following the button's state; a second set may serve dark interfaces. The
// icon scales with the interface's font scale unless the view opts out.
//
// So far the least of it, made in code: the face's graphic, its sizing
// cushions and the layout builder come with the skinned buttons.
class CIconButton : public CButton {
public:
    // Unless the parent keeps the font scale for its reserved children (it
    // answers ReservedQuery and scales itself), the button does not scale.
    CIconButton(CView& parent, CRectL const& frame, CFlags<unsigned int> options, CFlags<unsigned int> binding,
                CObjID id, CIconSet const& icon, CPointL const& offset, EButtonStyle style, EButtonKind kind,
                EButtonValue value);

    // Each invalidates the content; the redraw flag is not used.
    virtual void SetIcon(CIconSet const& icon, bool redraw);
    virtual void SetIconDBG(CIconSet const& icon, bool redraw);
    virtual void SetIconOffset(CPointL const& offset, bool redraw);
    // The dark interface's set while the process is dark (brightness below
    // 0.47) and there is one, else the icon.
    virtual CIconSet const& GetBestIconSet() const;

    CIconSet const& GetIcon() const { return mIcon; }
    CPointL const& GetIconOffset() const { return mIconOffset; }
    // 1 when the view does not scale, else the font scale, at least 1.
    double GetScale() const;

    // The icon's size at the scale.
    CPointL GetMinSize() const override;
    CPointL GetDefaultSize() const override { return GetMinSize(); }
    bool ReservedQuery() const override { return true; }
    // What lies behind, then the state's picture centred in the bounds,
    // moved by the offset: pressed while drawn pushed in, rollover while the
    // button is on or the mouse is over it.
    void Draw(CViewState const& state) override;

private:
    CIconSet mIcon;
    CIconSet mIconDBG;
    CPointL mIconOffset;
};

} // namespace Dravon
