#pragma once

#include "controls/CEditSlider.h"

namespace Dravon {

class CStaticText;

// The label's id: "dravon/editSlider/text".
extern CObjID const kID_EditSliderText;

// An edit slider with a units label right of its number field, "%" unless
// the layout's "label" names another. The field moves left by the label's
// width to make room for it (and the slider too when it stands beside the
// field).
class PEditSlider : public CEditSlider {
public:
    using Inherited = CEditSlider;

    PEditSlider(CView& parent, CExpressView& layout);
    ~PEditSlider() override;

    // The builder that layout texts reach as "PEditSlider".
    static CPaneBuilder<PEditSlider>* GetBuilder();

    // The units label; owned by the view tree.
    CStaticText* GetUnitsLabel() const { return mLabel; }

private:
    CStaticText* mLabel = nullptr;
};

// "PEditSlider" fills an undefined width or height from the field's and the
// slider's default sizes, the edit indent and gap, and, with the field
// beside the slider, the label's width.
template <>
class CPaneBuilder<PEditSlider> : public CPaneBuilder<CPane> {
public:
    using CPaneBuilder<CPane>::CPaneBuilder;

    CView* Build(CView& parent, CExpressView& view) override;
    void Measure(CContext& context, CExpressView& view) override;
};

} // namespace Dravon
