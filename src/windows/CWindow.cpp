/*
 * Configures a framework window and builds and takes down the native window behind it. The
 * constructors record class, features and state; MakeWindow turns class and features into option
 * bits, a platform kind, control attributes and a neighbour in the window order, and MakeOSWindow
 * then creates the native window with its delegate and content view. The delegate is the link
 * back, and lookups from native to framework windows go through it. DisposeOSWindow cuts those
 * links before it closes the native window and then resets the options and the port.
 */
#include "windows/CWindow.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <new>
#include <vector>

#include "core/CException.h"
#include "core/CProcess.h"
#include "core/CoordinateCast.h"
#include "core/PlatformGeometry.h"
#include "graphics/CBrush.h"
#include "graphics/CDrawTools.h"
#include "layout/CExpressView.h"
#include "layout/CWindowBuilder.h"
#include "layout/LyxaReaders.h"
#include "plat/ui/Application.h"
#include "plat/ui/Window.h"
#include "views/CSizeBox.h"
#include "views/CViewState.h"
#include "windows/CDesktop.h"
#include "windows/STRAVELLCocoaContentView.h"
#include "windows/STRAVELLCocoaFieldEditor.h"
#include "windows/STRAVELLCocoaPanel.h"
#include "windows/STRAVELLCocoaWindow.h"
#include "windows/STRAVELLCocoaWindowDelegate.h"
#include "windows/WindowIDs.h"

namespace Dravon {

namespace {

CWindowBuilder<CWindow> gBuilder("CWindow");

// The platform's window attributes that MakeWindow chooses and MakeOSWindow
// reads.
enum : unsigned int {
    kAttrCloseBox = 0x1,
    kAttrHorizontalZoom = 0x2,
    kAttrVerticalZoom = 0x4,
    // The two zoom bits together, 0x2 | 0x4 = 0x6; either one alone is enough for MakeOSWindow to
    // give the window the resizable style.
    kAttrFullZoom = 0x6,
    kAttrCollapseBox = 0x8,
    kAttrResizable = 0x10,
    kAttrNoTitleBar = 0x200,
    kAttrStandard = 0x100000,
    kAttrLiveResize = 0x10000000,
};

// "In front of all": MakeOSWindow does not order the window.
void* const kInFrontOfAll = reinterpret_cast<void*>(static_cast<std::intptr_t>(-1));

// 0x200 implies 0x100, and 0x100 implies 0x80.
unsigned int NormalisedFeatures(unsigned int features)
{
    // The order of the two tests carries the implication down the chain: 0x200 alone becomes 0x300
    // here, and the next test then makes it 0x380.
    if ((features & kWin_CanTabStop) != 0)
        features |= kWin_CanBullseye;
    if ((features & kWin_CanBullseye) != 0)
        features |= kWin_CanTarget;
    return features;
}

// The theme's background brushes of a class, active and inactive.
std::pair<short, short> BackgroundBrushes(int windowClass)
{
    switch (windowClass) {
    case kWin_Document:
        return {5, 6};
    case kWin_Alert:
        return {3, 4};
    case kWin_Dialog:
        return {1, 2};
    case kWin_Palette:
    case kWin_Toolbar:
    case kWin_Popup:
    case 11:
        return {7, 8};
    default:
        // Both states share one brush here, so activation does not change the background of these
        // classes.
        return {15, 15};
    }
}

// Whether a platform kind makes a borderless window, a panel, and a window
// with a shadow; the others are windows (panels when modal) without one.
bool IsBorderlessKind(unsigned int kind)
{
    // Of the kinds MakeWindow chooses, 1, 3, 10, 12, 13, 14 and 18 are borderless, while 2, 4, 5,
    // 6 and 8 keep a title bar.
    switch (kind) {
    case 1: case 3: case 10: case 11: case 12: case 13: case 14: case 15: case 16: case 18: case 20:
        return true;
    default:
        return false;
    }
}

bool IsPanelKind(unsigned int kind)
{
    // Kinds 5, 8, 10 and 14 have to stay in this list: MakeOSWindow casts windows of those kinds
    // to Panel without a check.
    switch (kind) {
    case 1: case 2: case 5: case 8: case 10: case 14:
        return true;
    default:
        return false;
    }
}

bool HasShadowKind(unsigned int kind)
{
    // MakeOSWindow uses this only to switch the shadow on; other kinds keep whatever the native
    // window starts with.
    switch (kind) {
    case 1: case 2: case 5: case 8: case 10: case 3: case 4: case 6: case 16: case 18: case 20:
        return true;
    default:
        return false;
    }
}

CWindow* WindowOfDelegate(plat::ui::Window const* window)
{
    if (!window)
        return nullptr;
    // A window without a delegate, or with a delegate of another type, is not the framework's and
    // gives null; dynamic_cast on null also yields null.
    auto const* const delegate = dynamic_cast<STRAVELLCocoaWindowDelegate const*>(window->delegate());
    return delegate ? delegate->getDravonWindow() : nullptr;
}

// The window just before `window` in the application's list; null when it
// is the first or not there.
plat::ui::Window* WindowBefore(plat::ui::Window const* window)
{
    std::vector<plat::ui::Window*> const& windows = plat::ui::Application::shared().windows();
    // Starting at 1 keeps windows[i - 1] in range; a window found at index 0 has nothing before it
    // and falls through to null.
    for (std::size_t i = 1; i < windows.size(); ++i)
        if (windows[i] == window)
            return windows[i - 1];
    return nullptr;
}

} // namespace

CWindowBuilder<CWindow>* CWindow::GetBuilder() { return &gBuilder; }

CWindow::CWindow(CExecutable* owner, CExpressView& view) : CWindow(owner, LyxaWindowStyle(view, kWin_Document), view)
{
}

CWindow::CWindow(CExecutable* owner, int windowClass, CExpressView& view)
    : CContext(owner, CRectL(), kView_Invisible | kView_Disabled | kView_InvalidOnActivate, LyxaViewID(view, CObjID()))
    , CExecutable(owner, LyxaWindowAutoOpen(view, false), false)
    , mWindowClass(windowClass)
    , mFeatures(LyxaWindowFeatures(view, 0, 0, 0))
    , mWindowState(view)
{
    Initialize();
    LyxaViewTips(view, *this);
}

CWindow::CWindow(CExecutable* owner, int windowClass, CFlags<unsigned int> features, CWindowState const& state,
                 CObjID id, bool autoOpen)
    : CContext(owner, CRectL(), kView_Invisible | kView_Disabled | kView_InvalidOnActivate, id)
    , CExecutable(owner, autoOpen, false)
    , mWindowClass(windowClass)
    , mFeatures(features)
    , mWindowState(state)
{
    Initialize();
}

void CWindow::Initialize()
{
    CDesktop::Get(true);
    // Both constructors store the features as given, so the implied bits are filled in here;
    // SetFeatures does the same for later changes.
    mFeatures.Set(NormalisedFeatures(mFeatures.Get()));
    SetAutoDelete((mFeatures.Get() & kWin_AutoDelete) != 0);
    auto const [active, inactive] = BackgroundBrushes(mWindowClass);
    mActiveBrush = active;
    mInactiveBrush = inactive;
    mFlag = false;
    mEventTarget = nullptr;
    mEventHandler = nullptr;
    mRespondToDPIChange = true;
}

// Nothing can go on with a window half taken down: a failure here ends the
// program (the destructor does not throw).
CWindow::~CWindow() { DestructWindow(); }

// -- Platform access

plat::ui::View* CWindow::GetOSFrameView() const { return mOSWindow ? mOSWindow->contentView() : nullptr; }

// Null until MakeOSWindow has stored the native window, and again after DisposeOSWindow. It is the
// same view that GetOSFrameView answers.
plat::ui::View* CWindow::GetOSContentView() const { return mOSWindow ? mOSWindow->contentView() : nullptr; }

CLifeline::CWatch CWindow::WatchStanding() const
{
    // The watch comes from the content view while there is one, which MakeOSWindow makes anew for
    // each native window and DisposeOSWindow takes out; without it, the watch is on this object.
    if (auto const* const content = dynamic_cast<STRAVELLCocoaContentView const*>(GetOSContentView()))
        return content->Watch();
    return Watch();
}

CWindow* CWindow::GetOwnerWindow() const { return WindowOfDelegate(mOSOwner); }

CWindow* CWindow::OSWinFindWindow(void* window) { return OSWinToWindow(window); }

// The pointer is cast unchecked, so it must be null or point to a live native window. Null and
// windows of others both give null.
CWindow* CWindow::OSWinToWindow(void* window)
{
    return WindowOfDelegate(static_cast<plat::ui::Window const*>(window));
}

bool CWindow::OSWinIsWindow(void* window)
{
    auto const* const native = static_cast<plat::ui::Window const*>(window);
    // Tests only the type of the delegate, without asking it for its framework window as
    // OSWinToWindow does.
    return native && dynamic_cast<STRAVELLCocoaWindowDelegate const*>(native->delegate()) != nullptr;
}

CWindow* CWindow::WindowFromPoint(CPointD const& global)
{
    int const x = CoordinateCast<int>(global.x);
    int const y = CoordinateCast<int>(global.y);
    // The walk goes from front to back, so the first framework window that holds the point is the
    // topmost one and ends the search.
    for (int const number : plat::ui::Window::windowNumbersFrontToBack()) {
        plat::ui::Window const* const window = plat::ui::Window::withNumber(number);
        // A number need not resolve to a window object; such numbers are passed over.
        if (!window)
            continue;
        // The native frame is brought into the framework's coordinates first, since the point is
        // compared as left, top, right and bottom.
        CRectL const frame = TranslateScreenCGtoCRect(window->frame());
        if (x < frame.left || x > frame.right || y < frame.top || y > frame.bottom)
            continue;
        // A window of another's that holds the point is passed over.
        if (CWindow* const framework = WindowOfDelegate(window))
            return framework;
    }
    return nullptr;
}

plat::ui::Window* CWindow::MacWindowInFront(plat::ui::Window const* window, bool visibleOnly)
{
    std::vector<plat::ui::Window*> const& windows = plat::ui::Application::shared().windows();
    plat::ui::Window* before = nullptr;
    // Remembers the last suitable window until the given one turns up. With A, a hidden B and then
    // C in the list, the answer for C is A when only visible windows count and B otherwise. A
    // window that is not in the list gives null, whatever was remembered.
    for (plat::ui::Window* const each : windows) {
        if (each == window)
            return before;
        if (!visibleOnly || each->isVisible())
            before = each;
    }
    return nullptr;
}

plat::ui::Window* CWindow::MacWindowBehind(plat::ui::Window const* window, bool visibleOnly)
{
    std::vector<plat::ui::Window*> const& windows = plat::ui::Application::shared().windows();
    auto at = std::find(windows.begin(), windows.end(), window);
    if (at == windows.end())
        return nullptr;
    // Steps past the window itself before testing. With A, a hidden B and then C, the answer for A
    // is C when only visible windows count and B otherwise.
    for (++at; at != windows.end(); ++at)
        if (!visibleOnly || (*at)->isVisible())
            return *at;
    return nullptr;
}

bool CWindow::MacWindowIsInFront(plat::ui::Window const* a, plat::ui::Window const* b)
{
    // Whichever of the two comes first in the application's list decides. The same window passed
    // twice gives true if it is listed, a listed a with an unlisted b gives true, and two unlisted
    // windows give false.
    for (plat::ui::Window const* const each : plat::ui::Application::shared().windows()) {
        if (each == a)
            return true;
        if (each == b)
            return false;
    }
    return false;
}

plat::ui::Rect CWindow::TranslateDravonRectToCGRect(CRectL const& rect)
{
    // The edges become doubles before the subtraction, so a very wide rectangle cannot overflow
    // int. For example (10, 20, 110, 70) gives origin (10, 20), width 100 and height 50.
    return {{static_cast<double>(rect.left), static_cast<double>(rect.top)},
            static_cast<double>(rect.right) - rect.left, static_cast<double>(rect.bottom) - rect.top};
}

CRectL CWindow::TranslateCGRectToDravonRect(plat::ui::Rect const& rect) const
{
    plat::ui::View const* const content = GetOSContentView();
    double const height = content ? content->frame().height : 0.0;
    int const left = CoordinateCast<int>(rect.origin.x);
    // Flips the vertical axis within the content view: with a content height of 400, a rectangle
    // at y = 50 and 100 high gets top 400 - 150 = 250 and bottom 350. Without a content view the
    // height counts as 0.
    int const top = CoordinateCast<int>(height - (rect.origin.y + rect.height));
    int const right = CoordinateCast<int>(rect.origin.x + rect.width);
    // Measured from the converted top rather than from the source's origin, so a fraction lost in
    // converting the top does not change the height.
    int const bottom = CoordinateCast<int>(static_cast<double>(top) + rect.height);
    return CRectL(left, top, right, bottom);
}

plat::ui::Window* CWindow::OSWindowTarget() const
{
    // Before the native window exists, and after it has gone, the executable base class answers
    // instead.
    return mOSWindow ? mOSWindow.get() : CExecutable::OSWindowTarget();
}

plat::ui::Window* CWindow::OSWindowOwner() const
{
    return mOSWindow ? mOSWindow.get() : CExecutable::OSWindowOwner();
}

// -- Data and behaviour

void CWindow::SetOption(unsigned int bits, bool on)
{
    mOptions.Set(on ? mOptions.Get() | bits : mOptions.Get() & ~bits);
}

void CWindow::SetFeatures(CFlags<unsigned int> features)
{
    unsigned int const before = mFeatures.Get();
    unsigned int const after = NormalisedFeatures(features.Get());
    mFeatures.Set(after);
    if (mOSWindow) {
        // The exclusive or leaves only the bits that changed, so setting the same features again
        // neither adds a second size box nor deletes the existing one.
        if (((before ^ after) & kWin_HasSizeBox) != 0) {
            if ((after & kWin_HasSizeBox) != 0)
                AddSizeBox(HasOption(kOptLiveResize));
            else
                delete FindChildPane(kID_SizeBox, false);
        }
        // Size box and zoom share the one native resizable style, so a change in either brings the
        // style mask up for an update.
        unsigned int const styled = kWin_HasSizeBox | kWin_CanZoom;
        if (((before ^ after) & styled) != 0) {
            unsigned int mask = mOSWindow->styleMask();
            if ((before & ~after & styled) != 0)
                mask &= ~plat::ui::kWindowStyleResizable;
            else if ((after & ~before & styled) != 0)
                mask |= plat::ui::kWindowStyleResizable;
            mOSWindow->setStyleMask(mask | plat::ui::kWindowStyleTitled);
        }
    }
    // The options follow the features even without a native window; MakeWindow later works them
    // out afresh from the features it is given.
    SetOption(kOptResizable, (after & kWin_CanSize) != 0);
    SetOption(kOptSizeBox, (after & kWin_HasSizeBox) != 0);
    SetOption(kOptZoomable, (after & kWin_CanZoom) != 0);
}

bool CWindow::WantsSelectClicks() const { return HasOption(kOptSelectClicks | kOptFloating | kOptUtility); }

bool CWindow::TargetOnActivate() const
{
    return !HasOption(kOptSelectClicks | kOptFloating | kOptUtility | kOptPopup);
}

// MakeWindow keeps the modal bit when it rebuilds the options, so this can be called before the
// native window exists. Here both bits go on or off together.
void CWindow::SetModal(bool modal) { SetOption(kOptModal | kOptDisablesOwner, modal); }

bool CWindow::IsFillOnlyMode() const { return HasOption(kOptFillOnly); }

void CWindow::SetFillOnlyMode(bool fillOnly)
{
    SetOption(kOptFillOnly, fillOnly);
    if (mOSWindow && IsVisible()) {
        InvalidateAll();
        InvalidateAll();
        FlushPortBuffer();
    }
}

bool CWindow::CanDropFiles() const { return HasOption(kOptDropFiles); }

void CWindow::SetDropFiles(bool drop)
{
    SetOption(kOptDropFiles, drop);
    // The feature bit moves with the option: CanDropFiles reads the option, while the features are
    // what the window was asked for.
    mFeatures.Set(drop ? mFeatures.Get() | kWin_DropFiles : mFeatures.Get() & ~kWin_DropFiles);
}

void CWindow::GetTitle(CString& title) const
{
    // Reads the native title, not mTitle, so the answer is empty before the native window exists
    // even if SetTitle has been called.
    title = mOSWindow ? CString(mOSWindow->title().c_str()) : CString();
}

CString CWindow::Title() const
{
    CString title;
    GetTitle(title);
    return title;
}

void CWindow::SetTitle(CString const& title)
{
    // Keeps the text as given, because MakeOSWindow passes it to SetTitle again once the window
    // exists. The conversion below works in place and is therefore done on a copy.
    mTitle = title;
    if (mOSWindow) {
        CString shown(title);
        shown.ConvertYarlet();
        mOSWindow->setTitle(shown.AsUTF8());
    }
}

bool CWindow::ConfirmClose() { return RetireTarget(false); }

void CWindow::ShareActivation(bool active)
{
    if (active)
        Activate();
    else
        Deactivate();
}

CBrush CWindow::GetEraser(CPointL* origin) const
{
    if (origin)
        *origin = CPointL();
    return CDrawTools::Get(true)->Brush_WindowFace();
}

CMessenger* CWindow::SubLocate(CObjID id) const
{
    // Views are asked first, so a view hides a messenger with the same ID on the executable side.
    if (CMessenger* const view = CContext::SubLocate(id))
        return view;
    return CExecutable::SubLocate(id);
}

// -- Making the platform window

void CWindow::MakeWindow(int windowClass, CFlags<unsigned int> featureFlags, CWindow* owner, bool behindOwner)
{
    unsigned int const features = featureFlags.Get();
    // The modal bit is the only option carried over from before this call; the rest are built from
    // class and features and replace the old set as a whole.
    unsigned int const modal = mOptions.Get() & kOptModal;
    // A class outside 1 to 14, such as 0 or 20, is handled as class 7, which keeps the defaults
    // below: kind 13 and a null neighbour.
    int const cls = windowClass >= 1 && windowClass <= 14 ? windowClass : 7;
    // True only when every bit asked for is present: with kWin_CanMove alone, a test for
    // kWin_CanMove | kWin_CanSize fails.
    auto const has = [features](unsigned int bits) { return (features & bits) == bits; };

    // The platform kind, the base options and where the window goes.
    enum class Behind { OwnerElseSearchA, OwnerElseSearchB, FrontOfAll, NullWindow };
    unsigned int kind = 13;
    unsigned int options = modal;
    Behind behind = Behind::NullWindow;
    switch (cls) {
    case 1:
    case 12:
        kind = 6;
        behind = Behind::OwnerElseSearchA;
        break;
    case 2:
        // A movable alert gets the titled kind 2, a fixed one the borderless kind 1. It is modal
        // whatever the modal option was before; class 3 works the same way with kinds 4 and 3.
        kind = has(kWin_CanMove) ? 2 : 1;
        options = kOptModal;
        behind = Behind::FrontOfAll;
        break;
    case 3:
        kind = has(kWin_CanMove) ? 4 : 3;
        options = kOptModal;
        behind = Behind::FrontOfAll;
        break;
    case 4:
        kind = 5;
        options |= kOptFloating;
        behind = Behind::OwnerElseSearchB;
        break;
    case 5:
        kind = 12;
        options |= kOptFloating;
        behind = Behind::OwnerElseSearchB;
        break;
    case 6:
        kind = 10;
        options |= kOptPopup;
        behind = Behind::FrontOfAll;
        break;
    case 9:
    case 13:
        kind = 14;
        options |= kOptOverlay;
        behind = Behind::FrontOfAll;
        break;
    case 10:
    case 14:
        kind = 18;
        behind = Behind::FrontOfAll;
        break;
    case 11:
        kind = 8;
        options |= kOptUtility;
        behind = Behind::OwnerElseSearchB;
        break;
    default: // 7, 8
        break;
    }

    // This mark stays when the search below finds no window, and MakeOSWindow then leaves the new
    // window unordered.
    void* behindWindow = kInFrontOfAll;
    switch (behind) {
    case Behind::FrontOfAll:
        break;
    case Behind::NullWindow:
        behindWindow = nullptr;
        break;
    case Behind::OwnerElseSearchA:
    case Behind::OwnerElseSearchB: {
        // Without an owner, the search runs from the end of the list. A accepts popups, modals and
        // floaters, and plain windows too when behindOwner is set; B accepts popups and modals,
        // and floaters too when behindOwner is set.
        plat::ui::Window* found = nullptr;
        if (owner)
            found = behindOwner ? owner->GetOSWindow() : WindowBefore(owner->GetOSWindow());
        else if (behind == Behind::OwnerElseSearchA)
            found = FindMacWindow(false, false, false, true, true, true, behindOwner);
        else
            found = FindMacWindow(false, false, false, true, true, behindOwner, false);
        if (found)
            behindWindow = found;
        break;
    }
    }

    // The window's controls.
    unsigned int attributes = kAttrStandard;
    bool sizeBox = false;
    bool live = false;
    switch (cls) {
    case 2:
    case 3:
        if (has(kWin_CanMove))
            options |= kOptMovable;
        options |= kOptDisablesOwner;
        // For class 3 sizing depends on moving: kWin_CanSize without kWin_CanMove adds no option
        // and no box. Class 2 gets no sizing at all.
        if (cls == 3) {
            if (has(kWin_CanMove | kWin_CanSize))
                options |= kOptResizable;
            if (has(kWin_CanMove | kWin_CanSize | kWin_HasSizeBox)) {
                options |= kOptSizeBox;
                attributes |= kAttrResizable;
                sizeBox = true;
            }
            if (has(kWin_CanMove | kWin_CanSize | kWin_LiveResize)) {
                options |= kOptLiveResize;
                live = true;
            }
        }
        break;
    // These two classes get no close, size, zoom or collapse controls, whatever the features ask
    // for.
    case 5:
    case 6:
        break;
    default: {
        // Documents, palettes and utility windows always move and collapse.
        bool const alwaysMovable = cls == 1 || cls == 12 || cls == 4 || cls == 11;
        if (has(kWin_CanClose)) {
            options |= kOptCloseBox;
            attributes |= kAttrCloseBox;
        }
        if (alwaysMovable || has(kWin_CanMove))
            options |= kOptMovable;
        if (has(kWin_CanSize))
            options |= kOptResizable;
        // kWin_HasSizeBox counts only together with kWin_CanSize.
        if (has(kWin_CanSize | kWin_HasSizeBox)) {
            options |= kOptSizeBox;
            attributes |= kAttrResizable;
            sizeBox = true;
        }
        // The live flag reaches a size box only if one is made below; the option stays set either
        // way, and SetFeatures reads it when it adds a box later.
        if (has(kWin_CanSize | kWin_LiveResize)) {
            options |= kOptLiveResize;
            live = true;
        }
        if (has(kWin_CanZoom)) {
            options |= kOptZoomable;
            attributes |= kAttrFullZoom;
        }
        if (alwaysMovable || has(kWin_CanCollapse)) {
            options |= kOptCollapsible;
            attributes |= kAttrCollapseBox;
        }
        if (has(kWin_DisableOwner))
            options |= kOptDisablesOwner;
        break;
    }
    }
    if (has(kWin_DropFiles))
        options |= kOptDropFiles;
    // Must be stored before MakeOSWindow runs, which asks IsModal to choose between panel and
    // window and tests kOptPopup.
    mOptions.Set(options);

    if (sizeBox)
        AddSizeBox(live);
    MakeOSWindow(kind, attributes, 0, behindWindow);
    SetTargeting(has(kWin_CanTarget), has(kWin_CanBullseye), has(kWin_CanTabStop));
}

void CWindow::AddSizeBox(bool live)
{
    CRectL view;
    GetView(view);
    // The box fills the bottom right corner: in a view of 400 by 300, a box 16 by 16 would get
    // (384, 284, 400, 300). The right and bottom binding ties it to that corner.
    CRectL const frame(view.right - CSizeBox::DefaultWidth(), view.bottom - CSizeBox::DefaultHeight(), view.right,
                       view.bottom);
    // No pointer is kept in the window; SetFeatures finds the box again by kID_SizeBox when it has
    // to delete it.
    auto* const box = new CSizeBox(*this, frame, 0, kBind_Right | kBind_Bottom, kID_SizeBox, live, false);
    box->SetCapable(true);
}

void CWindow::MakeOSWindow(unsigned int kind, unsigned int attributes, short, void* behind)
{
    SetStateBits(kStateSeen | kStateEnabled | kStateCapable | kStateInvalidOnActivate, true);
    while (!mHotKeys.IsEmpty())
        mHotKeys.RemoveAt(0);
    while (!mPushButtons.IsEmpty())
        mPushButtons.RemoveAt(0);
    mOSOwner = EnclosingOSWindowOwner();
    SetOption(0x800000 | 0x1000000, false);

    unsigned int style = 0;
    if ((attributes & kAttrNoTitleBar) == 0)
        style |= plat::ui::kWindowStyleTitled;
    if ((attributes & kAttrCloseBox) != 0)
        style |= plat::ui::kWindowStyleClosable;
    if ((attributes & kAttrCollapseBox) != 0)
        style |= plat::ui::kWindowStyleMiniaturizable;
    if ((attributes & (kAttrHorizontalZoom | kAttrVerticalZoom | kAttrResizable | kAttrLiveResize)) != 0)
        style |= plat::ui::kWindowStyleResizable;
    // Replaces the style gathered above, so close, collapse and resize attributes have no effect
    // on a borderless kind.
    if (IsBorderlessKind(kind))
        style = plat::ui::kWindowStyleBorderless;
    else if (kind == 5 || kind == 8)
        style |= plat::ui::kWindowStyleUtility;

    bool const panel = IsPanelKind(kind) || IsModal();
    bool const transparent = kind == 14;
    // Only a starting frame, far off the screen; the real size and place are not set in this
    // method.
    plat::ui::Rect const place{{-32000, -32000}, 1, 1};
    std::unique_ptr<plat::ui::Window> window;
    try {
        if (panel) {
            auto made = std::make_unique<STRAVELLCocoaPanel>(place, style);
            made->forceKeyWindow(false);
            window = std::move(made);
        } else {
            auto made = std::make_unique<STRAVELLCocoaWindow>(place, style);
            made->forceKeyWindow(false);
            window = std::move(made);
        }
    } catch (std::bad_alloc const&) {
        // Running out of memory leaves here as the framework's own exception. The new window has
        // not been stored in mOSWindow yet at this point.
        throw CSystemError(-108);
    }
    window->setAcceptsMouseMovedEvents(true);
    // mOSWindow owns the window. If closing released it as well, the reset that follows close in
    // DisposeOSWindow would free it a second time.
    window->setReleasedWhenClosed(false);
    if (kind == 5 || kind == 8 || kind == 10 || kind == 14) {
        static_cast<plat::ui::Panel&>(*window).setFloatingPanel(true);
        if (kind == 14)
            window->setHidesOnDeactivate(false);
    }

    mDelegate = std::make_unique<STRAVELLCocoaWindowDelegate>(this);
    // The native window gets a bare pointer while mDelegate owns the object, so DisposeOSWindow
    // clears this pointer before it lets the delegate go.
    window->setDelegate(mDelegate.get());
    plat::ui::Rect const content = window->contentRectForFrameRect(window->frame());
    // The scale factor is read from the content view the window came with, so this has to happen
    // before that view is replaced.
    auto view = std::make_unique<STRAVELLCocoaContentView>(plat::ui::Rect{{0, 0}, content.width, content.height},
                                                           window->contentView()->backingScaleFactor());
    view->init(this);
    window->setContentView(std::move(view));
    if (HasShadowKind(kind))
        window->setHasShadow(true);
    if (transparent) {
        // With a clear background and the opaque flag off, only what is drawn in a window of kind
        // 14 shows.
        window->setOpaque(false);
        window->setBackgroundColor({0, 0, 0, 0});
    }
    // From here on the window belongs to this object. SetTitle reaches the native window only
    // through mOSWindow, so the stored title can be applied only after this.
    mOSWindow = std::move(window);
    // A title given before the window was built shows now.
    if (!mTitle.IsEmpty())
        SetTitle(mTitle);

    // Kind 10 is not ordered here whatever neighbour was passed; it is raised by its window level
    // instead.
    if (kind != 10 && behind != kInFrontOfAll) {
        auto const* const other = static_cast<plat::ui::Window const*>(behind);
        mOSWindow->orderWindow(plat::ui::kWindowBelow, other ? other->windowNumber() : 0);
    }
    if (kind == 10)
        mOSWindow->setLevel(plat::ui::kStatusWindowLevel);
    // Gives the port the native window's graphics context to draw in; DisposeOSWindow sets it back
    // to null.
    SetPortContext(mOSWindow->graphicsContext().Get(), CRectL());
    if (HasOption(kOptPopup) || mWorksWhenModal)
        mOSWindow->setWorksWhenModal(true);
    CalcFrameDelta();
}

// May run without a native window: the key and button lists are still emptied and the port,
// options and owner still reset.
void CWindow::DisposeOSWindow()
{
    while (!mHotKeys.IsEmpty())
        mHotKeys.RemoveAt(0);
    while (!mPushButtons.IsEmpty())
        mPushButtons.RemoveAt(0);
    if (mOSWindow) {
        // The desktop is told while the native window still stands; there may be no desktop, and
        // then this step is skipped.
        if (CDesktop* const desktop = CDesktop::Get(false))
            desktop->VoidWindow(this);
        // A modal window is taken off its parent before it closes, but only when that parent is a
        // framework window.
        if (IsModal())
            if (plat::ui::Window* const parent = mOSWindow->parentWindow(); parent && WindowOfDelegate(parent))
                parent->removeChildWindow(mOSWindow.get());
        // The adapters forget the window before they go, so nothing still
        // under way reaches it.
        if (mDelegate)
            mDelegate->init(nullptr);
        mOSWindow->setDelegate(nullptr);
        mDelegate.reset();
        if (auto* const content = dynamic_cast<STRAVELLCocoaContentView*>(mOSWindow->contentView()))
            content->init(nullptr);
        mOSWindow->setContentView(nullptr);
        mOSWindow->close();
        mOSWindow.reset();
    }
    SetPortContext(nullptr, CRectL());
    RemoveObserver();
    ForgetPostponedUpdates();
    // Cleared this late because IsModal above still needs the modal bit.
    mOptions.Set(0);
    mFrameDelta = CRectL();
    mOSOwner = nullptr;
    mEventHandler = nullptr;
    mEventTarget = nullptr;
}

plat::ui::Window* CWindow::FindMacWindow(bool frontToBack, bool screenOrder, bool foreign, bool popups, bool modals,
                                         bool floaters, bool plain)
{
    std::vector<plat::ui::Window*> list;
    if (screenOrder) {
        for (int const number : plat::ui::Window::windowNumbersFrontToBack())
            if (plat::ui::Window* const window = plat::ui::Window::withNumber(number))
                list.push_back(window);
    } else {
        for (plat::ui::Window* const window : plat::ui::Application::shared().windows())
            if (!window->isVisible())
                list.push_back(window);
    }
    // Windows that are not the framework's pass or fail by the foreign flag alone. For the others,
    // one matching kind is enough: a window that is both modal and floating passes when either
    // kind is asked for.
    auto const matches = [&](plat::ui::Window const* window) {
        CWindow const* const framework = WindowOfDelegate(window);
        if (!framework)
            return foreign;
        unsigned int const options = framework->GetOptions().Get();
        if ((options & kOptPopup) != 0 && popups)
            return true;
        if ((options & kOptModal) != 0 && modals)
            return true;
        if ((options & kOptFloating) != 0 && floaters)
            return true;
        // Plain means none of the three bits is set, so a floating window does not pass as plain
        // when floaters are left out.
        return (options & (kOptPopup | kOptModal | kOptFloating)) == 0 && plain;
    };
    if (frontToBack) {
        for (plat::ui::Window* const window : list)
            if (matches(window))
                return window;
    } else {
        // Walks the list from its end, so the match nearest the back is the one returned.
        for (auto it = list.rbegin(); it != list.rend(); ++it)
            if (matches(*it))
                return *it;
    }
    return nullptr;
}

CWindow* CWindow::GetTopNonFloater(bool modals)
{
    // Takes the first match in screen order from the front: plain windows, and modal ones when
    // asked for. Popups, floaters and windows of others are passed over, and when nothing matches
    // the null runs through to the caller.
    return OSWinToWindow(FindMacWindow(true, true, false, false, modals, false, true));
}

} // namespace Dravon
