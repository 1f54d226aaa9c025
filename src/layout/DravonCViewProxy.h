#pragma once

#include <memory>
#include <string>

#include "layout/CExpressionScope.h"
#include "layout/Forward.h"

// One view of a layout text while it is being read and laid out: the view's
// class name, its own scope and the integers that place it. The parser makes
// one per view statement (the generator's Calculate runs at once, parents
// before children); once the whole text is read the tree settles
//
//   1. container sizes from their children     (HandleCalculate, children first)
//   2. children's positions in their container (HandleLayout, parents first)
//   3. the real views, through the generator   (HandleCreate, parents first)
//
// A container places its children in a column (placement 0), a row (1), or
// all at one place, each taking its full height (2, "offscreen"; the flag
// passes down to every descendant). Alignment codes, horizontal in a column
// and vertical in a row and both across: 1 fill, 2 center, 3 proportional,
// 4 left or top, 5 right or bottom, 0 the default of the direction. These are
// the language's codes, not the layout metrics' codes of the generator.
//
// All arithmetic is 32-bit and wraps; divisions truncate toward zero.
class DravonCViewProxy {
public:
    DravonCViewProxy();
    DravonCViewProxy(DravonCViewProxy const&) = delete;
    DravonCViewProxy& operator=(DravonCViewProxy const&) = delete;
    // Deletes the scope, the name, then the children.
    ~DravonCViewProxy();

    // A proxy with these values, initialised with InitViewProxy.
    static AViewProxy Make(CGenerator* generator, char const* className, CExpressionScope* parameters,
                           DravonCViewProxy* parent, int defaultHorizontal, int defaultVertical, bool offscreen);
    // Makes the proxy's scope in the generator's string store, copies the
    // layout parameters into it, runs the generator's Calculate and reads the
    // fields back.
    void InitViewProxy(CGenerator* generator, char const* className, CExpressionScope* parameters);
    void CopyViewProxyVariables(CExpressionScope* proxyScope, CExpressionScope const* parameters);
    void UpdateToScope(CExpressionScope* proxyScope, CExpressionScope const* parameters);

    // Sizes, places and creates the tree; returns the generator's result when
    // it set one, else the root's view.
    static private_token* MakeView(CGenerator* generator, DravonCViewProxy* root);

    void HandleCalculate();
    void HandleLayout();
    private_token* HandleCreate(CGenerator* generator, private_token* parentView);

    // One node: its size from its children; its children's positions; the
    // children's offsets; its view.
    void Calculate();
    void Layout();
    void Offset();
    private_token* Create(CGenerator* generator, private_token* parentView);

    void CalculateColumn();
    // Needs at least one child.
    void CalculateRow();
    void CalculateOffscreen();
    void LayoutColumn();
    void LayoutRow();
    void LayoutOffscreen();
    // The horizontal place of a child in a column or offscreen container,
    // lining labels up when alignLabels is set.
    void LayoutChildWidth(AViewProxy const& child, bool alignLabels);

    bool IsParentOffscreen() const;

    AViewProxyList children;
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    // When at least 1, the most height the view may take.
    int max_height = 0;
    // Indent of a left-aligned view in a column or offscreen container.
    int inset = 0;
    // Room the view needs around its frame.
    int outset = 0;
    int left_outset = 0;
    int top_outset = 0;
    int right_outset = 0;
    int bottom_outset = 0;
    // Width of the label part of a labelled view.
    int label_width = 0;
    // Distance from the view's top to its baseline.
    int top_inset = 0;
    int horizontal = 0;
    int vertical = 0;
    bool alwaysL2R = false;
    // Gap between consecutive children.
    int spacing = 0;
    std::string name;
    std::unique_ptr<CExpressionScope> scope;
    int margin_left = 0;
    int margin_top = 0;
    int margin_right = 0;
    int margin_bottom = 0;
    // Added to the view's position after layout.
    int left_offset = 0;
    int top_offset = 0;
    // Default alignments handed to the children.
    int child_horizontal = 0;
    int child_vertical = 0;
    int placement = 0;
    bool has_label = false;
    bool reverse = false;
    DravonCViewProxy* parent = nullptr;
    bool offscreen = false;
    int default_horizontal = 0;
    int default_vertical = 0;
    int children_width_sum = 0;
    int children_height_sum = 0;
};
