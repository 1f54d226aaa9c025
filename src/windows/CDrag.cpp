/*
 * Runs a drag from the press to the drop in one of two ways, chosen by the kDragPlatform flag.
 * Until the threshold is passed TrackChange just measures; then Engage either gives control to the
 * platform in DoSystemDrag or starts HandleDrag, which runs again on later changes. The own
 * drawing rests on mShown and an inverting brush: an outline disappears when the same region is
 * filled at the same point again, so region, mouse position and count must agree between a show
 * and its hide.
 */
#include "windows/CDrag.h"

#include <cmath>
#include <cstdint>
#include <functional>

#include "core/CMessenger.h"
#include "core/CoordinateCast.h"
#include "core/PlatformGeometry.h"
#include "graphics/CDesktopPort.h"
#include "graphics/CDrawTools.h"
#include "plat/gfx/BitmapContext.h"
#include "plat/gfx/ColorSpace.h"
#include "plat/loop/Clock.h"
#include "plat/text/String.h"
#include "plat/ui/DraggingInfo.h"
#include "plat/ui/Event.h"
#include "plat/ui/Pasteboard.h"
#include "plat/ui/URL.h"
#include "plat/ui/View.h"
#include "plat/ui/Window.h"
#include "views/CContext.h"
#include "windows/CDrop.h"
#include "windows/CKeyboard.h"

namespace Dravon {

namespace {

// An image of the size, with what `draw` paints on a clear raster (one pixel
// a unit, y up).
plat::gfx::Ref<plat::gfx::Image> DrawnImage(std::size_t width, std::size_t height,
                                            std::function<void(plat::gfx::Context&)> const& draw)
{
    // Zero bytes are clear pixels, four to a pixel, so a 32 by 32 image takes 4096. The buffer is
    // declared before the context that draws into it and is therefore destroyed after it.
    std::vector<std::uint8_t> pixels(width * height * 4, 0);
    plat::gfx::Ref<plat::gfx::ColorSpace> const space = plat::gfx::ColorSpace::CreateDeviceRGB();
    std::uint32_t const layout = plat::gfx::kImageAlphaPremultipliedFirst | plat::gfx::kBitmapByteOrder32Host;
    plat::gfx::Ref<plat::gfx::BitmapContext> const context
        = plat::gfx::BitmapContext::Create(pixels.data(), width, height, 8, width * 4, space.Get(), layout);
    // Callers must expect null: ProcessDragImage then keeps the image it had, and DoSystemDrag
    // gives up the drag.
    if (!context)
        return nullptr;
    draw(*context);
    return context->CreateImage();
}

// The text of a path as UTF-8; none when it has none.
std::optional<std::string> UTF8Of(CString const& text)
{
    std::unique_ptr<plat::text::String> const string = text.CreateCFString();
    if (!string || string->Length() == 0)
        return std::nullopt;
    // A character takes at most four bytes in UTF-8, so the buffer cannot be too short; a length
    // of 10 gets 41 bytes.
    std::vector<unsigned char> buffer(string->Length() * 4 + 1);
    std::size_t const used = string->GetUTF8(buffer.data(), buffer.size());
    return std::string(reinterpret_cast<char const*>(buffer.data()), used);
}

} // namespace

CDrag::CDrag(CView* source, CFlags<unsigned int> options)
    : CCoalescedTracker(CFlags<unsigned int>(0), source ? source->GetContext() : nullptr), mSource(source)
{
    // Option bits and flag bits agree except for option 64, which is stored as flag 32 because
    // flag 64 means engaged. Options 80 (16 and 64) on top of the initial kDragPlatform give flags
    // 1 + 16 + 32 = 49.
    unsigned int const bits = options.Get();
    SetDragFlag(kDragOption2, (bits & 2) != 0);
    SetDragFlag(kDragMayMove, (bits & 4) != 0);
    SetDragFlag(kDragMayCopy, (bits & 8) != 0);
    SetDragFlag(kDragMayLink, (bits & 16) != 0);
    SetDragFlag(kDragOption64, (bits & 64) != 0);
}

CDrag::~CDrag() = default;

void CDrag::SetDragRegion(CRegion const& region)
{
    // The hide has to come before the assignment, since erasing means drawing the old region once
    // more. With the new region in place, the old outline would stay on the screen.
    HideDrag();
    mRegion = region;
    ShowDrag();
}

void CDrag::SetCanMove(bool on) { SetDragFlag(kDragMayMove, on); }

void CDrag::SetCanCopy(bool on) { SetDragFlag(kDragMayCopy, on); }

void CDrag::SetCanLink(bool on) { SetDragFlag(kDragMayLink, on); }

void CDrag::DragInit(CMouseClick const& click, CPointD const& threshold)
{
    // The count is reset without erasing. Region, image and permissions are not touched here, so
    // they may be set before this call.
    mShown = 0;
    mThreshold = threshold;
    mDropped = false;
    mDropResult = kResultNone;
    SetDragFlag(kDragEngaged, false);
    SetOriginalClick(click);
}

void CDrag::SetDragImage(plat::gfx::Ref<plat::gfx::Image>& image)
{
    mImage = std::move(image);
    image = nullptr;
}

bool CDrag::SetDraggingFilesForType(std::vector<CString> const& paths, unsigned int kind)
{
    if (paths.empty())
        return false;
    plat::ui::Pasteboard& pasteboard = plat::ui::Pasteboard::withName(plat::ui::kDragPboard);
    if (kind == CDrop::kFileURL) {
        // The path is converted before the types are declared, because declaring empties the
        // pasteboard; a path that makes no URL leaves the earlier contents alone.
        std::optional<std::string> const path = UTF8Of(paths.front());
        std::optional<plat::ui::URL> const url = path ? plat::ui::URL::fileURLWithPath(*path) : std::nullopt;
        if (!url)
            return false;
        pasteboard.declareTypes({ plat::ui::kURLPboardType });
        return url->writeToPasteboard(pasteboard);
    }
    if (kind == CDrop::kFileNames) {
        plat::ui::PropertyList::Array names;
        // Paths that do not convert are left out rather than failing the whole list: of three
        // paths with one empty, two names are offered.
        for (CString const& path : paths)
            if (std::optional<std::string> const text = UTF8Of(path))
                names.emplace_back(*text);
        if (names.empty())
            return false;
        pasteboard.declareTypes({ plat::ui::kFilenamesPboardType });
        return pasteboard.setPropertyList(std::move(names), plat::ui::kFilenamesPboardType);
    }
    return false;
}

void CDrag::ClearAndPrepareFirstItem()
{
    plat::ui::Pasteboard::withName(plat::ui::kDragPboard).declareTypes({ plat::ui::kFilenamesPboardType });
}

double CDrag::BackingScale() const { return mSource ? mSource->GetBackingScaleFactor() : 1.0; }

void CDrag::DoDragEnded(CPointD const& imagePosition, unsigned int operation)
{
    CMouseState mouse = CurrentMouse();
    CKeyboardMod const held = CKeyboard::Modifiers();
    CKeyboardMod chosen;
    // At most one modifier is passed on, command before option before control, so command and
    // option together count as command. With none of the three held, the mouse state keeps the
    // modifiers it had.
    if (held.IsCommand())
        chosen.SetCommand(true);
    else if (held.IsOption())
        chosen.SetOption(true);
    else if (held.IsControl())
        chosen.SetControl(true);
    if (held.IsCommand() || held.IsOption() || held.IsControl())
        mouse.SetModifiers(chosen);
    double const width = mImage ? static_cast<double>(mImage->Width()) : 0.0;
    double const height = mImage ? static_cast<double>(mImage->Height()) : 0.0;
    // The centre is taken in screen coordinates with y up, before the conversion: a 32 by 32 image
    // at (100, 200) gives (116, 216).
    mouse.SetWhere(TranslateScreenCGToCPointD({ imagePosition.x + width / 2, imagePosition.y + height / 2 }));
    mouse.SetTime(CSystemTime::Now());
    // Current and previous mouse are set alike, so no movement is left between them.
    SetCurrentMouse(mouse);
    SetPreviousMouse(mouse);
    mDropped = true;
    // The operation is compared whole, so a combination of several operation bits lands in the
    // default case, which takes back mDropped.
    switch (operation) {
    case plat::ui::kDragOperationCopy:
        mDropResult = kResultCopy;
        break;
    case plat::ui::kDragOperationLink:
        mDropResult = kResultLink;
        break;
    case plat::ui::kDragOperationMove:
        mDropResult = kResultMove;
        break;
    case plat::ui::kDragOperationDelete:
        // The result is stored before the call, so an override of DroppedOnTrash can already read
        // it.
        mDropResult = kResultTrash;
        DroppedOnTrash();
        break;
    default:
        mDropResult = kResultNone;
        mDropped = false;
        break;
    }
}

void CDrag::ProcessDragImage()
{
    if (mImageProcessed || !mImage)
        return;
    // The size goes from pixels to points: 64 pixels at scale 2 become 32. A scale of zero or less
    // counts as 1, and a side that would round to 0 is kept at 1.
    double const scale = BackingScale() > 0 ? BackingScale() : 1.0;
    std::size_t const width = std::max<std::size_t>(1, static_cast<std::size_t>(std::lround(mImage->Width() / scale)));
    std::size_t const height
        = std::max<std::size_t>(1, static_cast<std::size_t>(std::lround(mImage->Height() / scale)));
    plat::gfx::Rect const all { { 0, 0 }, static_cast<double>(width), static_cast<double>(height) };
    // The first pass resamples the image to its new size, the second fades it. On a clear raster
    // source-out keeps the whole source, so the alpha of 0.5 is what halves the opacity.
    plat::gfx::Ref<plat::gfx::Image> const drawn
        = DrawnImage(width, height, [&](plat::gfx::Context& context) { context.DrawImage(all, mImage.Get()); });
    plat::gfx::Ref<plat::gfx::Image> faded = DrawnImage(width, height, [&](plat::gfx::Context& context) {
        context.SetBlendMode(plat::gfx::kBlendModeSourceOut);
        context.SetAlpha(0.5);
        context.DrawImage(all, drawn.Get());
    });
    if (!faded)
        return;
    mImage = std::move(faded);
    // Set after success alone, so a failed attempt leaves the original image and can be repeated.
    mImageProcessed = true;
}

void CDrag::ShowDrag()
{
    if (mDragFlags & kDragPlatform)
        return;
    // The outline is drawn on the step from 0 to 1. After two shows, one hide leaves the count at
    // 1 and the outline in place.
    if (mShown++ == 0)
        DrawDragGraphic(CurrentMouse().Where());
}

void CDrag::HideDrag()
{
    // A surplus hide is ignored, which keeps the count from going negative and a later show from
    // drawing nothing.
    if ((mDragFlags & kDragPlatform) || mShown <= 0)
        return;
    if (--mShown == 0)
        EraseDragGraphic(CurrentMouse().Where());
}

void CDrag::Invert(CPointD const& point)
{
    if (!mDesktopPort)
        return;
    CPointD const& press = StartingClick().Where();
    CRegion outline = mRegion;
    // The region is moved by the distance from the press: with the press at (100, 100) and the
    // point at (130, 90), by (30, -10).
    outline.Offset(CoordinateCast<int>(point.x - press.x), CoordinateCast<int>(point.y - press.y));
    double const scale = BackingScale();
    if (scale != 1.0 && !outline.IsEmpty()) {
        CRectL const bounds = outline.GetBounds();
        // Maps the region from its bounds to the scaled bounds, so position and size both grow: at
        // scale 2, edges at 84 and 117 go to 168 and 234.
        outline.Map(bounds,
                    CRectL(CoordinateCast<int>(bounds.left * scale), CoordinateCast<int>(bounds.top * scale),
                           CoordinateCast<int>(bounds.right * scale), CoordinateCast<int>(bounds.bottom * scale)),
                    nullptr);
    }
    mDesktopPort->GlobalToDraw(outline);
    mDesktopPort->FillRegion(outline, CDrawTools::Get(true)->Brush_Invert50());
    mDesktopPort->FlushPortBuffer();
}

void CDrag::DrawDragGraphic(CPointD const& point) { Invert(point); }

void CDrag::EraseDragGraphic(CPointD const& point) { Invert(point); }

void CDrag::MoveDragGraphic(CPointD const& from, CPointD const& to)
{
    EraseDragGraphic(from);
    DrawDragGraphic(to);
}

CView* CDrag::ViewUnder(CPointD const& global) const { return CView::ViewFromPoint(global); }

void CDrag::HandleDrag()
{
    CMouseState const& mouse = CurrentMouse();
    CView* const under = ViewUnder(mouse.Where());
    CDrop drop(GetCDrag(), mouse);
    // The old count tells whether an outline is on the screen: if not, it is just drawn, otherwise
    // it is first erased at the previous mouse position. Setting the count to 1 makes a single
    // HideDrag below really erase.
    int const shown = mShown;
    mShown = 1;
    if (shown == 0)
        DrawDragGraphic(mouse.Where());
    else
        MoveDragGraphic(PreviousMouse().Where(), mouse.Where());
    CView* const target = under ? under->DragTarget(drop) : nullptr;
    if (target == mTarget) {
        if (mTarget) {
            // The target may repaint while it handles the drag. Inverting again over changed
            // pixels would leave traces, so the outline is away during the calls to the target.
            HideDrag();
            mTarget->DragMove(drop);
            ShowDrag();
        }
        return;
    }
    if (mTarget) {
        HideDrag();
        mTarget->DragLeave(drop);
        ShowDrag();
    }
    // Changed between the two calls: during DragLeave GetCurrentTarget still gives the old target,
    // during DragEnter the new one.
    mTarget = target;
    if (mTarget) {
        HideDrag();
        mTarget->DragEnter(drop);
        mTarget->DragMove(drop);
        ShowDrag();
    }
}

void CDrag::DoSystemDrag()
{
    ReleaseMouseCapture();
    CMessenger* const focus = CMessenger::Bullseye();
    plat::ui::Window* const window = focus ? focus->OSWindowTarget() : nullptr;
    plat::ui::View* const content = window ? window->contentView() : nullptr;
    if (!content)
        return;
    // The press in the window's base coordinates, and in the content view's
    // (flipped).
    plat::ui::Point const base = window->convertScreenToBase(TranslateScreenCPointToCG(StartingClick().Where()));
    plat::ui::Rect const frame = content->frame();
    // Base coordinates have y up, the content view's have y down. With a frame at y 0 and 400
    // high, a base y of 100 becomes 300.
    double const x = base.x - frame.origin.x;
    double const y = frame.height - (base.y - frame.origin.y);
    // Without an image a grey frame of the region's size stands in, or one clear pixel for an
    // empty region. The stroke is centred on the image's edge, so half of its width of 5 falls
    // outside.
    if (!mImage) {
        CRectL const bounds = mRegion.GetBounds();
        if (bounds.IsEmpty()) {
            mImage = DrawnImage(1, 1, [](plat::gfx::Context&) {});
        } else {
            double const width = bounds.Width(), height = bounds.Height();
            mImage = DrawnImage(static_cast<std::size_t>(width), static_cast<std::size_t>(height),
                                [&](plat::gfx::Context& context) {
                                    context.SetRGBStrokeColor(0.5, 0.5, 0.5, 1.0);
                                    context.SetLineWidth(5.0);
                                    context.StrokeRect({ { 0, 0 }, width, height });
                                });
        }
        if (!mImage)
            return;
    }
    double const width = static_cast<double>(mImage->Width());
    double const height = static_cast<double>(mImage->Height());
    // The lower left corner that centres the image on the press; y grows downwards here, hence the
    // plus. A 33 by 33 image for a press at (200, 300) starts at (183.5, 316.5) with no offset.
    plat::ui::Point const at { x - width / 2 + mImageOffset.x, y + height / 2 + mImageOffset.y };
    // The platform's call wants the mouse-down that began the drag, so one is built from the
    // press, stamped with the present time.
    plat::ui::Event down;
    down.type = plat::ui::EventType::LeftMouseDown;
    down.windowNumber = window->windowNumber();
    down.locationInWindow = base;
    down.clickCount = 1;
    down.pressure = 1.0f;
    down.timestamp = plat::loop::Clock::now();
    // The idle setting is read before it is switched off for the platform's drag loop, and put
    // back once that loop returns.
    bool const idle = ExecuteIdleProc();
    ExecuteIdleProc(false);
    content->dragImage(mImage.Get(), at, {}, down, plat::ui::Pasteboard::withName(plat::ui::kDragPboard), content,
                       true);
    ExecuteIdleProc(idle);
}

bool CDrag::Engage()
{
    // Set first, so that code called during the drag already sees it as engaged.
    SetDragFlag(kDragEngaged, true);
    if (mDragFlags & kDragPlatform) {
        ProcessDragImage();
        DoSystemDrag();
        return false;
    }
    HandleDrag();
    return true;
}

void CDrag::TrackInitialize()
{
    if (mDragFlags & kDragPlatform)
        return;
    mDesktopPort = std::make_unique<CDesktopPort>();
    mDesktopPort->SetDefaults();
}

bool CDrag::TrackBegin()
{
    if (mRegion.IsEmpty()) {
        CPointD const& press = StartingClick().Where();
        int const x = CoordinateCast<int>(press.x);
        int const y = CoordinateCast<int>(press.y);
        // The default ring is 33 units square and 2 thick, with the press in its middle.
        mRegion.SetFrame(CRectL(x - 16, y - 16, x + 17, y + 17), CRectL(x - 14, y - 14, x + 15, y + 15));
    }
    // Starting without a target makes the first view that accepts the drag hear DragEnter.
    mTarget = nullptr;
    // One component of zero or less is enough: a threshold of (0, 5) engages at once.
    if (mThreshold.x <= 0 || mThreshold.y <= 0)
        return Engage();
    return true;
}

bool CDrag::TrackChange(bool, bool)
{
    if (!IsEngaged()) {
        CPointD const& press = StartingClick().Where();
        CPointD const& mouse = CurrentMouse().Where();
        // The axes are measured separately, not as a distance. With a threshold of (4, 4), a move
        // of (3, 3) does not engage, but (4, 0) does.
        if (std::fabs(mouse.x - press.x) >= mThreshold.x || std::fabs(mouse.y - press.y) >= mThreshold.y)
            return Engage();
        return true;
    }
    if (!(mDragFlags & kDragPlatform))
        HandleDrag();
    return true;
}

void CDrag::TrackEnd(bool cancelled)
{
    if (mDragFlags & kDragPlatform)
        return;
    // The outline goes before the target hears of the drop, so that it does not paint beneath it.
    if (mShown > 0) {
        mShown = 0;
        EraseDragGraphic(CurrentMouse().Where());
    }
    // A release before the threshold was reached is a plain click and drops nothing.
    if (!IsEngaged())
        return;
    CDrop drop(GetCDrag(), CurrentMouse());
    if (cancelled) {
        if (mTarget)
            mTarget->DragLeave(drop);
    } else if (mTarget) {
        mTarget->DragDrop(drop);
    } else {
        NullDrop();
    }
}

void CDrag::TrackDispose() { mDesktopPort.reset(); }

} // namespace Dravon
