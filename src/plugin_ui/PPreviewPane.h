#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "host/HostInterface.h"
#include "plugin_ui/PreviewKernels.h"
#include "views/CZoomPane.h"

namespace Dravon {
class CIconCursor;
class CMouseClick;
class CMouseState;
} // namespace Dravon

namespace Project {

class PDialog;
class PFilter;
class PPreviewScroller;

// How a render maps the image onto the preview: the magnification (each
// image pixel shown as a block of that many pixels a side) and the sampling
// step (every step-th image pixel shown). At most one is above 1.
struct zoom_tag {
    std::int32_t magnification;
    std::int32_t step;
};

// The host proxy's reduction: the smallest N (from 1, at most the filter
// rectangle's longer side) at which the filter rectangle reduced by N fits
// maxWidth x s by maxHeight x s pixels; N is kept as the proxy step and the
// host proxy turned on. Reduced, with s <= 1, the top and left are divided
// by N rounding down and the bottom and right rounding up; with s > 1 each
// edge e becomes trunc(trunc(e / N / s) x s), on the logical grid. The rate
// is N in 16.16 fixed point. Answers paramErr (and changes nothing) for a
// limit or a factor that is not positive.
short _CalcProxyRect(Rect const* filterRect, Rect* proxyRect, int* rate, float scale, int maxWidth, int maxHeight);

// The preview of a filter plug-in's dialog: the document, filtered by the
// plug-in, at a chosen zoom.
//
// As a view, a zoom pane over the filter's image (its base rectangle the
// image, at the image's resolution) with its own ladder of steps (0.001,
// 0.005, 0.01, 0.025, 0.0625, 0.125, 0.25, 1/3, 0.5, 1, 2, 3, 4, 6, 8, 10,
// 12, 16: no 2/3). A plain click pans with the hand (the preview then only
// shows the proxy it has, and renders anew when the mouse is released);
// command clicks zoom in, option clicks out, about the clicked point;
// control with option or command zooms at the limits' mercy; option and
// the wheel zoom a step; a contextual click pops the dialog's zoom menu.
//
// Rendering goes through the host's filter record (sFilterRecord): each
// draw of the content works out which part of the image shows at what
// magnification or sampling step, fills a proxy of it (the host reduces, at
// the sampling step, or the pane magnifies rows the host delivers), has the
// plug-in filter the part within the filter rectangle, blends the filtered
// samples into the proxy by the selection's opacity, and hands the proxy to
// the host's display procedure in tiles of at most 256 x 256 pixels.
//
//   host                     pane                          dialog
//   advance state  ------>   proxy (display rectangle)
//   advance state  ------>   filter pass  ------------->   DoPreviewFiltered
//                            blend into the proxy  <-----  the record's output
//   display procedure <---   tiles of the proxy
//
// Proxy samples are interleaved, 8, 16 or 32 (float) bits each as the
// record's depth says. A render that the host answers with out-of-memory
// turns the preview into the low-memory text for good; a cancel stops the
// render and keeps what there is; any other failure switches the preview
// off. The proxy's buffers follow each draw's size.
class PPreviewPane : public Dravon::CZoomPane {
public:
    using Inherited = Dravon::CZoomPane;

    // The limits of a layout that names none.
    static constexpr double kDefaultMinZoom = 0.0625;
    static constexpr double kDefaultMaxZoom = 16.0;

    // A draw in place of the pane's own rendering: the port, the content
    // bounds in device units, the view rectangle, the rectangle being drawn
    // and the zoom; its answer is the draw's.
    using DrawHook = bool (*)(Dravon::CSystemPort* port, Dravon::CRectL const& content, Dravon::CRectL const& view,
                              Dravon::CRectL const& draw, double zoom);
    // Asked first about a click (true: handled), about the cursor, and told
    // when the backing scale factor changed; each with the hook context.
    using ClickHook = bool (*)(void* context, Dravon::CMouseClick const& click, int kind);
    using CursorHook = bool (*)(void* context, Dravon::CMouseState const& state);
    using ScaleChangedHook = void (*)(void* context);

    // What the fill and filter steps answer.
    enum : unsigned short {
        kRenderFailed = 0,
        kRenderDone = 1,
        kRenderInterrupted = 0xFFFF,
    };

    // The record of the filter call in progress.
    static FilterRecord* sFilterRecord;
    // The host proxy's reduction factor, and whether the host makes the
    // proxy at it.
    static std::int16_t sProxyStep;
    static bool sHostProxy;
    // Rendering switched off; the host ran out of memory.
    static bool sPreviewOff;
    static bool sLowMemory;

    // From a layout: "zoom_min" and "zoom_max" (0.0625 and 16 by
    // default). The pane then shows the current filter's image (none
    // without one) at 1 / the proxy step, at the image's resolution. A new
    // pane starts with the preview on and not out of memory.
    PPreviewPane(Dravon::CView& parent, Dravon::CExpressView& view);
    // The same in code, with the frame, id and limits given; the pane
    // scrolls both ways.
    PPreviewPane(Dravon::CView& parent, Dravon::CRectL const& frame, Dravon::CObjID id,
                 double minZoom = kDefaultMinZoom, double maxZoom = kDefaultMaxZoom);
    // Releases the proxy and the suites; the proxy step returns to 1 and the
    // host proxy goes off.
    ~PPreviewPane() override;

    // The builder that layout texts reach as "PPreviewPane"; it measures as
    // a zoom pane does.
    static Dravon::CPaneBuilder<PPreviewPane>* GetBuilder();

    PDialog* GetDialog() const { return mDialog; }
    void SetDialog(PDialog* dialog) { mDialog = dialog; }
    // The enclosing scroller, when the pane lies in one.
    PPreviewScroller* GetPreviewScroller() const;
    // The dial cursor the pane keeps ("Dial.png", hot spot (8, 8)); none of
    // the pane's own cursor choices shows it.
    Dravon::CIconCursor* GetDialCursor() const { return mDialCursor.get(); }

    // -- Zoom

    // The next step up from z (z itself at the maximum; 16 from 12 on), and
    // down (z itself at the minimum; 0.001 from 0.005 down); not clamped.
    double NextIncZoom(double zoom) const override;
    double NextDecZoom(double zoom) const override;
    // The step nearest z, the larger of two as near; the limit beyond a
    // limit; z itself when every step lies farther from it than the maximum
    // zoom.
    double GetNearestValidZoom(double zoom) const;
    // The fit zoom of the image in the view snapped down to a step (12 at
    // most; a fit at or below the minimum kept). The flag has no effect.
    void ScaleToFitInView(bool flag) override;
    // The scale pane's SetScale with the content sized by truncation, and,
    // with scroll-with-scale, a scroll to the anchor and the scrolling pinned
    // to the view.
    void SetScale(Dravon::CRectL const* base, Dravon::CPointD const* scale, Dravon::CPointD const* baseResolution,
                  Dravon::CPointD const* localResolution, Dravon::CPointD const* anchor, double fx, double fy,
                  Rounding round) override;
    void PostSetScale() override;
    // The dialog's zoom panel and title follow.
    void ZoomChanged() override;
    // The filter rectangle centred in the view, or the image fitted when the
    // filter rectangle is the view; nothing with the host proxy.
    void InitialCenterImage();
    // The scrolling pinned so that the content does not scroll past the
    // view, then the bounds set; true.
    bool TurnOffScrolling(Dravon::CRectL const& bounds, Dravon::CPointL const& origin, double fx, double fy,
                          Rounding round);
    // The part of the content a rectangle of the preview space covers is
    // drawn again.
    void ValidPreview(Dravon::CRectL const& rect);
    // After a scroll the whole content is drawn again (true) when the low
    // memory text shows, the input has transparency or the zoom is above 1;
    // else the scrolled bits stay (false).
    bool PostScroll(int dx, int dy) override;

    // -- Mouse

    void Click(Dravon::CMouseClick const& click) override;
    void ClickContextual(Dravon::CMouseClick const& click) override;
    // The end of a pan: the content is filtered again.
    void MouseUp(Dravon::CMouseClick const& click) override;
    // One step about the clicked point, no marquee.
    void ZoomClick(Dravon::CMouseClick const& click, bool zoomOut) override;
    // The closed hand and a preview panner.
    void PanClick(Dravon::CMouseClick const& click) override;
    void SetCursor(Dravon::CMouseState const& state) override;
    void SetContextualCursor(Dravon::CMouseState const& state) override;
    // With option, a step out (positive) or in (negative); else the zoom
    // pane's wheel.
    bool HandleMouseWheel(Dravon::CMouseState const& state, Dravon::EScrollWheelAxis axis, int delta) override;

    // -- Backing scale

    void BackingScaleFactorChanged() override;
    // The zoom scaled with the factor and snapped to the nearest step; the
    // image rescaled and filtered again.
    void BackingScaleFactorChanged(double oldFactor, double newFactor) override;

    // Magnification and sampling step from a zoom: above 1, the zoom
    // truncated and step 1; else magnification 1 and step 1 / zoom rounded.
    void SetupZoomState(double zoom);
    zoom_tag GetZoomState() const { return mZoomState; }
    // The padding value the record's requests carry, and the offsets added
    // to the input rectangle (top, left, bottom, right).
    void SetPadding(int padding, VRect const& offsets);
    // A hook for derived panes: false here.
    virtual bool ProcessPreview() { return false; }
    bool NeedsBackgroundErase() const override { return mEraseBackground; }
    void SetPreviewEnabled(bool enabled) { mPreviewEnabled = enabled; }
    bool IsPreviewEnabled() const { return mPreviewEnabled; }

    // -- Host suites and memory

    // The buffer and colour-space suites, through the record's basic suite
    // (the current plug-in's without a record); one the host does not give
    // stays null.
    void SuitesInit();
    // A block from the host's buffer suite, or from the platform without
    // the suite; null when neither has the room. pv_Free gives a block
    // back to where it came from; null is ignored.
    void* pv_AllocPointer(unsigned int size);
    void pv_Free(void* block);
    // Every proxy buffer and plane given back.
    void CleanUpPreviewBuffers();
    // The suites given back to the basic suite they came from.
    void ReleaseSuites();

    // -- The filter call

    static void SetPreviewStuff(FilterRecord* record);
    // The Prepare step: the record becomes current, the preview is switched
    // off when the record lacks the display or advance-state procedure, and
    // the preview's memory and 100000 bytes are added to the buffer space
    // asked for (saturating), unless that already exceeds the maximum:
    // result -108 then.
    static void DoPreviewPrepare(FilterRecord* record, short& result);
    // Two proxies of 1014 x 1014 of each image plane, and of the
    // transparency, layer and inverted layer masks a layered image has.
    static std::uint64_t CalcPreviewMem();
    // The planes a proxy pixel holds: by the mode's table, else the input's
    // layer planes (when 1 to the record's planes), else the record's planes.
    static int GetImagePlanes();
    // The mode the host shows a proxy of the record's mode in.
    static int DisplayMode(int mode);
    // The record prepared for a filter run on the proxy (when the filter
    // can run on a reduced image), then the dialog's DoSetupPreview.
    void SetupFilter();
    // The output and (with an automatic mask) mask rectangles as they were
    // before the render.
    void DoPreviewFilterCleanUp();
    // Asks the host for a proxy of the filter rectangle at the step
    // _CalcProxyRect finds, when that differs from the record's input rate;
    // the advance-state answer, or 0.
    short PossiblyReloadPreviewData(FilterRecord* record, int maxWidth, int maxHeight);

    // -- Drawing

    // The preview in the visible part of the content.
    void DrawBounds(Dravon::CViewState const& state) override;
    // One render of the content (bounds in logical units) into the port.
    bool DrawPreviewImage(Dravon::CSystemPort* port, Dravon::CRectL const& content, Dravon::CRectL const& view,
                          Dravon::CRectL const& draw, double zoom);
    // A host-made proxy shown straight from the record's output, centred in
    // the view; false when the process is not a filter.
    bool ShowOutputBuffer(Dravon::CSystemPort* port, Dravon::CRectL content, Dravon::CRectL view,
                          Dravon::CRectL draw, double zoom);
    // The display rectangle of a size around (x, y) of the image: within
    // the image, shifted back inside where clipping cut it, its size cut to
    // multiples of the step. The filter rectangle with the host proxy.
    void Centerrect(int x, int y, int width, int height, VRect* rect) const;
    // The display size from the display rectangle: magnified (mode 0) or
    // reduced (mode 1); and its row bytes.
    void SetupDisplay(int mode);
    // White, and "Insufficient free memory." in the middle.
    void WriteErrorText(Dravon::CSystemPort* port, Dravon::CRectL const& rect);

    // One opacity for a whole row of samples (8, 16 and float).
    static void blende(unsigned char* destination, unsigned char* source, unsigned char* opacity, short samples);
    static void blende16(unsigned short* destination, unsigned short* source, unsigned char* opacity, short samples);
    static void blende32(float* destination, float* source, unsigned char* opacity, short samples);

    // -- The state of the last render, for its users and its tests

    VRect GetDisplayRect() const { return mDisplayRect; }
    VRect GetSectionRect() const { return mSectionRect; }
    std::int32_t GetDisplayWidth() const { return mDisplayWidth; }
    std::int32_t GetDisplayHeight() const { return mDisplayHeight; }
    std::int32_t GetDisplayRowBytes() const { return mDisplayRowBytes; }
    std::int16_t GetProxyWidth() const { return mProxyWidth; }
    std::int16_t GetProxyHeight() const { return mProxyHeight; }
    int GetPlanes() const { return mPlanes; }
    // The proxy's pixels, its transparency, and its layer and inverted layer
    // masks (null where there are none).
    void const* GetOutputPixels() const { return mOutPixels; }
    void const* GetOutputMask() const { return mOutMask; }
    void const* GetOutputLayerMask(int index) const;
    void const* GetOutputInvertedLayerMask(int index) const;
    bool IsCancelled() const { return mCancelled; }
    bool HasError() const { return mError; }
    bool IsErrorShown() const { return mErrorShown; }
    bool IsTracking() const { return mTracking; }
    bool IsRefilterPending() const { return mRefilter; }
    void SetTracking(bool tracking) { mTracking = tracking; }
    // The three options of the filter passes: the input rectangle is the
    // output's; the input asks for every plane up to the output's last; the
    // mask rectangle is the output's rather than the input's.
    void SetPassOptions(bool inputIsOutput, bool allPlanes, bool maskFromOutput);

    // -- Public state for derived panes and dialogs

    DrawHook mDrawHook = nullptr;
    ClickHook mClickHook = nullptr;
    CursorHook mCursorHook = nullptr;
    ScaleChangedHook mScaleChangedHook = nullptr;
    void* mHookContext = nullptr;
    bool mScrollWithScale = false;
    bool mInteractive = true;
    // The port is clipped to the view rectangle while the preview draws.
    bool mClipToView = false;

protected:
    // The steps of a render (DrawPreviewImage runs them).
    void DrawPreview(Dravon::CSystemPort* port);
    unsigned short DoFillPreviewBuffer();
    unsigned short FillPreviewBuffer();
    unsigned short DoHostFillPreviewBuffer();
    unsigned short CopyBuffers();
    unsigned short DoPreviewFilter(Dravon::CSystemPort* port);
    unsigned short DoLowResPreviewFilter();
    unsigned short DoHighResPreviewFilter(Dravon::CSystemPort* port);
    unsigned short CopyFilteredBuffers();
    void DisplayPreviewBuffer(Dravon::CSystemPort* port);
    // One proxy row (and its transparency row) from one host row of pixels
    // `hostSamples` samples wide: a pixel's first planes, and the sample
    // after them as the transparency when there is a row for it; every
    // step-th host pixel, each written magnification times. `pixels` proxy
    // pixels are written.
    void Sample(void const* host, void* proxy, void* mask, zoom_tag zoom, int pixels, int hostSamples);
    // The same for the layer-mask sample at `index` of each host pixel.
    void Samplelayermask(void const* host, void* plane, zoom_tag zoom, int pixels, int hostSamples, int index);
    // One plane of the host's output (samples `advance` bytes apart) into a
    // proxy plane row: every step-th sample, each `magnification` times, the
    // row copied magnification - 1 times below (rows `rowBytes` apart),
    // blended by the selection's opacities (one a proxy pixel) when given.
    void SampleOutputMask(void const* source, void* destination, std::uint8_t const* mask, int step,
                          int magnification, int length, int advance, int depth, std::int32_t rowBytes, int rows);

private:
    // What the record says of the planes beyond the image planes.
    struct ExtraPlanes {
        int transparency = 0;
        int layerMasks = 0;
        int invertedMasks = 0;
        int nonLayer = 0;
        int Count() const { return transparency + layerMasks + invertedMasks + nonLayer; }
    };
    static ExtraPlanes InputExtras(FilterRecord const& record);
    static ExtraPlanes OutputExtras(FilterRecord const& record);
    // The layered image's planes beyond the image planes, which the proxy
    // keeps (not floating, with layer planes).
    static bool HasLayerPlanes(FilterRecord const& record);
    int SampleBytes() const;
    // Buffers for a proxy of at least width x height pixels, made anew when
    // the ones there are smaller; false when the pixels cannot be had.
    bool EnsureBuffers(std::int64_t width, std::int64_t height);
    bool AllocateBuffers(std::int64_t width, std::int64_t height);
    // The request fields every step sets: padding, planes, rates.
    void SetRequestPlanes(FilterRecord& record, bool allPlanes);
    void SetPadding(FilterRecord& record) const;
    // The record's rectangles kept before, and given back after, a pass.
    void SaveRectangles(FilterRecord const& record);
    void RestoreRectangles(FilterRecord& record);

    // What the record says of the host's output and mask data: the
    // rectangles and planes asked for, and the data handed out for them.
    struct Delivery {
        FilterRecord const* record = nullptr;
        Rect outRect {};
        Rect maskRect {};
        std::int16_t outLoPlane = 0;
        std::int16_t outHiPlane = -1;
        void const* outData = nullptr;
        void const* maskData = nullptr;
        std::int32_t outRowBytes = 0;
        std::int32_t maskRowBytes = 0;

        static Delivery Of(FilterRecord const& record);
        bool SameData(Delivery const& other) const;
        bool SameRequest(Delivery const& other) const;
    };
    // The pane writes the record's request fields without asking the host
    // (a pass gives the rectangles back, a run is set up): the data the
    // host handed out still belongs to what it was asked for. Before each
    // such write the pane keeps what the record said, unless it keeps it
    // already for the data the record holds.
    void KeepDelivery(FilterRecord const& record);
    // The host asked with the record's request fields; once it answers 0 the
    // record describes its data again.
    short AskHost(FilterRecord& record);
    // Whether the record's request fields describe the data it holds: so
    // unless the pane has written them since the host handed the data out.
    // A host asked since by others hands out other data or row bytes; one
    // that hands the same block out again for other fields is not told
    // apart, so then the fields count only when they are the kept ones.
    bool DescribesHostData(FilterRecord const& record) const;
    // An advance-state answer other than 0: the rectangles back, and the
    // render's answer (interrupted for a cancel, failed otherwise).
    unsigned short HostFailure(FilterRecord& record, short code);
    // The record's output (its rectangle at `rate`, 1 or the sampling step)
    // blended into the proxy: every pixel the proxy shows, each as large as
    // the magnification.
    unsigned short BlendOutput(FilterRecord const& record, std::int32_t rate);
    // The selection's opacities of `count` pixels of row y of the request's
    // coordinates from x, every `step`-th; 255 where the mask data does not
    // reach.
    std::uint8_t const* MaskRow(FilterRecord const& record, std::int32_t y, std::int32_t x, int count, int step);
    // One proxy row at (row, column) from a host row: the planes, the
    // transparency and the layer masks the host pixels carry.
    void SampleRow(void const* host, std::int32_t row, std::int32_t column, zoom_tag zoom, int pixels,
                   int hostSamples);
    // The proxy's pixels and planes of a row segment copied to the `rows`
    // rows below it.
    void CopyRowDown(std::int32_t row, std::int32_t column, int pixels, int rows);
    // The proxy pixel and plane sample at (row, column).
    std::uint8_t* PixelAt(std::int32_t row, std::int32_t column) const;
    static std::uint8_t* PlaneAt(void* plane, std::int32_t row, std::int32_t column, std::int32_t rowBytes,
                                 int bytes);
    std::int32_t PlaneRowBytes() const { return mPlanes > 0 ? mDisplayRowBytes / mPlanes : 0; }
    // Every `step`-th of `count` pixels `pixelBytes` apart, `takeBytes` of
    // each from `offset`, gathered into the row; the source itself when it
    // is already so and aligned to `alignment`.
    static void const* Gather(std::vector<std::uint8_t>& into, void const* source, int count, int pixelBytes,
                              int step, int offset, int takeBytes, int alignment);
    // `pixels` pixels from `count` source pixels each written `times` times.
    void Magnify(void* destination, void const* source, int pixels, int bytes, int times);
    void RememberFactors() { mLastZoomState = mZoomState; }
    void ClearRenderFlags()
    {
        mProxyDirty = false;
        mKeepDisplayRect = false;
    }

    // The fields' first values and the first scaling, once the zoom pane
    // is built.
    void Setup();

    PDialog* mDialog = nullptr;
    // The backing scale factor the pane last knew.
    double mBackingFactor = 1.0;
    std::unique_ptr<Dravon::CIconCursor> mDialCursor;

    bool mEraseBackground = true;
    bool mProxyDirty = true;
    bool mKeepDisplayRect = false;
    bool mPreviewEnabled = true;
    bool mRefilter = true;
    bool mTracking = false;

    // The proxy.
    std::int16_t mPlanes = 0;
    std::int16_t mProxyWidth = 0;
    std::int16_t mProxyHeight = 0;
    std::int32_t mDisplayWidth = 0;
    std::int32_t mDisplayHeight = 0;
    std::int32_t mDisplayRowBytes = 0;
    std::int32_t mPrevRowBytes = 0;
    std::int32_t mTotalBytes = 0;
    std::int32_t mPlaneBytes = 0;
    zoom_tag mZoomState {1, 1};
    zoom_tag mLastZoomState {1, 1};
    VRect mDisplayRect {};
    VRect mSectionRect {};
    Rect mVisibleRect {};
    // Where the display rectangle's top left lies in the view (logical
    // units), when the render took the image pixels under the view; else
    // the display is centred in the visible rectangle.
    bool mPlacedUnderView = false;
    Dravon::CPointL mDisplayOrigin;
    void* mOutPixels = nullptr;
    void* mOutMask = nullptr;
    void** mOutLayerMasks = nullptr;
    void** mOutInvertedMasks = nullptr;
    void* mSparePixels = nullptr;
    void* mSpareMask = nullptr;
    void** mSpareLayerMasks = nullptr;
    void** mSpareInvertedMasks = nullptr;
    // The plane counts the arrays were made with.
    int mLayerMaskCount = 0;
    int mInvertedMaskCount = 0;
    Rect mSavedInRect {};
    Rect mSavedOutRect {};
    Rect mSavedMaskRect {};
    // What the record said before the pane first wrote its request fields
    // without asking, while it has not asked since.
    Delivery mKeptDelivery;
    bool mDeliveryKept = false;
    bool mSparePixelsPresent = true;
    bool mSpareMaskPresent = true;
    bool mSpareLayerMasksPresent = true;
    bool mSpareInvertedMasksPresent = true;
    bool mOutMaskPresent = true;
    bool mOutLayerMasksPresent = true;
    bool mOutInvertedMasksPresent = true;
    bool mError = false;
    bool mLowResPass = false;
    bool mInputIsOutput = false;
    bool mAllPlanes = false;
    bool mMaskFromOutput = false;
    BufferSuite1 const* mBufferSuite = nullptr;
    ColorSpaceSuite1 const* mColorSpaceSuite = nullptr;
    SPBasicSuite* mSuiteSource = nullptr;
    bool mCancelled = false;

    VRect mLastRect {-1000, -1000, -1000, -1000};
    VRect mLastRect2 {-1000, -1000, -1000, -99};
    std::int32_t mLastPosition = -1000;
    int mPadding = -2;
    VRect mPaddingOffsets {};
    bool mErrorShown = false;

    // Rows the passes gather the filtered samples and opacities into.
    std::vector<std::uint8_t> mFilteredRow;
    std::vector<std::uint8_t> mPlaneRow;
    std::vector<std::uint8_t> mOpacityRow;
    std::vector<std::uint8_t> mWideRow;
    std::vector<std::uint8_t> mWideOpacityRow;
    std::vector<RowReplication> mReplications;
};

} // namespace Project
