#pragma once

#include <memory>

#include "plat/gfx/Geometry.h"
#include "plat/ui/Control.h"

namespace plat::ui {

class View;

// A scroll view: a control that shows part of a document view (a text
// view, say) through its content area and scrolls it vertically.
//
// The content area is the frame less the border (kBorderWidth on each side
// for a line, bezel or groove, none without) and, with a vertical scroller,
// kScrollerWidth on the right. The document view lies in the content area
// at (0, -offset) and belongs to the scroll view's window; a press in the
// content area reaches it (the scroller's column is the scroll view's own).
// The offset stays within [0, document height - content height]. The
// scroll view draws its border, the document's visible part clipped to the
// content area, and the scroller (a track with a knob sized by the part
// shown).
class ScrollView : public Control {
public:
    // The border types, by the platform's numbers.
    enum BorderType : int {
        kNoBorder = 0,
        kLineBorder = 1,
        kBezelBorder = 2,
        kGrooveBorder = 3,
    };
    static constexpr double kBorderWidth = 1.0;
    static constexpr double kScrollerWidth = 15.0;

    explicit ScrollView(Rect frame);
    ~ScrollView() override;

    BorderType borderType() const { return m_border; }
    void setBorderType(BorderType type) { m_border = type; }
    bool hasVerticalScroller() const { return m_vertical; }
    void setHasVerticalScroller(bool has) { m_vertical = has; }
    bool hasHorizontalScroller() const { return m_horizontal; }
    void setHasHorizontalScroller(bool has) { m_horizontal = has; }

    // The document (null: none); the one there was leaves.
    View* documentView() const { return m_document.get(); }
    void setDocumentView(std::shared_ptr<View> document);

    // The content area in the scroll view's coordinates, and its size.
    Rect contentFrame() const;
    gfx::Size contentSize() const;
    // The part of the document shown (the document's coordinates).
    Rect documentVisibleRect() const;
    double verticalOffset() const { return m_offset; }
    // Scrolls to show the document's top at `offset` (kept within range).
    void scrollToOffset(double offset);
    // Scrolls as little as shows the rectangle (the document's
    // coordinates): its top when it is taller than the content area.
    void scrollRectToVisible(Rect rect);

    Responder* hitTest(Point local) override;
    void drawRect(Rect dirty) override;
    void viewDidMoveToWindow() override;

private:
    double borderWidth() const { return m_border == kNoBorder ? 0.0 : kBorderWidth; }
    void attach(View& document, Window* window);

    std::shared_ptr<View> m_document;
    BorderType m_border { kNoBorder };
    bool m_vertical { false };
    bool m_horizontal { false };
    double m_offset { 0 };
};

} // namespace plat::ui
