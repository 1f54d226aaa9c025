#include "plat/ui/Cursor.h"

#include "plat/gfx/ColorSpace.h"
#include "plat/gfx/DataProvider.h"
#include "plat/gfx/PixelFormat.h"
#include "plat/testing/Cursors.h"

namespace plat::ui {
namespace {

struct CursorState {
    Cursor const* current = nullptr;
    int hideLevel = 0;
    std::size_t sets = 0;
    std::size_t live = 0;
};

CursorState& State()
{
    static CursorState state;
    return state;
}

// The arrow's one pixel, opaque black.
Cursor* MakeArrow()
{
    static unsigned char const pixel[4] = {0xFF, 0, 0, 0};
    gfx::Ref<gfx::ColorSpace> const space = gfx::ColorSpace::CreateDeviceRGB();
    gfx::Ref<gfx::DataProvider> const provider =
        gfx::DataProvider::CreateWithData(nullptr, pixel, sizeof pixel, nullptr);
    std::vector<gfx::Ref<gfx::Image>> images;
    images.push_back(gfx::Image::Create(1, 1, 8, 32, 4, space.Get(), gfx::kImageAlphaPremultipliedFirst,
                                        provider.Get(), nullptr, false, 0));
    return Cursor::create(std::move(images), { 16, 16 }, { 4, 4 });
}

} // namespace

Cursor::Cursor(std::vector<gfx::Ref<gfx::Image>> representations, gfx::Size size, Point hotSpot)
    : m_representations(std::move(representations)), m_size(size), m_hotSpot(hotSpot)
{
    ++State().live;
}

Cursor::~Cursor()
{
    CursorState& state = State();
    --state.live;
    if (state.current == this)
        state.current = nullptr;
}

Cursor* Cursor::create(std::vector<gfx::Ref<gfx::Image>> representations, gfx::Size size, Point hotSpot)
{
    if (representations.empty() || !representations.front())
        return nullptr;
    return new Cursor(std::move(representations), size, hotSpot);
}

Cursor* Cursor::arrowCursor()
{
    // Made once and never deleted: the platform's own cursor.
    static Cursor* const arrow = [] {
        Cursor* const made = MakeArrow();
        --State().live;
        return made;
    }();
    return arrow;
}

void Cursor::set()
{
    State().current = this;
    ++State().sets;
}

void Cursor::hide() { ++State().hideLevel; }

void Cursor::unhide()
{
    if (State().hideLevel > 0)
        --State().hideLevel;
}

} // namespace plat::ui

namespace plat::testing {

ui::Cursor const* CurrentCursor() { return ui::State().current; }
int CursorHideLevel() { return ui::State().hideLevel; }
std::size_t CursorSetCount() { return ui::State().sets; }
std::size_t LiveCursors() { return ui::State().live; }

void ResetCursors()
{
    ui::State().current = nullptr;
    ui::State().hideLevel = 0;
    ui::State().sets = 0;
}

} // namespace plat::testing
