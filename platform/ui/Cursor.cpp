/*
 * Keeps the current cursor, the hide level and the call counts in one shared record that the
 * testing functions read back; set only records the choice there. Cursor objects come from create
 * or from the standard getters, each of which builds its cursor on first use and returns the same
 * one afterwards. The constructor and destructor keep the live count.
 */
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

// A local static is built at the first call, so cursors made during static initialisation find it
// ready.
CursorState& State()
{
    static CursorState state;
    return state;
}

// A platform cursor of one opaque pixel (A, R, G, B), made once and never
// deleted, not counted as alive.
Cursor* MakeStandard(unsigned char const (&pixel)[4])
{
    gfx::Ref<gfx::ColorSpace> const space = gfx::ColorSpace::CreateDeviceRGB();
    gfx::Ref<gfx::DataProvider> const provider =
        gfx::DataProvider::CreateWithData(nullptr, pixel, sizeof pixel, nullptr);
    std::vector<gfx::Ref<gfx::Image>> images;
    images.push_back(gfx::Image::Create(1, 1, 8, 32, 4, space.Get(), gfx::kImageAlphaPremultipliedFirst,
                                        provider.Get(), nullptr, false, 0));
    Cursor* const made = Cursor::create(std::move(images), { 16, 16 }, { 4, 4 });
    // Takes back the constructor's count, so LiveCursors leaves the standard cursors out.
    --State().live;
    return made;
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
    // Without this, CurrentCursor would hand out a pointer to a deleted cursor.
    if (state.current == this)
        state.current = nullptr;
}

Cursor* Cursor::create(std::vector<gfx::Ref<gfx::Image>> representations, gfx::Size size, Point hotSpot)
{
    // Only the first image is checked; an empty list or a null first image gives no cursor, and
    // otherwise the caller receives a new heap object.
    if (representations.empty() || !representations.front())
        return nullptr;
    return new Cursor(std::move(representations), size, hotSpot);
}

Cursor* Cursor::arrowCursor()
{
    static unsigned char const black[4] = {0xFF, 0, 0, 0};
    static Cursor* const cursor = MakeStandard(black);
    return cursor;
}

Cursor* Cursor::operationNotAllowedCursor()
{
    static unsigned char const red[4] = {0xFF, 0xFF, 0, 0};
    static Cursor* const cursor = MakeStandard(red);
    return cursor;
}

Cursor* Cursor::dragCopyCursor()
{
    static unsigned char const green[4] = {0xFF, 0, 0xFF, 0};
    static Cursor* const cursor = MakeStandard(green);
    return cursor;
}

Cursor* Cursor::dragLinkCursor()
{
    static unsigned char const blue[4] = {0xFF, 0, 0, 0xFF};
    static Cursor* const cursor = MakeStandard(blue);
    return cursor;
}

Cursor* Cursor::disappearingItemCursor()
{
    static unsigned char const grey[4] = {0xFF, 0x80, 0x80, 0x80};
    static Cursor* const cursor = MakeStandard(grey);
    return cursor;
}

void Cursor::set()
{
    State().current = this;
    ++State().sets;
}

void Cursor::hide() { ++State().hideLevel; }

void Cursor::unhide()
{
    // An unhide without a matching hide is ignored, so the level does not go below zero.
    if (State().hideLevel > 0)
        --State().hideLevel;
}

} // namespace plat::ui

namespace plat::testing {

ui::Cursor const* CurrentCursor() { return ui::State().current; }
int CursorHideLevel() { return ui::State().hideLevel; }
std::size_t CursorSetCount() { return ui::State().sets; }
std::size_t LiveCursors() { return ui::State().live; }

// The live count is left alone, because cursors still alive will each lower it when deleted.
void ResetCursors()
{
    ui::State().current = nullptr;
    ui::State().hideLevel = 0;
    ui::State().sets = 0;
}

} // namespace plat::testing
