#pragma once

#include <cstdint>
#include <memory>

#include "controls/CCustomSlider.h"
#include "graphics/CColor.h"

namespace Dravon {

class CIcon;
class CIconSet;
class CMemoryPixmap;

// The framework's concrete slider: a custom slider with a fixed pixel
// geometry for three styles and two sizes, an optional tick mark, and an
// optional colour fill of its track (solid or graded RGB, CMY or HSV, or a
// caller's function), drawn with the widget skin and, under a fill, the
// theme's groove images and a cached strip of the fill's colours.
//
// Geometry. Along is the slider's axis, across the other one; near and far
// are the low and high edges of the bounds on an axis. A slider stands
// against the far across edge (bottom or right), a flipped one against the
// near one. Non-flipped horizontal, the standard style, normal size:
//
//   x:  L  L+2       L+6 (low)           R-7 (high)     R-2  R
//       |   [=== track (across B-7 .. B-2) =========]    |
//                       [indicator p-5 .. p+6, B-9 .. B]
//
// The numbers for every style and size are in the table of the source.
class CVeltranoSlider : public CCustomSlider {
public:
    using Inherited = CCustomSlider;

    // (fraction along the track 0 ... 1, red, green, blue out, slider, data)
    using FillFunction = void (*)(double, unsigned char&, unsigned char&, unsigned char&, CVeltranoSlider const&,
                                  void*);

    // The custom slider's layout reading, then "slider_style",
    // "slider_ticks", "slider_tick_loc", "slider_fill" and the two colours
    // ("color1_..." and "color2_...").
    CVeltranoSlider(CView& parent, CExpressView& layout);
    CVeltranoSlider(CView& parent, CRectL const& frame, CFlags<unsigned int> options, CFlags<unsigned int> binding,
                    CObjID id, CNumber value, CNumber minimum, CNumber maximum);
    CVeltranoSlider(CView& parent, CRectL const& frame, CFlags<unsigned int> options, CFlags<unsigned int> binding,
                    CObjID id, EControlSize size, EControlOrient orient, CNumber value, CNumber minimum,
                    CNumber maximum);
    CVeltranoSlider(CView& parent, CRectL const& frame, CFlags<unsigned int> options, CFlags<unsigned int> binding,
                    CObjID id, EControlSize size, EControlOrient orient, ESliderTicks ticks, CNumber tickLocation,
                    CNumber value, CNumber minimum, CNumber maximum);
    CVeltranoSlider(CView& parent, CRectL const& frame, CFlags<unsigned int> options, CFlags<unsigned int> binding,
                    CObjID id, ESliderStyle style, EControlSize size, EControlOrient orient, ESliderTicks ticks,
                    CNumber tickLocation, CNumber value, CNumber minimum, CNumber maximum);
    ~CVeltranoSlider() override;

    static CPaneBuilder<CVeltranoSlider>* GetBuilder();

    // Stores what differs, marks the strip stale (dropping it for no fill)
    // and invalidates the content; nothing when all five are the same.
    virtual void SetFill(ESliderFill fill, CColor color1, CColor color2, FillFunction function, void* data,
                         bool redraw);
    virtual void SetFillFunction(FillFunction function, void* data, bool redraw);
    virtual void RemoveFill(bool redraw);
    virtual void InvalidateFill(bool redraw);
    virtual void SetTickMarks(ESliderTicks ticks, CNumber location, bool redraw);
    virtual void GetTickRegion(CRegion& region, int position) const;
    // Each answers whether the rectangle is not empty; only the block style
    // has an indicator fill.
    virtual bool GetTrackFillRect(CRectL& rect) const;
    virtual bool GetIndicatorFillRect(CRectL& rect, int position) const;
    // The fill's colour at the fraction t along the track.
    virtual void CalculateFillColor(double t, unsigned char& red, unsigned char& green, unsigned char& blue) const;
    // The fill strip stretched into the rectangle; nothing unless enabled
    // and active.
    virtual void DrawTrackFill(CRectL const& rect);
    // The shadow brush over the tick region; nothing unless enabled and
    // active.
    virtual void DrawTick(CRegion const& clip, CRegion const& tick, int position);

    void GetPositionRange(int& low, int& high) const override;
    void GetTrackRegion(CRegion& region) const override;
    void GetIndicatorRegion(CRegion& region, int position) const override;
    // The state's image of the style's button set for the orientation, and
    // over it the block style's stripe of the fill colour at the position.
    void DrawIndicator(CRegion const& clip, CRegion const& indicator, int position) override;
    // The three groove images across the track, then the fill strip.
    void DrawTrack(CRegion const& clip, CRegion const& track) override;
    // The whole track band (the hit band across) along the bounds.
    bool InTrack(CPointD const& point) const override;
    // Background, track (skin or groove and fill), tick, then the skin's
    // indicator.
    void Draw(CViewState const& state) override;
    CPointL GetMinSize() const override;
    CPointL GetDefaultSize() const override;
    // The end of a view tracker's tracking (a slider popup carries its
    // opening press into its slider so) is the parent's to hear.
    void TrackDispose(CViewTracker* tracker) override;

    ESliderStyle GetStyle() const { return mStyle; }
    ESliderTicks GetTicks() const { return mTicks; }
    CNumber GetTickLocation() const { return mTickLocation; }
    ESliderFill GetFill() const { return mFill; }
    CColor GetColor1() const { return mColor1; }
    CColor GetColor2() const { return mColor2; }
    bool IsFillValid() const { return mFillValid; }
    // The cached strip of the part of the fill that can show, and how far
    // along the fill it starts; null when none is made.
    CMemoryPixmap const* GetFillStrip() const { return mFillStrip.get(); }
    int GetFillStripStart() const { return mFillStripStart; }

    // The table's thickness and length of a slider with one position.
    static int DefaultThickness(ESliderStyle style, EControlSize size);
    static int DefaultLength(ESliderStyle style, EControlSize size);
    // The length a layout asks for: one pixel per position ("slider_positions",
    // else one per unit of the range, 33 to 303) plus the default length.
    static int CalcDefaultLength(CExpressView& layout, ESliderStyle style, EControlSize size);

    // One row of the geometry table.
    struct Geometry {
        int margin;
        int trackFar, trackNear, trackInset;
        int indicatorBefore, indicatorAfter, indicatorLength;
        int tickLength;
        int hitBand;
        int fillInset, fillNear, fillFar;
        int imageBefore, imageAfter, imageLength, imageInset;
        int capLength;
        int thickness;
        int length;
    };
    static Geometry const& GeometryOf(ESliderStyle style, EControlSize size);

private:
    void Initialize();
    Geometry const& Rows() const { return GeometryOf(mStyle, GetSize()); }
    // A rectangle from its extents along and across the axis.
    CRectL AlongAcross(int along0, int along1, int across0, int across1) const;
    // The bounds' edges along and across the axis.
    struct Sides {
        int nearAlong;
        int farAlong;
        int nearAcross;
        int farAcross;
    };
    Sides GetSides() const;
    // An extent `from` .. `to` pixels in from the slider's across side.
    void AcrossFromSide(int from, int to, int& across0, int& across1) const;
    CIconSet const& IndicatorImages() const;
    void GrooveImages(CIcon const*& start, CIcon const*& middle, CIcon const*& end) const;
    // The size in the orientation for a given number of positions.
    CPointL SizeFor(std::int64_t positions) const;

    ESliderStyle mStyle = kSlider_Standard;
    ESliderTicks mTicks = kTicks_None;
    CNumber mTickLocation;
    ESliderFill mFill = kSliderFill_None;
    CColor mColor1 = 0xFF000000;
    CColor mColor2 = 0xFFFFFFFF;
    std::unique_ptr<CMemoryPixmap> mFillStrip;
    int mFillStripStart = 0;
    FillFunction mFillFunction = nullptr;
    void* mFillData = nullptr;
    bool mFillValid = false;
};

// "CVeltranoSlider" gives an undefined width or height the default length
// and thickness of the layout's style, size and orientation.
template <>
class CPaneBuilder<CVeltranoSlider> : public CPaneBuilder<CCustomSlider> {
public:
    using CPaneBuilder<CCustomSlider>::CPaneBuilder;

    CView* Build(CView& parent, CExpressView& view) override;
    void Measure(CContext& context, CExpressView& view) override;
};

} // namespace Dravon
