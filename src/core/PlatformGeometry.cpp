/*
 * Carries points and rectangles between two screen spaces whose y axes run in opposite directions.
 * Each translation subtracts y from the main screen height, and since that subtraction undoes
 * itself, the same formula serves both ways. Rectangles also change which edge is the origin, so
 * their height enters the sum when coming back from the platform.
 */
#include "core/PlatformGeometry.h"

#include <cstdint>
#include <vector>

#include "core/CPointD.h"
#include "core/CPointL.h"
#include "core/CRectD.h"
#include "core/CRectL.h"
#include "plat/ui/Screen.h"

namespace {

double MainScreenHeight()
{
    std::vector<plat::ui::Screen> const screens = plat::ui::Screen::screens();
    return screens.empty() ? 0.0 : screens.front().frame.height;
}

} // namespace

plat::ui::Rect TranslateScreenCRecttoCG(Dravon::CRectL const& rect)
{
    // The sizes are integer differences, taken in 64 bits so that they cannot
    // overflow.
    std::int64_t const width = std::int64_t(rect.right) - rect.left;
    std::int64_t const height = std::int64_t(rect.bottom) - rect.top;
    // The lower edge becomes the origin: with H 1000, top 100 and bottom 300 give y 700 and height
    // 200.
    return { { double(rect.left), MainScreenHeight() - rect.bottom }, double(width), double(height) };
}

plat::ui::Rect TranslateScreenCRecttoCG(Dravon::CRectD const& rect)
{
    return { { rect.left, MainScreenHeight() - rect.bottom }, rect.right - rect.left, rect.bottom - rect.top };
}

Dravon::CRectL TranslateScreenCGtoCRect(plat::ui::Rect const& rect)
{
    int const left = Dravon::TruncToInt32(rect.origin.x);
    int const top = Dravon::TruncToInt32(MainScreenHeight() - rect.origin.y - rect.height);
    // Adding the size to the truncated corner keeps it whole: x -0.5 with width 2 gives left 0 and
    // right 2, where truncating 1.5 would give 1.
    return Dravon::CRectL(left, top, Dravon::TruncToInt32(left + rect.width), Dravon::TruncToInt32(top + rect.height));
}

plat::ui::Point TranslateScreenCPointToCG(Dravon::CPointL const& point)
{
    return { double(point.x), MainScreenHeight() - point.y };
}

plat::ui::Point TranslateScreenCPointToCG(Dravon::CPointD const& point)
{
    return { point.x, MainScreenHeight() - point.y };
}

Dravon::CPointL TranslateScreenCGToCPoint(plat::ui::Point const& point)
{
    Dravon::CPointD const flipped = TranslateScreenCGToCPointD(point);
    return Dravon::CPointL(Dravon::TruncToInt32(flipped.x), Dravon::TruncToInt32(flipped.y));
}

Dravon::CPointD TranslateScreenCGToCPointD(plat::ui::Point const& point)
{
    return Dravon::CPointD(point.x, MainScreenHeight() - point.y);
}

namespace Dravon {

double ToCGFloat(int units) { return units / 100.0; }

} // namespace Dravon
