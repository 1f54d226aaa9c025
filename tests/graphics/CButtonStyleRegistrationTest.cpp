// The button style registry: names to factories, the five registrations
// made at load, and the registry after the framework shuts down and starts
// again, as it does each time the plug-in object is unloaded.
#include "graphics/CButtonStyleRegistration.h"

#include <memory>
#include <typeinfo>

#include <gtest/gtest.h>

#include "core/CService.h"
#include "core/Framework.h"
#include "graphics/CBevelButtonGraphic.h"
#include "graphics/CDisclosureButtonGraphic.h"
#include "graphics/CEmptyButtonGraphic.h"
#include "graphics/CToolButtonGraphic.h"

namespace Dravon {
namespace {

// Every test starts and ends with the framework shut down, so the registry
// holds what was registered at load and nothing a test added.
class ButtonStyleRegistry : public testing::Test {
protected:
    void SetUp() override { DravonDispose(); }
    void TearDown() override { DravonDispose(); }
};

// A factory that counts its calls.
int gCounted = 0;
CButtonGraphic* CountedTool()
{
    ++gCounted;
    return new CToolButtonGraphic(kButtonStatePress, kButtonOn);
}
CButtonGraphic* NoGraphic() { return nullptr; }

std::unique_ptr<CButtonGraphic> Made(char const* name, CButtonGraphicFactory defaultFactory = &CountedTool)
{
    return std::unique_ptr<CButtonGraphic>(CButtonGraphic::MakeStyle(name, defaultFactory));
}

// The dynamic type of a made graphic (taken from a reference, so that
// typeid sees no call in its operand).
std::type_info const& TypeOf(std::unique_ptr<CButtonGraphic> const& graphic)
{
    CButtonGraphic const& made = *graphic;
    return typeid(made);
}

TEST_F(ButtonStyleRegistry, NamesRegisteredAtLoad)
{
    struct Case {
        char const* name;
        std::type_info const& type;
    } const cases[] = {
        {"CToolButtonGraphic", typeid(CToolButtonGraphic)},
        {"CDisclosureButtonGraphic", typeid(CDisclosureButtonGraphic)},
        {"CBevelButtonGraphic", typeid(CBevelButtonGraphic)},
        {"CEmptyButtonGraphic", typeid(CEmptyButtonGraphic)},
        {"CButtonGraphic", typeid(CButtonGraphic)},
        // Any other name: a plain graphic, not the default factory's.
        {"CRadioButtonGraphic", typeid(CButtonGraphic)},
        {"", typeid(CButtonGraphic)},
        {"cToolButtonGraphic", typeid(CButtonGraphic)},
    };
    gCounted = 0;
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<CButtonGraphic> const graphic = Made(c.name);
        ASSERT_NE(graphic, nullptr);
        EXPECT_EQ(TypeOf(graphic), c.type);
        EXPECT_EQ(graphic->GetState(), kButtonStateNormal) << "fresh";
        EXPECT_EQ(graphic->GetValue(), kButtonOff);
    }
    EXPECT_EQ(gCounted, 0);

    struct Load {
        CButtonStyleRegistration const& registration;
        char const* name;
    } const loads[] = {
        {gToolButtonGraphic, "CToolButtonGraphic"},
        {gDisclosureButtonGraphic, "CDisclosureButtonGraphic"},
        {gBevelButtonGraphic, "CBevelButtonGraphic"},
        {gEmptyButtonGraphic, "CEmptyButtonGraphic"},
        {gButtonGraphic, "CButtonGraphic"},
    };
    for (Load const& load : loads)
        EXPECT_EQ(load.registration.Name(), load.name);
}

TEST_F(ButtonStyleRegistry, FirstRegistrationWins)
{
    CButtonGraphic::RegisterStyle("CButtonGraphic", &CountedTool);
    gCounted = 0;
    EXPECT_EQ(TypeOf(Made("CButtonGraphic")), typeid(CButtonGraphic));
    EXPECT_EQ(gCounted, 0) << "the second factory of a name is never called";

    CButtonGraphic::RegisterStyle("Counted", &CountedTool);
    CButtonGraphic::RegisterStyle("Counted", &CEmptyButtonGraphic::Make);
    std::unique_ptr<CButtonGraphic> const counted = Made("Counted", nullptr);
    EXPECT_EQ(gCounted, 1);
    EXPECT_EQ(TypeOf(counted), typeid(CToolButtonGraphic));
    EXPECT_EQ(counted->GetState(), kButtonStatePress) << "the factory's graphic, as it made it";

    CButtonGraphic::UnregisterStyle("Counted");
    EXPECT_EQ(TypeOf(Made("Counted")), typeid(CButtonGraphic));
    CButtonGraphic::RegisterStyle("Counted", &CEmptyButtonGraphic::Make);
    EXPECT_EQ(TypeOf(Made("Counted")), typeid(CEmptyButtonGraphic)) << "a name unregistered may be registered anew";
    CButtonGraphic::UnregisterStyle("Counted");
    CButtonGraphic::UnregisterStyle("Never registered");
    EXPECT_EQ(TypeOf(Made("CToolButtonGraphic")), typeid(CToolButtonGraphic)) << "the others stay";
}

// A factory that makes no graphic gives a plain one.
TEST_F(ButtonStyleRegistry, AFactoryWithoutAGraphicGivesAPlainOne)
{
    CButtonGraphic::RegisterStyle("Nothing", &NoGraphic);
    CButtonGraphic::RegisterStyle("Null", nullptr);
    for (char const* name : {"Nothing", "Null"}) {
        std::unique_ptr<CButtonGraphic> const graphic = Made(name);
        ASSERT_NE(graphic, nullptr) << name;
        EXPECT_EQ(TypeOf(graphic), typeid(CButtonGraphic)) << name;
    }
}

// The framework's shutdown disposes of the registry with the other services;
// the next use makes it again from the registrations alive, so the names
// registered at load resolve as before, while names registered only by
// RegisterStyle are gone.
TEST_F(ButtonStyleRegistry, SurvivesAFrameworkRestart)
{
    CButtonGraphic::RegisterStyle("Transient", &CountedTool);
    CButtonGraphic::UnregisterStyle("CBevelButtonGraphic");
    EXPECT_EQ(TypeOf(Made("CBevelButtonGraphic")), typeid(CButtonGraphic));

    for (int restart = 0; restart < 3; ++restart) {
        SCOPED_TRACE(restart);
        DravonDispose();
        EXPECT_EQ(CService::gStack, nullptr) << "every service disposed";
        gCounted = 0;
        EXPECT_EQ(TypeOf(Made("CToolButtonGraphic")), typeid(CToolButtonGraphic));
        EXPECT_EQ(TypeOf(Made("CBevelButtonGraphic")), typeid(CBevelButtonGraphic)) << "its registration lives on";
        EXPECT_EQ(TypeOf(Made("Transient")), typeid(CButtonGraphic));
        EXPECT_EQ(gCounted, 0) << "while registrations live, a name resolves without the default factory";
        EXPECT_NE(CService::gStack, nullptr) << "the registry is a service again";
    }
}

// A registration made later lives by the same rules: it registers (unless
// the name is taken), comes back after a restart, and takes its name away
// when it goes. Registering makes no service until the registry is used.
TEST_F(ButtonStyleRegistry, RegistrationObjects)
{
    {
        CButtonStyleRegistration const tool("LaterTool", &CToolButtonGraphic::Make);
        CButtonStyleRegistration const taken("CToolButtonGraphic", &CEmptyButtonGraphic::Make);
        EXPECT_EQ(CService::gStack, nullptr);
        EXPECT_EQ(TypeOf(Made("LaterTool")), typeid(CToolButtonGraphic));
        CButtonStyleRegistration const late("LateEmpty", &CEmptyButtonGraphic::Make);
        EXPECT_EQ(TypeOf(Made("LateEmpty")), typeid(CEmptyButtonGraphic)) << "into the map that exists";
        DravonDispose();
        EXPECT_EQ(TypeOf(Made("LaterTool")), typeid(CToolButtonGraphic)) << "after a restart";
        EXPECT_EQ(TypeOf(Made("CToolButtonGraphic")), typeid(CToolButtonGraphic))
            << "made again in the order of registration: the first still wins";
    }
    EXPECT_EQ(TypeOf(Made("LaterTool")), typeid(CButtonGraphic)) << "gone with its registration";
    EXPECT_EQ(TypeOf(Made("CToolButtonGraphic")), typeid(CButtonGraphic))
        << "a registration takes its name away, whoever registered it first";
    DravonDispose();
    EXPECT_EQ(TypeOf(Made("CToolButtonGraphic")), typeid(CToolButtonGraphic)) << "the load-time one comes back";
    EXPECT_EQ(TypeOf(Made("LaterTool")), typeid(CButtonGraphic));

    // A registration going while the registry is disposed makes none.
    {
        CButtonStyleRegistration const quiet("Quiet", &CToolButtonGraphic::Make);
        DravonDispose();
    }
    EXPECT_EQ(CService::gStack, nullptr);
}

TEST_F(ButtonStyleRegistry, ByStyleNumber)
{
    struct Case {
        int style;
        std::type_info const& type;
    } const cases[] = {
        {kButtonStyle_Default, typeid(CButtonGraphic)},
        {kButtonStyle_Bevel, typeid(CBevelButtonGraphic)},
        {kButtonStyle_Push, typeid(CButtonGraphic)},
        {kButtonStyle_Round, typeid(CButtonGraphic)},
        {kButtonStyle_SmallRound, typeid(CButtonGraphic)},
        {kButtonStyle_Disclosure, typeid(CDisclosureButtonGraphic)},
        {kButtonStyle_Tool, typeid(CToolButtonGraphic)},
        {kButtonStyle_None, typeid(CEmptyButtonGraphic)},
        {12, typeid(CButtonGraphic)},
        {-1, typeid(CButtonGraphic)},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.style);
        std::unique_ptr<CButtonGraphic> const graphic(CButtonGraphic::MakeStyle(EButtonStyle(c.style)));
        EXPECT_EQ(TypeOf(graphic), c.type);
        EXPECT_EQ(graphic->GetState(), kButtonStateNormal);
        EXPECT_EQ(graphic->GetValue(), kButtonOff);
        EXPECT_EQ(CButtonGraphic::StyleCushion(EButtonStyle(c.style)), CRectL());
    }
}

} // namespace
} // namespace Dravon
