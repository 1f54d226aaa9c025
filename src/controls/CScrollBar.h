#pragma once

namespace Dravon {

// The scroll bar that wraps the platform's scroller. So far the least of
// it: the sizes other controls lay themselves out by, a bar's thickness and
// length and how far two bars overlap at a corner. The bar itself, its value
// model and its platform view come with the scroll bars.
class CScrollBar {
public:
    // Across the bar: the theme's scroll bar width.
    static int DefaultThickness();
    // Along the bar.
    static int DefaultLength() { return 64; }
    // The theme's overlap of two bars meeting at a corner.
    static int DefaultOverlap();
};

} // namespace Dravon
