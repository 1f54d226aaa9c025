// The button graphic a layout statement names: a registered class by
// "button_style_class", else the graphic of its "button_style"; and that
// graphic's cushion.
#include <memory>
#include <string>
#include <typeinfo>

#include <gtest/gtest.h>

#include "TestBuilders.h"
#include "WithProbe.h"
#include "core/Framework.h"
#include "graphics/CBevelButtonGraphic.h"
#include "graphics/CButtonStyleRegistration.h"
#include "graphics/CDisclosureButtonGraphic.h"
#include "graphics/CEmptyButtonGraphic.h"
#include "graphics/CToolButtonGraphic.h"
#include "layout/CExpressView.h"

namespace Dravon {
namespace {

using test::WithProbe;

int gDefaultCalls = 0;
CButtonGraphic* CountedDefault()
{
    ++gDefaultCalls;
    return new CEmptyButtonGraphic();
}

// A graphic with a cushion, registered for these tests.
class Cushioned final : public CButtonGraphic {
public:
    static CButtonGraphic* Make() { return new Cushioned(); }
    void GetCushion(CRectL& cushion) const override { cushion = CRectL(1, 2, 3, 4); }
};
CButtonStyleRegistration const gCushioned("TestCushionedGraphic", &Cushioned::Make);

TEST(LyxaButtonStyles, GraphicNamedByTheLayout)
{
    struct Case {
        char const* parameters;
        std::type_info const& type;
        CRectL cushion;
    } const cases[] = {
        {"button_style_class: 'CToolButtonGraphic'", typeid(CToolButtonGraphic), {}},
        {"button_style_class: 'TestCushionedGraphic'", typeid(Cushioned), {1, 2, 3, 4}},
        // The class wins over the style.
        {"button_style_class: 'CDisclosureButtonGraphic', button_style: kButtonStyle_Bevel",
         typeid(CDisclosureButtonGraphic), {}},
        // A class that is not registered: a plain graphic, whatever the style.
        {"button_style_class: 'CNoSuchGraphic', button_style: kButtonStyle_Tool", typeid(CButtonGraphic), {}},
        {"button_style: kButtonStyle_Bevel", typeid(CBevelButtonGraphic), {}},
        {"button_style: kButtonStyle_Disclosure", typeid(CDisclosureButtonGraphic), {}},
        {"button_style: kButtonStyle_None", typeid(CEmptyButtonGraphic), {}},
        {"button_style: kButtonStyle_Push", typeid(CButtonGraphic), {}},
        {"", typeid(CButtonGraphic), {}},
        // A number is no class name: the style decides.
        {"button_style_class: 10, button_style: kButtonStyle_Tool", typeid(CToolButtonGraphic), {}},
    };
    gDefaultCalls = 0;
    for (Case const& c : cases) {
        SCOPED_TRACE(c.parameters);
        WithProbe(c.parameters, [&](CExpressView& view) {
            std::unique_ptr<CButtonGraphic> const graphic(CButtonGraphic::MakeStyle(view, &CountedDefault));
            ASSERT_NE(graphic, nullptr);
            CButtonGraphic const& made = *graphic;
            EXPECT_EQ(typeid(made), c.type);
            EXPECT_EQ(CButtonGraphic::StyleCushion(view, &CountedDefault), c.cushion);
        });
    }
    EXPECT_EQ(gDefaultCalls, 0) << "registrations are alive: the default factory is never needed";
}

// The framework's shutdown between two evaluations changes nothing.
TEST(LyxaButtonStyles, SameGraphicAfterAFrameworkRestart)
{
    for (int run = 0; run < 2; ++run) {
        DravonDispose();
        WithProbe("button_style_class: 'TestCushionedGraphic'", [](CExpressView& view) {
            EXPECT_EQ(CButtonGraphic::StyleCushion(view, nullptr), CRectL(1, 2, 3, 4));
        });
    }
    DravonDispose();
}

} // namespace
} // namespace Dravon
