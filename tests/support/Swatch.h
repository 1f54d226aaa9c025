#pragma once

#include <cstdint>
#include <iterator>

#include "core/CString.h"
#include "views/CPane.h"

namespace Dravon {
class CExpressView;
}

namespace Dravon::test {

// The colours a swatch takes by its "swatch" number.
inline constexpr std::uint32_t kSwatches[] = {0xFFFFFF, 0x3366CC, 0xCC4433, 0x33AA55, 0xE0C040, 0x8844AA};

// A test pane from a layout, registered as "TestSwatch": a rectangle in its
// swatch colour with a darker outline, and its "text" centred in it.
class TestSwatch : public CPane {
public:
    using Inherited = CPane;

    TestSwatch(CView& parent, CExpressView& view);

    void Draw(CViewState const& state) override;

    // Makes sure the builder is registered: a test that uses swatches calls
    // it once.
    static void Register();

private:
    std::uint32_t mRGB;
    CString mText;
};

// A swatch that wears a dark ring (0x202020, 2 wide, 2 inside its edge)
// while it has the focus.
class FocusRingSwatch : public TestSwatch {
public:
    using TestSwatch::TestSwatch;

    void Draw(CViewState const& state) override;
    void Bullseye_Activate() override { InvalidateAll(); }
    void Bullseye_Deactivate() override { InvalidateAll(); }
};

} // namespace Dravon::test
