#pragma once

#include "core/CString.h"
#include "graphics/CFont.h"
#include "graphics/TextOptions.h"
#include "layout/CPaneBuilder.h"
#include "views/CPane.h"

namespace Dravon {

class CFontMetrics;
class CSystemPort;

// A label: one line or a wrapped block of text in a font, aligned and
// optionally trimmed to its width. It can act for a neighbour in two ways:
//
//   hot-key id   a hot key aimed at the label goes to the pane of that id,
//                or, when the id is the label's own, to the pane that
//                follows the label among its siblings
//   scrub id     the pane of that id (a number field) that a sideways drag
//                on the label adjusts; the label shows the scrub cursor
//                while that is possible
//
// With a hot-key id the text's accelerator marker ("&") is not shown; without
// one the text is measured and drawn as it is stored. A label never holds a
// hot key of its own in its window.
//
// The least size is measured once the label is in a window's tree and kept
// until the text, font, alignments, wrapping or hot-key id change.
class CStaticText : public CPane {
public:
    using Inherited = CPane;

    // The layout's "static_options".
    enum : unsigned int {
        kStatic_NoOptions = 0,
        kStatic_Wrap = 0x1,
        kStatic_GroupTitle = 0x2,
    };

    // From a layout: the pane from its frame, "view_options" (invalid on
    // activation added), "view_binding", "view_bounds_width",
    // "view_bounds_height" and "view_id"; then "text", "text_font",
    // "text_align_x" (else "text_align"), "text_align_y", "text_trim",
    // "hotkey_id", "scrub_id" and "static_options" with "static_wrap" and
    // "static_group_title". The text is localised last; its accelerator is
    // left alone.
    CStaticText(CView& parent, CExpressView& layout);
    // In code, no trim and no ids; and with them. Invalid on activation
    // added; the text localised.
    CStaticText(CView& parent, CRectL const& frame, CFlags<unsigned int> options, CFlags<unsigned int> binding,
                CObjID id, CString const& text, CFont const& font, ETextAlign xAlign, ETextAlign yAlign, bool wrap,
                bool groupTitle);
    CStaticText(CView& parent, CRectL const& frame, CFlags<unsigned int> options, CFlags<unsigned int> binding,
                CObjID id, CObjID hotKeyID, CObjID scrubID, CString const& text, CFont const& font,
                ETextAlign xAlign, ETextAlign yAlign, ETextTrim trim, bool wrap, bool groupTitle);

    // The builder that layout texts reach as "CStaticText".
    static CPaneBuilder<CStaticText>* GetBuilder();

    CString const& GetText() const { return mText; }
    CFont const& GetFont() const { return mFont; }
    ETextAlign GetXAlign() const { return mXAlign; }
    ETextAlign GetYAlign() const { return mYAlign; }
    ETextTrim GetTrim() const { return mTrim; }
    CObjID GetHotKeyID() const { return mHotKeyID; }
    CObjID GetScrubID() const { return mScrubID; }
    bool GetWrap() const { return mWrap; }
    bool IsGroupTitle() const { return mGroupTitle; }

    // Each setter ignores the redraw flag and invalidates the content. The
    // size is measured again after a new text, font, wrapping or hot-key
    // id, and after an alignment that changed; an unchanged alignment or
    // trim does nothing.
    //
    // A text that marks an accelerator, on a label with a parent, makes the
    // label's own id its hot-key id: a hot key then goes to the next pane.
    virtual void SetText(CString const& text, bool redraw);
    virtual void SetFont(CFont const& font, bool redraw);
    virtual void SetXAlign(ETextAlign align, bool redraw);
    virtual void SetYAlign(ETextAlign align, bool redraw);
    virtual void SetTrim(ETextTrim trim, bool redraw);
    // Also takes away any hot key of the label's own.
    virtual void SetHotKeyID(CObjID id, bool redraw);
    virtual void SetScrubID(CObjID id, bool redraw);
    virtual void SetWrap(bool wrap, bool redraw);
    virtual void SetGroupTitle(bool groupTitle, bool redraw);

    // The pane of the hot-key id: the nearest ancestor of that id when it is
    // a pane, else the first pane of that id below the parent (its children
    // first, then their trees in order). Null without an id or a parent.
    virtual CPane* GetHotKeyPane() const;
    // The pane of the scrub id: the nearest ancestor of that id when it is a
    // pane, else the first pane of that id below the parent, the
    // grandparent and so on up to the root. Null without an id or a parent.
    virtual CPane* GetScrubPane() const;
    // The scrub pane is visible, active, able and can be scrubbed.
    virtual bool CanScrubPane() const;

    // The least size, measured in the window's port: one line is its width
    // + 4 by the line height; wrapped text is its box at the width less 2
    // (at 256 when the label is narrower than 19) + 2, by at least a line.
    // Before the label is in a window's tree, the size last measured (at
    // first 0 by 0).
    CPointL GetMinSize() const override;
    CPointL GetDefaultSize() const override { return GetMinSize(); }
    // The background, then the text inside the bounds less a pixel each
    // side: in the view's pen colour when one is set, else disabled grey
    // when the label is not active and able, the button text colour in a
    // frame insert or as a group title, and the normal text colour
    // otherwise; wrapped, or on one line trimmed when a trim is set.
    void Draw(CViewState const& state) override;
    // The scrub cursor while scrubbing is possible; else the arrow.
    void SetCursor(CMouseState const& state) override;
    // While scrubbing is possible, a press starts a view tracker on the
    // label (with idle messages when the label wants them); otherwise the
    // click is dropped.
    void Click(CMouseClick const& click) override;
    // Scrubbing: the scrub pane, found again at every step, is told the
    // begin (phase 6), each horizontal move or change of modifiers (phase
    // 7, with the horizontal distance moved) and the end (phase 8); an idle
    // step sends it a value message of kind 9 instead. A step without a
    // scrub pane does nothing.
    bool TrackBegin(CViewTracker* tracker) override;
    bool TrackChange(CViewTracker* tracker, bool moved, bool modifiersChanged) override;
    bool TrackIdle(CViewTracker* tracker, CSystemTime const& now) override;
    void TrackEnd(CViewTracker* tracker, bool cancelled) override;
    // The hot-key pane's answer; when the label is its own hot-key pane, the
    // key goes to the next sibling and the label answers false, as it does
    // without a hot-key pane.
    bool HandleHotKey(CKeyboardMessage const& message) override;

    // The flags of the text operations for a text and hot-key id (the text
    // loses its accelerator marker when there is an id).
    static CFlags<unsigned int> TextFlags(CString& text, CObjID hotKeyID);
    // The line height and the widest advance of the font on the port.
    static void LineMetrics(CSystemPort& port, CFont const& font, int& lineHeight, int& maxAdvance);

private:
    void Initialize();
    void InvalidateSize() { mSizeValid = false; }

    CString mText;
    CFont mFont;
    ETextAlign mXAlign = kAlign_Default;
    ETextAlign mYAlign = kAlign_Default;
    ETextTrim mTrim = kTrim_None;
    CObjID mHotKeyID;
    CObjID mScrubID;
    bool mWrap = false;
    bool mGroupTitle = false;
    mutable int mMinWidth = 0;
    mutable int mMinHeight = 0;
    mutable bool mSizeValid = false;
};

// "CStaticText" measures a width or height the layout leaves undefined
// from the text, then as a pane.
template <>
class CPaneBuilder<CStaticText> : public CPaneBuilder<CPane> {
public:
    using CPaneBuilder<CPane>::CPaneBuilder;

    CView* Build(CView& parent, CExpressView& view) override;
    void Measure(CContext& context, CExpressView& view) override;
};

} // namespace Dravon
