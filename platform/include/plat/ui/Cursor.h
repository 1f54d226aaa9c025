#pragma once

#include <vector>

#include "plat/gfx/Geometry.h"
#include "plat/gfx/Image.h"
#include "plat/ui/Point.h"

namespace plat::ui {

// A mouse cursor: an image of a size in points, held in one or more
// representations (images in pixels; the platform shows the one that suits
// the screen), and a hot spot in points from the image's top left.
//
// The caller owns a cursor it creates and deletes it; the platform's own
// cursors (arrowCursor) belong to the platform and are never deleted. One
// cursor is current: set makes a cursor current, and hide and unhide nest
// (the cursor shows while the count is 0). A current cursor that is deleted
// leaves no cursor current.
class Cursor {
public:
    // Null without a representation.
    static Cursor* create(std::vector<gfx::Ref<gfx::Image>> representations, gfx::Size size, Point hotSpot);
    // The platform's own cursors, each made at first use and kept for the
    // process: the arrow, and those a drag shows over a place that refuses
    // it, that copies, that links, and where the item would disappear.
    static Cursor* arrowCursor();
    static Cursor* operationNotAllowedCursor();
    static Cursor* dragCopyCursor();
    static Cursor* dragLinkCursor();
    static Cursor* disappearingItemCursor();

    ~Cursor();
    Cursor(Cursor const&) = delete;
    Cursor& operator=(Cursor const&) = delete;

    gfx::Size size() const { return m_size; }
    Point hotSpot() const { return m_hotSpot; }
    std::vector<gfx::Ref<gfx::Image>> const& representations() const { return m_representations; }

    void set();
    static void hide();
    static void unhide();

private:
    Cursor(std::vector<gfx::Ref<gfx::Image>> representations, gfx::Size size, Point hotSpot);

    std::vector<gfx::Ref<gfx::Image>> m_representations;
    gfx::Size m_size;
    Point m_hotSpot;
};

} // namespace plat::ui
