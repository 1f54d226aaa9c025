/*
 * Turns layout statements into placed views by way of a tree of proxies. Make reads one
 * statement's variables into a proxy's fields; MakeView then sizes the tree from the leaves up,
 * places it from the root down and creates the views, parents first. The order matters: placing
 * uses the sums, outsets and label widths that sizing leaves in the fields, and it may still
 * change a child's size before that child places its own children. Creation finally writes the
 * settled fields back into each proxy's scope for the generator.
 */
#include "layout/DravonCViewProxy.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stdexcept>

#include "layout/CGenerator.h"
#include "layout/LyxaKeywords.h"
#include "layout/ScopeValues.h"

namespace {

// A 32-bit layout value in arithmetic that wraps instead of overflowing:
// every value comes from a layout text and may be anything.
struct W {
    // Unsigned, because unsigned arithmetic wraps by definition while signed overflow is
    // undefined. The implicit constructor lets an int join in once one operand is a W; two plain
    // ints would still be added as signed.
    std::uint32_t bits;
    W(int v) : bits(static_cast<std::uint32_t>(v)) {}
    int get() const { return static_cast<int>(bits); }
};

W operator+(W a, W b) { return W(static_cast<int>(a.bits + b.bits)); }
W operator-(W a, W b) { return W(static_cast<int>(a.bits - b.bits)); }
W operator*(W a, W b) { return W(static_cast<int>(a.bits * b.bits)); }

int Count(std::size_t n) { return static_cast<int>(static_cast<std::uint32_t>(n)); }

// A value capped by a view's max_height, which caps only when at least 1.
int Capped(W value, int maxHeight) { return maxHeight >= 1 ? std::min(maxHeight, value.get()) : value.get(); }

// The proportional step of extra over the remaining room, rounded half away
// from zero. Without room left it places the child at the start.
W Proportional(int extra, W travelled, W room)
{
    if (room.get() == 0)
        return 0;
    // |extra * travelled| < 2^62 and |room| >= 1, so the rounded quotient
    // converts to 64 bits without overflow; its low 32 bits are the step.
    double const step = std::round(double(extra) * double(travelled.get()) / double(room.get()));
    return W(static_cast<int>(static_cast<std::uint32_t>(static_cast<std::int64_t>(step))));
}

// Alignment codes. Code 0 is the direction's default: center down a column,
// left across a column or a row, center down a row.
constexpr int kFill = 1;
constexpr int kCenter = 2;
constexpr int kProportional = 3;
constexpr int kStart = 4;
constexpr int kEnd = 5;

constexpr int kPlaceColumn = 0;
constexpr int kPlaceRow = 1;
constexpr int kPlaceOffscreen = 2;

// The variable that gives the default spacing when a layout text defines it.
constexpr char const* kDefaultSpacingName = "gSpace";

void Require(bool condition, char const* message)
{
    if (!condition)
        throw std::logic_error(message);
}

// The direction a column or a row stacks its children in: a column places
// tops and heights by the vertical code, a row lefts and widths by the
// horizontal one.
struct Axis {
    // Pointers to members, so that one set of placing routines serves both directions.
    int DravonCViewProxy::*position;
    int DravonCViewProxy::*size;
    int DravonCViewProxy::*align;
    int zeroMeans; // the code that 0 stands for along the axis
    bool capFill;  // whether a filling child is capped by its max_height
};

constexpr Axis kDown{&DravonCViewProxy::top, &DravonCViewProxy::height, &DravonCViewProxy::vertical, kCenter, true};
constexpr Axis kAcross{&DravonCViewProxy::left, &DravonCViewProxy::width, &DravonCViewProxy::horizontal, kStart,
                       false};

int Code(DravonCViewProxy const& child, Axis const& axis)
{
    int const code = child.*axis.align;
    return code == 0 ? axis.zeroMeans : code;
}

// The share of the room left over along the axis that each flexible child
// (fill, center, proportional) gets; the remainder is left over.
int Extra(DravonCViewProxy const& k, Axis const& axis, int extent, int marginStart, int marginEnd, int childrenSum)
{
    int flexible = 0;
    // Adds 1 for each child in the range; the test relies on fill, center and proportional being
    // the adjacent codes 1 to 3.
    for (AViewProxy const& c : k.children)
        flexible += Code(*c, axis) >= kFill && Code(*c, axis) <= kProportional;
    if (flexible == 0)
        return 0;
    // Extent 300, margins 10 and 10, three children of 150 in all and spacing 5 leave 300 - 20 -
    // 10 - 150 = 120, so two flexible children get 60 each.
    W const room = W(extent) - marginStart - marginEnd - W(Count(k.children.size() - 1)) * k.spacing - childrenSum;
    // Without room left the share is 0: children keep their sizes and may run past the far margin.
    return room.get() > 0 ? room.get() / flexible : 0;
}

// The end group: the children at the end that sit against the far margin
// (code 5), walked back from the last; codes above 5 take their room without
// being placed. Returns where the group begins.
std::size_t PlaceEndGroup(DravonCViewProxy& k, Axis const& axis, int extent, int marginEnd)
{
    std::size_t end = k.children.size();
    // The room already taken at the far end. With extent 200, margin 10 and spacing 5, a last
    // child of 40 lands at 150, after becomes 55, and a child of 30 before it lands at 115.
    W after = marginEnd;
    for (; end > 0; --end) {
        DravonCViewProxy& c = *k.children[end - 1];
        int const code = c.*axis.align;
        // The untranslated code is enough, since a 0 means center or start and both end the group.
        // A negative code does not stop the walk; like one above 5, it takes room without being
        // placed.
        if (code >= 0 && code <= kStart)
            break;
        if (code == kEnd)
            c.*axis.position = (W(extent) - after - c.*axis.size).get();
        after = after + c.*axis.size + k.spacing;
    }
    return end;
}

// The children before the end group, one after the other from start; rest is
// the room the proportional ones move through.
void PlaceInOrder(DravonCViewProxy& k, Axis const& axis, std::size_t end, W start, int extra, W rest)
{
    W at = start;
    for (std::size_t i = 0; i < end; ++i) {
        DravonCViewProxy& c = *k.children[i];
        int& position = c.*axis.position;
        int& size = c.*axis.size;
        switch (Code(c, axis)) {
        case kFill:
            // The cursor moves on by the capped size, so what a capped child cannot use of its
            // share closes up and is not given to the others.
            size = axis.capFill ? Capped(W(size) + extra, c.max_height) : (W(size) + extra).get();
            position = at.get();
            at = at + size + k.spacing;
            break;
        case kCenter:
            // Half of the share goes before the child and the rest after it; an odd share of 21
            // splits into 10 and 11.
            position = (at + extra / 2).get();
            at = at + extra + size + k.spacing;
            break;
        case kProportional:
            // The step grows with the distance from the start. With extent 300, start 0, extra 60
            // and no margins or outsets, rest is 240, and a child of 40 has room 200: at cursor 0
            // it steps by 0, at cursor 200 by the full 60, ending exactly at 300.
            position = (at + Proportional(extra, at - start, rest - size)).get();
            at = at + extra + size + k.spacing;
            break;
        case kStart:
        case kEnd: // outside the end group
            position = at.get();
            at = at + size + k.spacing;
            break;
        default:
            // An unknown code keeps the position it had, yet its room is still passed over.
            at = at + size + k.spacing;
            break;
        }
    }
}

} // namespace

DravonCViewProxy::DravonCViewProxy() = default;

DravonCViewProxy::~DravonCViewProxy()
{
    // Spelled out to fix the order, this node's scope before its children; members left to
    // themselves are destroyed in reverse order of declaration.
    scope.reset();
    name.clear();
    children.clear();
}

AViewProxy DravonCViewProxy::Make(CGenerator* generator, char const* className, CExpressionScope* parameters,
                                  DravonCViewProxy* parent, int defaultHorizontal, int defaultVertical,
                                  bool offscreen)
{
    auto proxy = std::make_unique<DravonCViewProxy>();
    // These fields must be set before InitViewProxy, which reads the two defaults while it fills
    // the scope.
    proxy->parent = parent;
    proxy->default_horizontal = defaultHorizontal;
    proxy->default_vertical = defaultVertical;
    proxy->offscreen = offscreen;
    proxy->InitViewProxy(generator, className, parameters);
    return proxy;
}

void DravonCViewProxy::InitViewProxy(CGenerator* generator, char const* className, CExpressionScope* parameters)
{
    Require(generator != nullptr, "Warning! (generator != NULL)");
    children.clear();
    name = className ? className : "";
    scope = CExpressionScope::Make(nullptr, nullptr, generator->GetStringScope(), nullptr);
    // The statement's values go in before Calculate, which is handed both scopes, and the fields
    // are read last, so they reflect whatever the scope holds after it.
    CopyViewProxyVariables(scope.get(), parameters);
    generator->Calculate(name.c_str(), parameters, scope.get());
    UpdateToScope(scope.get(), parameters);
}

void DravonCViewProxy::CopyViewProxyVariables(CExpressionScope* proxyScope, CExpressionScope const* parameters)
{
    ScopeCopyBool(proxyScope, parameters, kAlwaysL2RString);
    ScopeCopyBool(proxyScope, parameters, kReverseString);
    for (char const* key :
         {kWidthString, kHeightString, kMaxHeightString, kInsetString, kTopInsetString, kOutsetString,
          kTopOutsetString, kLeftOutsetString, kBottomOutsetString, kRightOutsetString, kHorizontalString,
          kVerticalString, kSpacingString, kPlacementString, kChildHorizontalString, kChildVerticalString,
          kMarginString, kMarginWidthString, kMarginHeightString, kMarginTopString, kMarginLeftString,
          kMarginRightString, kMarginBottomString, kLeftOffsetString, kTopOffsetString})
        ScopeCopyInt(proxyScope, parameters, key);
    // Comes after the copying, so that an alignment given by the statement wins. A default of 0
    // means none and leaves the variable undefined.
    if (default_horizontal != 0 && !proxyScope->DefinedVariable(kHorizontalString))
        proxyScope->SetVariable(kHorizontalString, default_horizontal);
    if (default_vertical != 0 && !proxyScope->DefinedVariable(kVerticalString))
        proxyScope->SetVariable(kVerticalString, default_vertical);
}

void DravonCViewProxy::UpdateToScope(CExpressionScope* proxyScope, CExpressionScope const* parameters)
{
    // Each field is read only when the scope has it; otherwise it keeps its
    // value.
    auto read = [proxyScope](char const* key, auto& field) { return proxyScope->GetVariable(key, &field); };

    read(kAlwaysL2RString, alwaysL2R);
    read(kWidthString, width);
    read(kHeightString, height);
    read(kMaxHeightString, max_height);
    read(kInsetString, inset);
    read(kOutsetString, outset);
    // The general outset goes to all four sides before the single ones are read: outset 4 with a
    // left outset of 9 gives 9 on the left and 4 elsewhere.
    left_outset = top_outset = right_outset = bottom_outset = outset;
    read(kTopInsetString, top_inset);
    read(kTopOutsetString, top_outset);
    read(kLeftOutsetString, left_outset);
    read(kBottomOutsetString, bottom_outset);
    read(kRightOutsetString, right_outset);
    read(kHorizontalString, horizontal);
    read(kVerticalString, vertical);
    // Only a statement without its own spacing takes the shared default, which is looked up in the
    // parameters and not in the proxy's scope.
    if (!read(kSpacingString, spacing) && parameters)
        parameters->GetVariable(kDefaultSpacingName, &spacing);
    read(kReverseString, reverse);
    read(kPlacementString, placement);
    // Set before the read below, so a child alignment the statement gives explicitly still
    // replaces it.
    if (placement == kPlaceOffscreen)
        child_horizontal = kFill;
    read(kChildHorizontalString, child_horizontal);
    read(kChildVerticalString, child_vertical);

    // Margins narrow from general to particular, each level seeding the next: margin 8, margin
    // width 12 and left margin 0 give left 0, right 12, top and bottom 8.
    int margin = 0;
    read(kMarginString, margin);
    int marginWidth = margin;
    read(kMarginWidthString, marginWidth);
    margin_left = margin_right = marginWidth;
    read(kMarginLeftString, margin_left);
    read(kMarginRightString, margin_right);
    int marginHeight = margin;
    read(kMarginHeightString, marginHeight);
    margin_top = margin_bottom = marginHeight;
    read(kMarginTopString, margin_top);
    read(kMarginBottomString, margin_bottom);

    read(kLeftOffsetString, left_offset);
    read(kTopOffsetString, top_offset);
    // Records that the variable is defined, whatever its value; a label width of 0 still counts as
    // a label.
    has_label = read(kLabelWidthString, label_width);
}

private_token* DravonCViewProxy::MakeView(CGenerator* generator, DravonCViewProxy* root)
{
    Require(generator != nullptr, "Warning! (generator != NULL)");
    Require(root != nullptr, "Warning! (root != NULL)");
    // Sizing must finish for the whole tree before placing starts, and placing before any view is
    // created.
    root->HandleCalculate();
    root->HandleLayout();
    private_token* const view = root->HandleCreate(generator, nullptr);
    // A result recorded by the generator takes precedence over the root's own view.
    return generator->GetResult() ? generator->GetResult() : view;
}

// Sizes

void DravonCViewProxy::HandleCalculate()
{
    // Children first, because the parent's size is computed from their sizes, outsets and labels.
    for (AViewProxy const& child : children)
        child->HandleCalculate();
    Calculate();
}

void DravonCViewProxy::Calculate()
{
    // A leaf keeps the size its builder gave it.
    if (children.empty())
        return;
    // Reorders the list itself, so placing and creation follow the new order as well. Sizing the
    // same tree a second time would turn it back.
    if (reverse && children.size() >= 2)
        std::reverse(children.begin(), children.end());
    switch (placement) {
    case kPlaceColumn:
        CalculateColumn();
        break;
    case kPlaceRow:
        CalculateRow();
        break;
    case kPlaceOffscreen:
        CalculateOffscreen();
        break;
    default:
        break;
    }
}

void DravonCViewProxy::CalculateColumn()
{
    std::size_t const n = children.size();
    if (n > 0) {
        // The margin absorbs a child's outset and only the excess shows outside: a top outset of
        // 12 against a margin of 8 asks for 4 here.
        top_outset = std::max(top_outset, (W(children.front()->top_outset) - margin_top).get());
        bottom_outset = std::max(bottom_outset, (W(children.back()->bottom_outset) - margin_bottom).get());
    }
    int labels = 0;     // widest label of the labelled children
    int fields = 0;     // widest part right of the label
    int widest = 0;     // widest unlabelled child with its inset
    W heights = 0;
    for (AViewProxy const& c : children) {
        left_outset = std::max(left_outset, (W(c->left_outset) - margin_left).get());
        right_outset = std::max(right_outset, (W(c->right_outset) - margin_right).get());
        if (c->horizontal == kFill || c->horizontal == kStart || c->horizontal == 0) {
            if (c->has_label) {
                has_label = true;
                // Labels and fields are maximised separately, since the children will share one
                // label column. A label of 60 in width 160 and one of 40 in width 180 need 60 +
                // 140 = 200, more than either child alone.
                labels = std::max(labels, c->label_width);
                fields = std::max(fields, (W(c->width) - c->label_width).get());
            } else {
                widest = std::max(widest, (W(c->inset) + c->width).get());
            }
        } else {
            widest = std::max(widest, c->width);
        }
        heights = heights + c->height;
    }
    // Stored before the spacing is added, because Extra subtracts the spacing itself.
    children_height_sum = heights.get();
    if (has_label)
        label_width = std::max(label_width, (W(labels) + margin_left).get());
    if (n >= 2)
        heights = heights + W(Count(n - 1)) * spacing;
    // The height so far is a lower bound, as is the width below; max_height is applied last and
    // therefore wins over it.
    int const needed = std::max((heights + margin_top + margin_bottom).get(), height);
    width = std::max((W(std::max(widest, (W(labels) + fields).get())) + margin_left + margin_right).get(), width);
    height = Capped(needed, max_height);
}

void DravonCViewProxy::CalculateRow()
{
    Require(!children.empty(), "Warning! (size() > 0)");
    DravonCViewProxy const& first = *children.front();
    DravonCViewProxy const& last = *children.back();
    left_outset =
        std::max(left_outset, (W(std::max(0, (W(first.left_outset) - margin_left).get())) - left_outset).get());
    right_outset =
        std::max(right_outset, (W(std::max(0, (W(last.right_outset) - margin_right).get())) - right_outset).get());
    if (first.horizontal != kCenter && first.has_label) {
        // The first child's label is passed up together with the space to its left, so that an
        // enclosing column can align it with its other labels.
        has_label = true;
        label_width = (W(left_outset) + margin_left + first.label_width).get();
    }
    int below = 0; // deepest part below the shared baseline
    W widths = 0;
    for (AViewProxy const& c : children) {
        // Children share a baseline, so the parts above and below it are maximised apart. Heights
        // 20 and 30 with top insets 15 and 12 give 15 + 18 = 33, more than the tallest child.
        top_inset = std::max(top_inset, c->top_inset);
        below = std::max(below, (W(c->height) - c->top_inset).get());
        top_outset = std::max(top_outset, (W(c->top_outset) - margin_top).get());
        bottom_outset = std::max(bottom_outset, (W(c->bottom_outset) - margin_bottom).get());
        widths = widths + c->width;
    }
    // Without spacing, as Extra expects; LayoutRow also corrects this sum when it widens the first
    // label.
    children_width_sum = widths.get();
    if (children.size() >= 2)
        widths = widths + W(Count(children.size() - 1)) * spacing;
    int const needed = std::max((W(top_inset) + below + margin_top + margin_bottom).get(), height);
    width = std::max((W(margin_left) + margin_right + widths).get(), width);
    height = Capped(needed, max_height);
}

void DravonCViewProxy::CalculateOffscreen()
{
    int widest = 0;
    int tallest = 0;
    for (AViewProxy const& c : children) {
        left_outset = std::max(left_outset, (W(c->left_outset) - margin_left).get());
        top_outset = std::max(top_outset, (W(c->top_outset) - margin_top).get());
        right_outset = std::max(right_outset, (W(c->right_outset) - margin_right).get());
        bottom_outset = std::max(bottom_outset, (W(c->bottom_outset) - margin_bottom).get());
        // The children lie over each other and not in a line, so the largest counts in each
        // direction and spacing plays no part.
        widest = std::max(widest, c->width);
        tallest = std::max(tallest, c->height);
    }
    width = std::max((W(margin_left) + widest + margin_right).get(), width);
    height = Capped(std::max((W(margin_top) + tallest + margin_bottom).get(), height), max_height);
}

// Positions

void DravonCViewProxy::HandleLayout()
{
    // Runs before the children's own layout, because it can still change their widths, heights and
    // label widths, which they place their content by.
    Layout();
    Offset();
    for (AViewProxy const& child : children)
        child->HandleLayout();
}

void DravonCViewProxy::Layout()
{
    if (children.empty())
        return;
    if (placement == kPlaceOffscreen)
        LayoutOffscreen();
    else if (placement == kPlaceRow)
        LayoutRow();
    else
        LayoutColumn();
}

void DravonCViewProxy::Offset()
{
    // Applied once all children are placed, so a shifted child does not move its siblings.
    for (AViewProxy const& c : children) {
        c->left = (W(c->left) + c->left_offset).get();
        c->top = (W(c->top) + c->top_offset).get();
    }
}

void DravonCViewProxy::LayoutColumn()
{
    W const y0 = W(top_outset) + margin_top;
    int const extra = Extra(*this, kDown, height, margin_top, margin_bottom, children_height_sum);
    // Goes first because its result tells PlaceInOrder where to stop.
    std::size_t const end = PlaceEndGroup(*this, kDown, height, margin_bottom);
    PlaceInOrder(*this, kDown, end, y0, extra, W(height) - (W(extra) + y0) - margin_bottom - bottom_outset);
    for (AViewProxy const& c : children)
        LayoutChildWidth(c, has_label);
}

void DravonCViewProxy::LayoutChildWidth(AViewProxy const& child, bool alignLabels)
{
    DravonCViewProxy& c = *child;
    switch (c.horizontal == 0 ? kStart : c.horizontal) {
    case kFill:
        // A filling child takes the width between the margins, whatever it measured; its label
        // width is the column's, counted from the child's own left edge.
        c.width = (W(width) - margin_left - margin_right).get();
        if (alignLabels)
            c.label_width = (W(label_width) - margin_left).get();
        c.left = (W(margin_left) + left_outset).get();
        break;
    case kCenter:
    case kProportional:
        // Both codes center here: width 200, child 60 and left outset 5 give 70 + 5 = 75.
        c.left = (W((W(width) - c.width).get() / 2) + left_outset).get();
        break;
    case kStart:
        if (alignLabels && c.has_label) {
            W const labels = W(label_width) - margin_left;
            // Widens the label and the child by the same amount, so the field keeps its width:
            // with a label column of 70, a label of 50 in width 150 becomes 70 in width 170.
            c.width = (W(c.width) + (labels - c.label_width)).get();
            c.label_width = labels.get();
        }
        c.left = (W(left_outset) + margin_left + c.inset).get();
        break;
    case kEnd:
        // Measured from margin_left and less left_outset: layouts are
        // written against this placement.
        c.left = (W(width) - margin_left - left_outset - c.width).get();
        break;
    default:
        break;
    }
}

void DravonCViewProxy::LayoutRow()
{
    if (children.empty())
        return;
    W const x0 = W(left_outset) + margin_left;

    // The first child's label fills the row's label column.
    DravonCViewProxy& first = *children.front();
    // A column may have widened this row's label just before, and here the gain reaches the child
    // that holds the label. With label width 90, x0 10 and a first label of 50, the label becomes
    // 80 and the child grows by 30.
    if (label_width > 0 && first.horizontal != kCenter && first.has_label) {
        W const labels = W(label_width) - x0;
        W const grow = labels - first.label_width;
        first.width = (W(first.width) + grow).get();
        first.label_width = labels.get();
        // Must precede Extra, which would otherwise share out room that the wider label has used
        // up.
        children_width_sum = (W(children_width_sum) + grow).get();
    }
    int const extra = Extra(*this, kAcross, width, margin_left, margin_right, children_width_sum);

    // Down the row: every child's baseline on the row's.
    for (AViewProxy const& child : children) {
        DravonCViewProxy& c = *child;
        // Lowers each child by the difference between the row's top inset and its own: insets 15
        // and 12 put the second child 3 below the first.
        W const baselineTop = W(top_outset) + margin_top + top_inset - c.top_inset;
        W const bottom = W(height) - margin_bottom + top_outset;
        switch (c.vertical == 0 ? kCenter : c.vertical) {
        case kFill:
            c.top = baselineTop.get();
            c.height = Capped(bottom - baselineTop, c.max_height);
            break;
        case kCenter:
            // Centers between the baseline position and the bottom, not over the whole row: from
            // 10 to 50, a child of 20 lands at 20.
            c.top = (baselineTop + (bottom - baselineTop - c.height).get() / 2).get();
            break;
        case kStart:
            c.top = baselineTop.get();
            break;
        case kEnd:
            c.top = (bottom - c.height).get();
            break;
        default:
            break;
        }
    }

    std::size_t const end = PlaceEndGroup(*this, kAcross, width, margin_right);
    // The last argument is the travel room for proportional children, from which PlaceInOrder
    // still subtracts each child's size.
    PlaceInOrder(*this, kAcross, end, x0, extra, W(width) - (W(extra) + x0) - margin_right - right_outset);
}

void DravonCViewProxy::LayoutOffscreen()
{
    for (AViewProxy const& child : children) {
        // Across, as in a column but without labels; down, the full height.
        LayoutChildWidth(child, false);
        // The children share one top and, unless max_height caps it, one height.
        child->top = (W(top_outset) + margin_top).get();
        child->height = Capped(W(height) - margin_top - margin_bottom, child->max_height);
    }
}

// Creation

private_token* DravonCViewProxy::HandleCreate(CGenerator* generator, private_token* parentView)
{
    // Created before the children, because they need this view as their parent. Only the topmost
    // view is used by the caller; those of the children are not kept here.
    private_token* const view = Create(generator, parentView);
    for (AViewProxy const& child : children)
        child->HandleCreate(generator, view);
    return view;
}

private_token* DravonCViewProxy::Create(CGenerator* generator, private_token* parentView)
{
    Require(generator != nullptr, "Warning! (generator != NULL)");
    // The generator gets the scope and not the fields, so the settled values must replace those
    // the statement gave.
    struct Settled {
        char const* key;
        int value;
    } const settled[] = {
        {kHeightString, height},          {kWidthString, width},
        {kTopString, top},                {kLeftString, left},
        {kMaxHeightString, max_height},   {kOutsetString, outset},
        {kTopOutsetString, top_outset},   {kLeftOutsetString, left_outset},
        {kBottomOutsetString, bottom_outset}, {kRightOutsetString, right_outset},
        {kLabelWidthString, label_width},
    };
    for (Settled const& s : settled)
        scope->SetVariable(s.key, s.value);
    return generator->Create(name.c_str(), scope.get(), parentView);
}

// Looks one level up only and is false for a root. It tests the flag that Make was given, not the
// parent's placement.
bool DravonCViewProxy::IsParentOffscreen() const { return parent && parent->offscreen; }
