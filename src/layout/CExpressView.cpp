/*
 * Turns a layout text into windows and panes, or into the measured size of a pane. The public
 * forms first set the places (owner, parent, window, context, measure result), then Make evaluates
 * the text in a fresh generator and global scope. DoCalculate, DoCreate and DoRecordMeasure work
 * on those same places and on the metrics, so a window has to be calculated before the panes
 * inside it have a context to be measured in. The places are cleared again afterwards, also after
 * an exception, because they point to objects this class does not keep. The forms for blocks and
 * resources only fetch the text and pass it on, and the free functions do the same with a
 * temporary CExpressView.
 */
#include "layout/CExpressView.h"

#include <memory>
#include <type_traits>

#include "core/CBlock.h"
#include "core/CProcess.h"
#include "core/CResourcePort.h"
#include "layout/CExpressViewScope.h"
#include "layout/CLyxaGenerator.h"
#include "layout/CPaneBuilderBase.h"
#include "layout/CWindowBuilderBase.h"
#include "layout/LyxaSetGlobals.h"
#include "views/CContext.h"
#include "views/CPane.h"
#include "windows/CWindow.h"

#include <exception>

#include "core/DebugLog.h"

namespace Dravon {
namespace {

// The resource type of layout texts, 'LYXf'.
constexpr unsigned int kLayoutType = 0x4C595866u;

// The keys of the metrics, in index order; the outsets have a second name
// that is read when the first is absent.
struct MetricKeys {
    char const* first;
    char const* second;
};

// The position in this table is the metric's index, so an entry added or moved here needs the same
// change in the index constants. An entry left out at the end would have a null first name, which
// ReadMetrics would pass on to GetVariable.
constexpr MetricKeys kMetricKeys[CExpressView::kMetricCount] = {
    {"placement", nullptr},      {"horizontal", nullptr},     {"vertical", nullptr},
    {"child_horizontal", nullptr}, {"child_vertical", nullptr}, {"width", nullptr},
    {"height", nullptr},         {"left", nullptr},           {"top", nullptr},
    {"right", nullptr},          {"bottom", nullptr},         {"left_offset", nullptr},
    {"top_offset", nullptr},     {"margin", nullptr},         {"margin_width", nullptr},
    {"margin_height", nullptr},  {"margin_left", nullptr},    {"margin_top", nullptr},
    {"margin_right", nullptr},   {"margin_bottom", nullptr},  {"outset", nullptr},
    {"outset_width", "width_outset"}, {"outset_height", "height_outset"}, {"outset_left", "left_outset"},
    {"outset_top", "top_outset"}, {"outset_right", "right_outset"}, {"outset_bottom", "bottom_outset"},
    {"cushion", nullptr},        {"cushion_x", nullptr},      {"cushion_y", nullptr},
    {"cushion_left", nullptr},   {"cushion_top", nullptr},    {"cushion_right", nullptr},
    {"cushion_bottom", nullptr}, {"spacing", nullptr},        {"inset", nullptr},
    {"top_inset", nullptr},
};

// The metrics from index 1 to 4 hold alignments. Together with the placement at index 0 they use 0
// for "not given", while the metrics after them use kUndefinedMetric.
constexpr int kFirstAlignment = CExpressView::kHorizontal;
constexpr int kLastAlignment = CExpressView::kChildVertical;

// The language's alignment codes 1 to 5 (fill, center, proportional, left
// or top, right or bottom) as metric codes, and back.
constexpr int kAlignmentOfCode[5] = {kLyxaAlignment_Fill, kLyxaAlignment_Center, kLyxaAlignment_Proportional,
                                     kLyxaAlignment_Start, kLyxaAlignment_End};
// Indexed by the metric value less one: value 1 goes back to code 4, and value 4 to code 1. The
// two tables must stay inverse to each other, or a metric read and written again would change.
constexpr int kCodeOfAlignment[5] = {4, 5, 2, 1, 3};

// In the order of kOutsetLeft to kOutsetBottom, since WriteMetrics finds a side by its distance
// from kOutsetLeft.
char const* const kOutsetSides[4] = {"left_outset", "top_outset", "right_outset", "bottom_outset"};

// A block's bytes with a NUL after them.
std::unique_ptr<char[]> TerminatedCopy(CBlock const& block)
{
    auto text = std::make_unique<char[]>(block.Size() + 1);
    if (block.Size() != 0)
        block.Get(0, block.Size(), text.get(), 0);
    text[block.Size()] = '\0';
    return text;
}

// The text of the module's layout resource; null when there is none.
template <class Key>
std::unique_ptr<char[]> LayoutResource(Key key)
{
    // Only a key of exactly type short is looked up by number; any other type takes the branch by
    // name. A resource that exists but is empty gives an empty text, not null, so callers still
    // evaluate it.
    CObjectBlock block;
    CResourcePort const port(GetModuleResourcePort(), false);
    bool found = false;
    if constexpr (std::is_same_v<Key, short>)
        found = port.GetByID(block, kLayoutType, key, true);
    else
        found = port.GetByName(block, kLayoutType, key, true);
    return found ? TerminatedCopy(block) : nullptr;
}

} // namespace

// SetDefaultMetrics deletes mGenerator, so that member must already be null when this body runs.
CExpressView::CExpressView() { SetDefaultMetrics(); }

CExpressView::~CExpressView() { delete mGenerator; }

// Also drops the generator and the places, so it must not be called while Make is evaluating a
// text: the generator in use would go.
void CExpressView::SetDefaultMetrics()
{
    for (int i = 0; i < kMetricCount; ++i)
        mMetrics[i] = i <= kLastAlignment ? 0 : kUndefinedMetric;
    delete mGenerator;
    mGenerator = nullptr;
    ClearPlaces();
}

// Forgets the pointers without deleting anything. Whoever still has to delete a window found in
// mWindow must copy it out before this call.
void CExpressView::ClearPlaces()
{
    mOwner = nullptr;
    mParentView = nullptr;
    mTargetWindow = nullptr;
    mWindow = nullptr;
    mContext = nullptr;
    mMeasureResult = nullptr;
    mClientData = nullptr;
}

// The stored value is the code plus one, which keeps 0 free for "none": code 0 becomes 1, code 2
// becomes 3, and code 3 or -1 gives none.
ELyxaPlacement CExpressView::IntToPlacement(int value)
{
    return value >= 0 && value <= 2 ? static_cast<ELyxaPlacement>(value + 1) : kLyxaPlacement_None;
}

// Answers 0 for the first placement and for a value out of range alike, so WriteMetrics tests for
// an unset placement before it calls this.
int CExpressView::PlacementToInt(ELyxaPlacement placement)
{
    return placement >= kLyxaPlacement_Column && placement <= kLyxaPlacement_Offscreen ? placement - 1 : 0;
}

// The flag says whether the alignment is a horizontal one. Both directions share one table, so it
// does not affect the result.
ELyxaAlignment CExpressView::IntToAlignment(int value, bool)
{
    return value >= 1 && value <= 5 ? static_cast<ELyxaAlignment>(kAlignmentOfCode[value - 1]) : kLyxaAlignment_None;
}

int CExpressView::AlignmentToInt(ELyxaAlignment alignment, bool)
{
    return alignment >= 1 && alignment <= 5 ? kCodeOfAlignment[alignment - 1] : 0;
}

// Every metric is reset first, so nothing carries over from the statement read before, and a null
// scope leaves just the defaults.
void CExpressView::ReadMetrics(CExpressionScope const* scope)
{
    for (int i = 0; i < kMetricCount; ++i)
        mMetrics[i] = i <= kLastAlignment ? 0 : kUndefinedMetric;
    if (!scope)
        return;
    // Only a value found is converted: a code not given stays 0, which the
    // layout's code 0 (a column) would not.
    for (int i = 0; i < kMetricCount; ++i) {
        int value = 0;
        // The second name is asked for only when the first is not found; if both are given, the
        // first wins.
        if (!scope->GetVariable(kMetricKeys[i].first, &value)
            && !(kMetricKeys[i].second && scope->GetVariable(kMetricKeys[i].second, &value)))
            continue;
        if (i == kPlacement)
            value = IntToPlacement(value);
        else if (i >= kFirstAlignment && i <= kLastAlignment)
            value = IntToAlignment(value, i == kHorizontal || i == kChildHorizontal);
        mMetrics[i] = value;
    }
}

// Writes only what is set, so a variable the scope already has keeps its value when its metric is
// undefined. Outsets for width, height and single sides go out under the side names, which
// ReadMetrics accepts as second names.
void CExpressView::WriteMetrics(CExpressionScope* scope) const
{
    if (!scope)
        return;
    if (mMetrics[kPlacement] != 0)
        scope->SetVariable(kMetricKeys[kPlacement].first,
                           PlacementToInt(static_cast<ELyxaPlacement>(mMetrics[kPlacement])));
    for (int i = kFirstAlignment; i <= kLastAlignment; ++i) {
        if (mMetrics[i] != 0)
            scope->SetVariable(kMetricKeys[i].first, AlignmentToInt(static_cast<ELyxaAlignment>(mMetrics[i]),
                                                                    i == kHorizontal || i == kChildHorizontal));
    }
    // Rising index order lets the narrower outset win, because it is written later. With outset 4
    // and outset_left 10, all four sides are first set to 4, then left_outset is replaced by 10
    // and the other three stay at 4.
    for (int i = kWidth; i < kMetricCount; ++i) {
        int const value = mMetrics[i];
        if (!IsDefined(value))
            continue;
        switch (i) {
        case kOutset:
            scope->SetVariable("outset", value);
            for (char const* side : kOutsetSides)
                scope->SetVariable(side, value);
            break;
        case kOutsetWidth:
            // A width outset is the left and right sides, entries 0 and 2; a height outset is the
            // top and bottom, entries 1 and 3.
            scope->SetVariable(kOutsetSides[0], value);
            scope->SetVariable(kOutsetSides[2], value);
            break;
        case kOutsetHeight:
            scope->SetVariable(kOutsetSides[1], value);
            scope->SetVariable(kOutsetSides[3], value);
            break;
        case kOutsetLeft:
        case kOutsetTop:
        case kOutsetRight:
        case kOutsetBottom:
            scope->SetVariable(kOutsetSides[i - kOutsetLeft], value);
            break;
        default:
            scope->SetVariable(kMetricKeys[i].first, value);
            break;
        }
    }
}

// Evaluates the text with the places as they stand; it neither sets nor clears them, which is left
// to the callers. Answers null for a null text or when no scope can be made. It cannot be nested
// on one object, since a second call would delete the generator the first is still using.
CView* CExpressView::Make(char const* text)
{
    delete mGenerator;
    mGenerator = nullptr;
    if (!text)
        return nullptr;
    // The scope and the generator go at the end, also when something throws.
    struct Evaluation {
        CExpressView& view;
        std::unique_ptr<CExpressViewScope> global;
        ~Evaluation()
        {
            // The order matters: the generator lets go of the scope before the scope is destroyed,
            // and the scope goes before the generator it was made with.
            if (view.mGenerator)
                view.mGenerator->SetGlobalScope(nullptr);
            global.reset();
            delete view.mGenerator;
            view.mGenerator = nullptr;
        }
    } evaluation{*this, nullptr};
    mGenerator = new CLyxaGenerator(*this, mMeasureResult != nullptr);
    evaluation.global = CExpressViewScope::Make(nullptr, mGenerator, nullptr, nullptr, 1);
    if (!evaluation.global)
        return nullptr;
    mGenerator->SetGlobalScope(evaluation.global.get());
    LyxaSetGlobals(*this);
    CViewBuilderBase::SetBuilderGlobals(*this);
    // The cast does not adjust the pointer, so the value has to have started out as a CView*,
    // which is the type DoCreate answers.
    auto* const root = reinterpret_cast<CView*>(evaluation.global->EvaluateViewDefinition(text));
    // Tested only now because DoCalculate may have set the context during the evaluation.
    if (mContext)
        mContext->DefaultDrawState();
    return root;
}

// The caller owns the window returned. Null means that the text's root was not a window; whatever
// had been built by then is deleted.
CWindow* CExpressView::MakeWindow(char const* text, CExecutable* owner)
{
    ClearPlaces();
    mOwner = owner ? owner : CProcess::Get();
    CView* root = nullptr;
    try {
        root = Make(text);
    } catch (...) {
        // A window built before the failure is no one's yet.
        delete mWindow;
        ClearPlaces();
        throw;
    }
    // Copied before ClearPlaces, which would lose the only pointer to a window that is not the
    // root.
    CWindow* const built = mWindow;
    ClearPlaces();
    auto* const window = dynamic_cast<CWindow*>(root);
    if (!window) {
        delete root;
        if (built != root)
            delete built;
        return nullptr;
    }
    window->ApplyWindowState();
    window->InitializeHierarchy();
    return window;
}

// The window stays the caller's in every case, also when the text throws. With mTargetWindow set,
// DoCalculate fills this window instead of building one, and DoCreate then answers it as the root.
void CExpressView::BuildWindow(char const* text, CWindow& window)
{
    ClearPlaces();
    mOwner = window.GetOwnerExecutable();
    mTargetWindow = &window;
    CView* root = nullptr;
    try {
        root = Make(text);
    } catch (...) {
        ClearPlaces();
        throw;
    }
    ClearPlaces();
    if (root == &window) {
        window.ApplyWindowState();
        window.InitializeHierarchy();
    } else {
        // The root is something other than the caller's window, so it is not kept.
        delete root;
    }
}

void CExpressView::RunWindow(char const* text, CExecutable* owner)
{
    // The window lives exactly as long as the call: it is deleted when Run returns or throws.
    // Nothing runs if the text gives no window.
    std::unique_ptr<CWindow> const window(MakeWindow(text, owner));
    if (window)
        window->Run();
}

// Because mWindow and mContext start as the parent's, a window statement normally builds nothing;
// it can build one only when the parent has neither. Answers null when the root is not a pane.
CPane* CExpressView::MakePane(char const* text, CView& parent, void* clientData)
{
    ClearPlaces();
    mParentView = &parent;
    mContext = parent.GetContext();
    mWindow = parent.GetWindow();
    mClientData = clientData;
    CWindow* const parentWindow = mWindow;
    // A window statement may build a window of its own, which belongs to
    // no one when the root is a pane.
    auto const builtWindow = [this, parentWindow] { return mWindow != parentWindow ? mWindow : nullptr; };
    CView* root = nullptr;
    try {
        root = Make(text);
    } catch (...) {
        // Must come before ClearPlaces, as the lambda reads mWindow at the moment it is called.
        delete builtWindow();
        ClearPlaces();
        throw;
    }
    CWindow* const built = builtWindow();
    ClearPlaces();
    auto* const pane = dynamic_cast<CPane*>(root);
    if (!pane) {
        // A window statement answers the parent's own window, which is not
        // ours to delete.
        if (root != parentWindow && root != built)
            delete root;
        delete built;
        return nullptr;
    }
    // The root pane went into the parent; a window built on the way holds
    // only its own statements.
    delete built;
    // A pane added to a parent that is not yet initialised is not initialised here either.
    if (parent.IsInitialized())
        pane->InitializeHierarchy();
    return pane;
}

// Answers (0, 0) when nothing was recorded. If an exception comes after a size was recorded, that
// size is still answered.
CPointL CExpressView::MeasurePane(char const* text, CWindow& window, void* clientData)
{
    CPointL result(0, 0);
    ClearPlaces();
    mContext = &window;
    mWindow = &window;
    mClientData = clientData;
    mMeasureResult = &result;
    // Measuring never fails its caller; debug builds write down what went
    // wrong.
    try {
        Make(text);
    } catch (std::exception const& e) {
#ifndef NDEBUG
        DebugMessage(e.what(), __FILE__, __LINE__, false);
#endif
    } catch (...) {
#ifndef NDEBUG
        DebugMessage("MeasurePane: an exception", __FILE__, __LINE__, false);
#endif
    }
    // mMeasureResult points to the local result, so it must not outlive this call.
    ClearPlaces();
    return result;
}

// The first step for a statement: a window is built here, or the target window filled, and a pane
// is measured. DoCreate later finishes or builds from the same metrics object. A class name whose
// builder is of neither kind does nothing.
void CExpressView::DoCalculate(char const* className)
{
    CViewBuilderBase* const builder = CViewBuilderBase::GetBuilder(className);
    if (auto* const windowBuilder = dynamic_cast<CWindowBuilderBase*>(builder)) {
        // When measuring, mWindow and mContext are already the caller's window, and nothing may be
        // built in it.
        if (IsMeasuring())
            return;
        if (mTargetWindow) {
            windowBuilder->Calculate(*this);
            mTargetWindow->BuildWindow();
            mWindow = mTargetWindow;
            mContext = mTargetWindow;
        } else if (!mWindow && !mContext) {
            windowBuilder->Calculate(*this);
            CWindow* const window = windowBuilder->Build(mOwner, *this);
            if (!window)
                return;
            try {
                window->BuildWindow();
            } catch (...) {
                // mWindow is set only after BuildWindow succeeds, so the cleanup in MakeWindow and
                // MakePane cannot see this window. It is deleted here, and the null places keep
                // them from deleting it again.
                mWindow = nullptr;
                mContext = nullptr;
                delete window;
                throw;
            }
            mWindow = window;
            mContext = window;
        }
    } else if (auto* const paneBuilder = dynamic_cast<CPaneBuilderBase*>(builder)) {
        if (mContext)
            paneBuilder->Measure(*mContext, *this);
    }
}

// For a window, answers the one DoCalculate settled on, or null if there is none. A pane goes into
// the given parent.
CView* CExpressView::DoCreate(char const* className, CView* parent)
{
    CViewBuilderBase* const builder = CViewBuilderBase::GetBuilder(className);
    if (auto* const windowBuilder = dynamic_cast<CWindowBuilderBase*>(builder)) {
        if (!mWindow)
            return nullptr;
        windowBuilder->Finish(*mWindow, *this);
        return mWindow;
    }
    if (auto* const paneBuilder = dynamic_cast<CPaneBuilderBase*>(builder)) {
        // A root pane has no parent of its own and goes into the view given to MakePane. In the
        // other forms mParentView is null, so a root pane is not built.
        CView* const into = parent ? parent : mParentView;
        return into ? paneBuilder->Build(*into, *this) : nullptr;
    }
    return nullptr;
}

// Does nothing unless MeasurePane is running. Each call replaces the size before it, so the last
// one recorded counts.
void CExpressView::DoRecordMeasure()
{
    if (mMeasureResult)
        *mMeasureResult = CPointL(mMetrics[kWidth], mMetrics[kHeight]);
}

// The forms from a block and from resources.

CView* CExpressView::MakeFromBlock(CBlock const& block) { return Make(TerminatedCopy(block).get()); }

// Goes straight to Make without setting an owner, parent or context, unlike the window and pane
// forms.
CView* CExpressView::MakeFromResourceID(short id)
{
    auto const text = LayoutResource(id);
    return text ? Make(text.get()) : nullptr;
}

CView* CExpressView::MakeFromResourceName(char const* name)
{
    auto const text = LayoutResource(name);
    return text ? Make(text.get()) : nullptr;
}

CWindow* CExpressView::MakeWindowFromBlock(CBlock const& block, CExecutable* owner)
{
    // The temporary copy lives until the end of the full expression, so the text stays valid for
    // the whole call.
    return MakeWindow(TerminatedCopy(block).get(), owner);
}

CWindow* CExpressView::MakeWindowFromResourceID(short id, CExecutable* owner)
{
    auto const text = LayoutResource(id);
    return text ? MakeWindow(text.get(), owner) : nullptr;
}

CWindow* CExpressView::MakeWindowFromResourceName(char const* name, CExecutable* owner)
{
    auto const text = LayoutResource(name);
    return text ? MakeWindow(text.get(), owner) : nullptr;
}

void CExpressView::BuildWindowFromBlock(CBlock const& block, CWindow& window)
{
    BuildWindow(TerminatedCopy(block).get(), window);
}

void CExpressView::BuildWindowFromResourceID(short id, CWindow& window)
{
    // Without the resource the window is left untouched, and the caller is not told.
    if (auto const text = LayoutResource(id))
        BuildWindow(text.get(), window);
}

void CExpressView::BuildWindowFromResourceName(char const* name, CWindow& window)
{
    if (auto const text = LayoutResource(name))
        BuildWindow(text.get(), window);
}

void CExpressView::RunWindowFromBlock(CBlock const& block, CExecutable* owner)
{
    RunWindow(TerminatedCopy(block).get(), owner);
}

void CExpressView::RunWindowFromResourceID(short id, CExecutable* owner)
{
    if (auto const text = LayoutResource(id))
        RunWindow(text.get(), owner);
}

void CExpressView::RunWindowFromResourceName(char const* name, CExecutable* owner)
{
    if (auto const text = LayoutResource(name))
        RunWindow(text.get(), owner);
}

CPane* CExpressView::MakePaneFromBlock(CBlock const& block, CView& parent, void* clientData)
{
    return MakePane(TerminatedCopy(block).get(), parent, clientData);
}

CPane* CExpressView::MakePaneFromResourceID(short id, CView& parent, void* clientData)
{
    auto const text = LayoutResource(id);
    // Null can mean either that the resource is absent or that its root is not a pane.
    return text ? MakePane(text.get(), parent, clientData) : nullptr;
}

CPane* CExpressView::MakePaneFromResourceName(char const* name, CView& parent, void* clientData)
{
    auto const text = LayoutResource(name);
    return text ? MakePane(text.get(), parent, clientData) : nullptr;
}

CPointL CExpressView::MeasurePaneFromBlock(CBlock const& block, CWindow& window, void* clientData)
{
    return MeasurePane(TerminatedCopy(block).get(), window, clientData);
}

CPointL CExpressView::MeasurePaneFromResourceID(short id, CWindow& window, void* clientData)
{
    auto const text = LayoutResource(id);
    // An absent resource gives the same (0, 0) as a text that recorded no size.
    return text ? MeasurePane(text.get(), window, clientData) : CPointL(0, 0);
}

CPointL CExpressView::MeasurePaneFromResourceName(char const* name, CWindow& window, void* clientData)
{
    auto const text = LayoutResource(name);
    return text ? MeasurePane(text.get(), window, clientData) : CPointL(0, 0);
}

// The pane outlives the temporary view: it belongs to the parent, and the view's destructor
// deletes only its generator. A fresh view for each call also means that no metrics or places pass
// from one call to the next.
CPane* MakeLyxaPane(char const* text, CView& parent, void* clientData)
{
    CExpressView view;
    return view.MakePane(text, parent, clientData);
}

CPane* MakeLyxaPaneFromBlock(CBlock const& block, CView& parent, void* clientData)
{
    CExpressView view;
    return view.MakePaneFromBlock(block, parent, clientData);
}

CPane* MakeLyxaPaneFromResourceID(short id, CView& parent, void* clientData)
{
    CExpressView view;
    return view.MakePaneFromResourceID(id, parent, clientData);
}

CPane* MakeLyxaPaneFromResourceName(char const* name, CView& parent, void* clientData)
{
    CExpressView view;
    return view.MakePaneFromResourceName(name, parent, clientData);
}

CPointL MeasureLyxaPane(char const* text, CWindow& window, void* clientData)
{
    CExpressView view;
    return view.MeasurePane(text, window, clientData);
}

CPointL MeasureLyxaPaneFromBlock(CBlock const& block, CWindow& window, void* clientData)
{
    CExpressView view;
    return view.MeasurePaneFromBlock(block, window, clientData);
}

CPointL MeasureLyxaPaneFromResourceID(short id, CWindow& window, void* clientData)
{
    CExpressView view;
    return view.MeasurePaneFromResourceID(id, window, clientData);
}

CPointL MeasureLyxaPaneFromResourceName(char const* name, CWindow& window, void* clientData)
{
    CExpressView view;
    return view.MeasurePaneFromResourceName(name, window, clientData);
}

} // namespace Dravon
