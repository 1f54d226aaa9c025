#pragma once

namespace Dravon {

class CPane;

// A control whose layout left its width open (CPane::IsWidthFromContent)
// takes the width its content needs once that content is known (items
// added in code after the layout was built): its left edge stays, its width
// becomes `wanted`, never less than `least` (what its builder measured). It
// reaches no further than its parent's view, and keeps the builder's width
// when a visible sibling stands beside it to its right, so that nothing the
// layout placed is covered or pressed against it; the plain panes that hold
// it (the layout's rows and columns given no width) widen with it where
// their own parents leave room, on the same terms. Nothing happens outside a
// parent or for a control given its width.
void FitWidthToContent(CPane& control, int wanted, int least);

} // namespace Dravon
