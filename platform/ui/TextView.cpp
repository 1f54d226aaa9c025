/*
 * Holds editable text with a selection, an optional marked range for text still being composed,
 * and one undo step, all counted in UTF-16 units. Edits first save the undo step, then alter text
 * and selection, then call changed, which resizes the view, scrolls to the caret and tells the
 * delegate. Setting the string directly skips the scrolling and the notice. Key events are split
 * into runs of text and commands; as a field editor, the view turns Return, Tab and Escape into an
 * end-of-editing message for its delegate.
 */
#include "plat/ui/TextView.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <utility>

#include "plat/font/Font.h"
#include "plat/gfx/Context.h"
#include "plat/gfx/GraphicsContext.h"
#include "plat/text/String.h"
#include "plat/ui/ScrollView.h"
#include "ui/TextCharacters.h"

namespace plat::ui {

using namespace detail;

namespace {

// The lines the text takes laid out within the width: none for no text.
std::size_t LinesOf(std::u16string const& units, font::TextStyle const& style, double width, double lineHeight)
{
    // The line height is a divisor below, so a missing font, which gives 0, must stop here.
    if (units.empty() || lineHeight <= 0)
        return 0;
    std::unique_ptr<text::String> const string = text::String::CreateWithCharacters(units);
    if (!string)
        return 0;
    // Rounding to the nearest whole absorbs small errors in the measured height: 44.9 over 15 is 3
    // lines, not 2.
    return static_cast<std::size_t>(std::lround(font::TextBoundingRect(*string, style, width).height / lineHeight));
}

} // namespace

// The maximum size starts without a practical limit, so sizeToFit can follow the text.
TextView::TextView(Rect frame) : View(frame), m_maxSize{std::numeric_limits<double>::max(), std::numeric_limits<double>::max()} {}

void TextView::setString(std::u16string text)
{
    // The text is replaced first because the caret is put at its new end. Marked range and undo
    // step refer to the old text and are dropped.
    m_text = std::move(text);
    m_marked = {};
    m_selection = {m_text.size(), 0};
    m_undo.reset();
    sizeToFit();
}

void TextView::setSelectedRange(Range range)
{
    std::size_t const location = std::min(range.location, m_text.size());
    // The length is limited by what is left after the location, without adding the two, so a huge
    // length cannot overflow. In 5 units, {3, 10} becomes {3, 2}.
    m_selection = {location, std::min(range.length, m_text.size() - location)};
}

void TextView::selectAll()
{
    if (isSelectable())
        m_selection = {0, m_text.size()};
}

// Keeps a single step and overwrites the one before, so it must run before the text is altered.
void TextView::rememberForUndo() { m_undo = Undo{m_text, m_selection}; }

// The location must lie within the text, or the string's replace throws. Callers clear the marked
// range where needed and call changed afterwards. Replacing {1, 3} of "hello" with "i" gives "hio"
// and a caret at 2.
void TextView::replace(Range range, std::u16string const& text)
{
    rememberForUndo();
    m_text.replace(range.location, range.length, text);
    m_selection = {range.location + text.size(), 0};
}

void TextView::undo()
{
    if (!m_undo || !m_editable)
        return;
    // The present state becomes the new undo step, so undoing twice restores it.
    Undo const before{m_text, m_selection};
    m_text = m_undo->text;
    m_selection = m_undo->selection;
    m_marked = {};
    m_undo = before;
    changed();
}

void TextView::changed()
{
    // The new height must be in place first, because the scroll view limits its offset by the
    // document's height.
    sizeToFit();
    if (ScrollView* const scroll = enclosingScrollView()) {
        // The caret's line is the last of those the text up to it takes
        // (with a character at the caret, so that a line feed before it
        // counts).
        std::size_t const caret = m_selection.location + m_selection.length;
        double const lineHeight = defaultLineHeight();
        // The floor of 1 keeps the subtraction below from wrapping when no line can be measured.
        std::size_t const line
            = std::max<std::size_t>(LinesOf(m_text.substr(0, caret) + u"x", m_style, textContainerWidth(), lineHeight), 1);
        scroll->scrollRectToVisible({{0, double(line - 1) * lineHeight}, frame().width, lineHeight});
    }
    didChangeText();
    if (m_delegate)
        m_delegate->textDidChange(*this);
}

std::size_t TextView::lineFragmentCount(double width) const
{
    return LinesOf(m_text, m_style, width, defaultLineHeight());
}

std::size_t TextView::numberOfLineFragments() const { return lineFragmentCount(textContainerWidth()); }

double TextView::textContainerWidth() const { return std::max(0.0, frame().width - 2 * kLineFragmentPadding); }

double TextView::defaultLineHeight() const
{
    font::Font const* const used = m_style.font ? m_style.font : font::Font::SystemFont(12);
    if (!used)
        return 0;
    font::Font::Metrics const metrics = used->GetMetrics();
    // The descender is subtracted because it lies below the baseline as a negative number: 11, -3
    // and a leading of 1 make 15.
    return metrics.ascender - metrics.descender + metrics.leading;
}

// Fits the height alone; the width stays. Empty text still takes one line, so there is room for
// the caret.
void TextView::sizeToFit()
{
    if (!m_verticallyResizable)
        return;
    double const lines = static_cast<double>(std::max<std::size_t>(numberOfLineFragments(), 1));
    // The upper bound is raised to the minimum if it is lower, since std::clamp needs its bounds
    // in order; a minimum of 40 wins over a maximum of 30.
    double const height = std::clamp(lines * defaultLineHeight(), m_minSize.height, std::max(m_minSize.height, m_maxSize.height));
    if (height != frame().height)
        setFrame({frame().origin, frame().width, height});
}

void TextView::drawRect(Rect)
{
    gfx::GraphicsContext* const current = gfx::GraphicsContext::Current();
    if (!current)
        return;
    gfx::Context& context = *current->GraphicsPort();
    Rect const bounds{{}, frame().width, frame().height};
    if (m_drawsBackground) {
        auto const& [r, g, b, a] = m_background;
        context.SaveGState();
        context.SetRGBFillColor(r, g, b, a);
        context.FillRect(bounds);
        context.RestoreGState();
    }
    std::unique_ptr<text::String> const string = text::String::CreateWithCharacters(m_text);
    if (string)
        font::DrawText(*string, m_style, {{kLineFragmentPadding, 0}, textContainerWidth(), bounds.height});
}

void TextView::setMarkedText(std::u16string const& text, Range selected)
{
    if (!m_editable)
        return;
    // New marked text takes the place of the old, so composing does not pile up. After "ab",
    // marking "k" gives the range {2, 1}; marking "ka" next replaces that unit and gives {2, 2}.
    Range const at = hasMarkedText() ? m_marked : m_selection;
    rememberForUndo();
    m_text.replace(at.location, at.length, text);
    m_marked = {at.location, text.size()};
    std::size_t const within = std::min(selected.location, text.size());
    // The wanted selection counts from the start of the marked text: {1, 0} within text marked at
    // 2 puts the caret at 3.
    m_selection = {at.location + within, std::min(selected.length, text.size() - within)};
    if (text.empty())
        m_marked = {};
    changed();
}

void TextView::unmarkText() { m_marked = {}; }

void TextView::insertText(std::u16string const& text)
{
    if (!m_editable)
        return;
    // Marked text is replaced before the selection is considered. The range is cleared only after
    // this use, but before changed, so the delegate sees finished text.
    replace(hasMarkedText() ? m_marked : m_selection, text);
    m_marked = {};
    changed();
}

void TextView::deleteBackward()
{
    if (!m_editable)
        return;
    Range range = m_selection;
    if (range.length == 0) {
        // At the start of the text there is nothing to remove, so the undo step stays and no
        // change is reported.
        if (range.location == 0)
            return;
        range = {range.location - 1, 1};
    }
    replace(range, std::u16string());
    changed();
}

void TextView::endEditing(TextViewDelegate::Movement movement)
{
    if (m_delegate)
        m_delegate->textDidEndEditing(*this, movement);
}

void TextView::insertNewline()
{
    if (m_fieldEditor)
        endEditing(TextViewDelegate::kReturnMovement);
    else
        insertNewlineIgnoringFieldEditor();
}

// Puts in a line feed even when the view is a field editor.
void TextView::insertNewlineIgnoringFieldEditor() { insertText(u"\n"); }

void TextView::insertTab()
{
    if (m_fieldEditor)
        endEditing(TextViewDelegate::kTabMovement);
    else
        insertText(u"\t");
}

void TextView::insertBacktab()
{
    // Outside a field editor this key does nothing.
    if (m_fieldEditor)
        endEditing(TextViewDelegate::kBacktabMovement);
}

void TextView::cancelOperation()
{
    if (m_fieldEditor)
        endEditing(TextViewDelegate::kCancelMovement);
}

// A selection collapses to its start without a further step: {2, 3} becomes 2, while a caret at 2
// moves to 1 and one at 0 stays. Marked text remains as ordinary text.
void TextView::moveLeft()
{
    m_marked = {};
    std::size_t const at = m_selection.length ? m_selection.location : m_selection.location ? m_selection.location - 1 : 0;
    m_selection = {at, 0};
}

void TextView::moveRight()
{
    m_marked = {};
    std::size_t const end = m_selection.location + m_selection.length;
    // A selection collapses to its end, so {2, 3} becomes 5; a caret moves one unit and stops at
    // the end of the text.
    m_selection = {m_selection.length ? end : std::min(end + 1, m_text.size()), 0};
}

void TextView::keyDown(Event const& event)
{
    std::u16string typed;
    // Gathers neighbouring text characters into one insertion, so a run makes one undo step and
    // one change notice.
    auto const flush = [&] {
        if (!typed.empty())
            insertText(std::exchange(typed, std::u16string()));
    };
    bool const shift = (event.modifierFlags & kModifierShift) != 0;
    for (char16_t const c : event.characters) {
        if (isTextCharacter(c)) {
            typed += c;
            continue;
        }
        // Text typed before a command must go in first: "ab" followed by Delete inserts both
        // letters, then removes the b.
        flush();
        switch (c) {
        case kDeleteCharacter:
        case kBackspaceCharacter:
            deleteBackward();
            break;
        case u'\r':
        case kEnterCharacter:
            insertNewline();
            break;
        case u'\t':
            shift ? insertBacktab() : insertTab();
            break;
        case kBacktabCharacter:
            insertBacktab();
            break;
        case kEscapeCharacter:
            cancelOperation();
            break;
        case kLeftArrowCharacter:
            moveLeft();
            break;
        case kRightArrowCharacter:
            moveRight();
            break;
        default:
            break;
        }
    }
    // Inserts a run that no command followed.
    flush();
}

bool TextView::performKeyEquivalent(Event const& event)
{
    // Shift is left out of the mask, so it may be held too, which is why the capital letter is
    // accepted.
    bool const commandA = event.type == EventType::KeyDown
        && (event.modifierFlags & (kModifierCommand | kModifierControl | kModifierOption)) == kModifierCommand
        && (event.charactersIgnoringModifiers == u"a" || event.charactersIgnoringModifiers == u"A");
    if (!commandA)
        return false;
    selectAll();
    return true;
}

bool TextView::tryToPerform(std::string_view action)
{
    if (action == "selectAll:") {
        selectAll();
        return true;
    }
    // Removes the selection only; unlike deleteBackward, it takes no character before a bare
    // caret.
    if (action == "delete:" && m_editable) {
        replace(m_selection, std::u16string());
        changed();
        return true;
    }
    return false;
}

} // namespace plat::ui
