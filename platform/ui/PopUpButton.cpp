/*
 * Draws a button that shows the title of one entry of a menu, and lets the user pick another by
 * opening that menu. The selection is a weak pointer to the entry rather than an index, so it
 * follows the entry when others come or go, and lapses when the entry dies. A press runs
 * Menu::track to its end and sends the button's action only after a pick; selecting by code sends
 * none.
 */
#include "plat/ui/PopUpButton.h"

#include <algorithm>
#include <cmath>

#include "ControlInk.h"
#include "ScriptedMenus.h"
#include "plat/font/Font.h"
#include "plat/font/Text.h"
#include "plat/gfx/Context.h"
#include "plat/gfx/GraphicsContext.h"
#include "plat/text/String.h"
#include "plat/ui/Menu.h"
#include "plat/ui/Window.h"

namespace plat::ui {

namespace {

using namespace ink;

// The title's inset from the left, and the arrow's part at the right.
constexpr double kTitleInset = 8.0;
constexpr double kArrowPart = 18.0;

} // namespace

PopUpButton::PopUpButton(Rect frame)
    : Button(frame, std::string())
    , m_menu(std::make_shared<Menu>(std::u16string()))
{
}

PopUpButton::~PopUpButton() = default;

void PopUpButton::setMenu(std::shared_ptr<Menu> menu)
{
    // Null becomes an empty menu, so m_menu is never null and the other methods use it unchecked.
    m_menu = menu ? std::move(menu) : std::make_shared<Menu>(std::u16string());
    selectItemAtIndex(m_menu->numberOfItems() > 0 ? 0 : -1);
}

int PopUpButton::numberOfItems() const { return m_menu->numberOfItems(); }

MenuItem* PopUpButton::itemAtIndex(int index) const { return m_menu->itemAtIndex(index); }

// Also -1 when the selected entry still lives but is no longer in this menu.
int PopUpButton::indexOfSelectedItem() const
{
    std::shared_ptr<MenuItem> const selected = m_selected.lock();
    return selected ? m_menu->indexOfItem(selected.get()) : -1;
}

MenuItem* PopUpButton::selectedItem() const { return itemAtIndex(indexOfSelectedItem()); }

// An index out of range, -1 included, clears the selection.
void PopUpButton::selectItemAtIndex(int index)
{
    MenuItem* const item = itemAtIndex(index);
    m_selected = item ? item->weak_from_this() : std::weak_ptr<MenuItem>();
    setNeedsDisplay(true);
}

std::u16string PopUpButton::titleOfSelectedItem() const
{
    MenuItem const* const item = selectedItem();
    return item ? item->title() : std::u16string();
}

void PopUpButton::mouseDown(Event const& event)
{
    if (!isEnabled())
        return;
    // The menu may lose its other owners, and the button its window, while
    // it is open.
    std::shared_ptr<Menu> const menu = m_menu;
    Point location = event.locationInWindow;
    if (Window const* const owner = window())
        location = owner->convertBaseToScreen(location);
    // The button looks pressed just while the menu is open, as track returns only once the menu
    // has closed.
    highlight(true);
    detail::noteMenuOpened(*menu, location, event.windowNumber, false);
    std::shared_ptr<MenuItem> const chosen = Menu::track(*menu);
    highlight(false);
    // An entry chosen in a submenu belongs to another menu, and one removed by a hook belongs to
    // none. Neither can be selected here, so the old selection stays and no action is sent.
    if (!chosen || chosen->menu() != menu.get())
        return;
    // Choosing the entry that is already selected still sends the action.
    m_selected = chosen;
    setNeedsDisplay(true);
    sendAction();
}

void PopUpButton::drawRect(Rect)
{
    gfx::GraphicsContext* const current = gfx::GraphicsContext::Current();
    if (!current)
        return;
    gfx::Context& context = *current->GraphicsPort();
    double const width = frame().width;
    double const height = frame().height;
    context.SaveGState();
    SetFill(context, isHighlighted() ? kPressedFace : kFace);
    context.FillRect({ { 0, 0 }, width, height });
    SetStroke(context, kBorder);
    context.SetLineWidth(1.0);
    // The half-unit inset keeps the one-unit line inside the frame: at a width of 100 it runs from
    // 0.5 to 99.5. A frame narrower than one unit gets a width of zero instead of a negative one.
    context.StrokeRect({ { 0.5, 0.5 }, std::max(0.0, width - 1), std::max(0.0, height - 1) });
    // The arrow: a small triangle pointing down.
    double const middle = std::floor(height / 2);
    // The arrow is centred in its part: at a width of 100 and a height of 22 the centre is 91, and
    // the triangle spans 87 to 95 across and 9 to 14 down.
    double const x = width - kArrowPart / 2;
    Rgba const titleInk = isEnabled() ? kTitle : kDisabledTitle;
    SetFill(context, titleInk);
    context.BeginPath();
    context.MoveToPoint(x - 4, middle - 2);
    context.AddLineToPoint(x + 4, middle - 2);
    context.AddLineToPoint(x, middle + 3);
    context.ClosePath();
    context.FillPath();
    context.RestoreGState();

    font::TextStyle style;
    style.font = font() ? font() : font::Font::SystemFont(font::Font::SystemFontSize());
    style.color = titleInk;
    std::u16string const title = titleOfSelectedItem();
    std::unique_ptr<text::String> const text = text::String::CreateWithCharacters(title);
    gfx::Size const size = font::TextSize(*text, style);
    // The title gets what the inset and the arrow leave, 74 of a width of 100, and is centred by
    // its measured height.
    font::DrawText(*text, style,
                   { { kTitleInset, (height - size.height) / 2 }, std::max(0.0, width - kTitleInset - kArrowPart),
                     size.height });
}

} // namespace plat::ui
