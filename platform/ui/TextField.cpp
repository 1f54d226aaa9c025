/*
 * Edits a line of text in one of two ways: by itself, with its own text, selection and single undo
 * step, or through a text view it borrows as editor while it has the focus. Gaining focus fills
 * the editor and makes the field its delegate; losing focus copies text and selection back and
 * lets go. While an editor is held, keys, selection and undo go to it, and each change it reports
 * is copied into m_text before the field's own change hook runs. The secure variant replaces only
 * the text that is drawn.
 */
#include "plat/ui/TextField.h"
#include "plat/ui/SecureTextField.h"

#include <algorithm>
#include <memory>

#include "plat/gfx/Context.h"
#include "plat/gfx/GraphicsContext.h"
#include "plat/text/String.h"
#include "plat/ui/Window.h"
#include "ui/TextCharacters.h"

namespace plat::ui {

namespace {

// The space the text keeps from the field's sides.
constexpr double kPadding = 2.0;

} // namespace

// The caret starts at the end. Its position is read from m_text because text has been moved from,
// which relies on m_text being declared before the selection members.
TextField::TextField(Rect frame, std::u16string text, bool editable)
    : Control(frame)
    , m_text(std::move(text))
    , m_editable(editable)
    , m_selectionStart(m_text.size())
    , m_selectionEnd(m_text.size())
{
}

TextField::~TextField()
{
    // The delegate is cleared only if it is still this field, since another field may have taken
    // the editor over.
    if (m_editor && m_editor->delegate() == this)
        m_editor->setDelegate(nullptr);
}

// Drops the editor without asking textShouldEndEditing or reading its text again; m_text keeps
// what the last reported change left there. Returns false when no edit was under way.
bool TextField::abortEditing()
{
    if (!m_editor)
        return false;
    if (m_editor->delegate() == this)
        m_editor->setDelegate(nullptr);
    m_editor = nullptr;
    return true;
}

// Puts the caret at the end and forgets the undo step, which belongs to the old text. A held
// editor gets the same text; its setString calls no delegate, so no change is reported.
void TextField::setStringValue(std::u16string text)
{
    m_text = std::move(text);
    m_selectionStart = m_selectionEnd = m_text.size();
    m_undo.reset();
    if (m_editor)
        m_editor->setString(m_text);
}

void TextField::setAttributedStringValue(std::u16string text, font::TextStyle const& attributes)
{
    setStringValue(std::move(text));
    m_style = attributes;
}

bool TextField::isFirstResponder() const { return window() && window()->firstResponder() == this; }

void TextField::drawRect(Rect)
{
    gfx::GraphicsContext* const current = gfx::GraphicsContext::Current();
    if (!current)
        return;
    gfx::Context& context = *current->GraphicsPort();
    Rect const bounds { {}, frame().width, frame().height };
    if (m_drawsBackground) {
        auto const& [r, g, b, a] = m_backgroundColor;
        context.SaveGState();
        context.SetRGBFillColor(r, g, b, a);
        context.FillRect(bounds);
        context.RestoreGState();
    }
    if (m_bordered || m_bezeled) {
        context.SaveGState();
        context.SetRGBFillColor(0.5, 0.5, 0.5, 1.0);
        gfx::FrameRect(bounds);
        context.RestoreGState();
    }
    std::u16string const shown = shownText();
    Rect const textRect { { kPadding, 0 }, std::max(0.0, bounds.width - 2 * kPadding), bounds.height };
    // The shown text can be shorter than the stored one: a surrogate pair in a secure field is two
    // units but one bullet, so a selection of 0 to 2 becomes 0 to 1.
    std::size_t const start = std::min(selectionStart(), shown.size());
    std::size_t const end = std::min(selectionEnd(), shown.size());
    if (isFirstResponder() && start < end) {
        // The selection's span: the widths of the text before its ends.
        auto const widthOf = [this, &shown](std::size_t units) {
            std::unique_ptr<text::String> const part = text::String::CreateWithCharacters(shown.substr(0, units));
            return part ? font::TextSize(*part, m_style).width : 0.0;
        };
        TextView::SelectedTextAttributes const selected
            = m_editor ? m_editor->selectedTextAttributes() : TextView::SelectedTextAttributes();
        auto const& [r, g, b, a] = selected.background;
        context.SaveGState();
        context.SetRGBFillColor(r, g, b, a);
        // The highlight goes down before the text so that the characters stay visible over it.
        context.FillRect({ { textRect.origin.x + widthOf(start), 0 }, widthOf(end) - widthOf(start), bounds.height });
        context.RestoreGState();
    }
    std::unique_ptr<text::String> const string = text::String::CreateWithCharacters(shown);
    font::DrawText(*string, m_style, textRect);
}

std::size_t TextField::selectionStart() const
{
    // While an editor is held, its selection is the current one and the field's own members are
    // out of date until focus is given up.
    return m_editor ? m_editor->selectedRange().location : m_selectionStart;
}

std::size_t TextField::selectionEnd() const
{
    return m_editor ? m_editor->selectedRange().location + m_editor->selectedRange().length : m_selectionEnd;
}

void TextField::setSelectedRange(std::size_t start, std::size_t end)
{
    start = std::min(start, m_text.size());
    // The end is clamped against the already clamped start, so the range is never reversed: in a
    // text of 5 units, (3, 1) becomes (3, 3) and (7, 9) becomes (5, 5).
    end = std::clamp(end, start, m_text.size());
    if (m_editor) {
        m_editor->setSelectedRange({ start, end - start });
        return;
    }
    m_selectionStart = start;
    m_selectionEnd = end;
}

void TextField::selectAll() { setSelectedRange(0, m_text.size()); }

void TextField::replaceSelection(std::u16string const& text)
{
    if (!m_editable)
        return;
    if (m_editor) {
        // The editor reports the change through its delegate, which updates m_text and calls
        // textDidChange, so neither is done here.
        m_editor->insertText(text);
        return;
    }
    // The copy must be taken before the text changes. Replacing units 1 to 3 of "abcd" with "X"
    // gives "aXd" and a caret at 2.
    m_undo = m_text;
    m_text.replace(m_selectionStart, m_selectionEnd - m_selectionStart, text);
    m_selectionStart = m_selectionEnd = m_selectionStart + text.size();
    textDidChange();
}

bool TextField::canUndo() const { return m_editor ? m_editor->canUndo() : m_undo.has_value(); }

void TextField::undo()
{
    if (!m_editable)
        return;
    if (m_editor) {
        m_editor->undo();
        return;
    }
    if (!m_undo)
        return;
    // Swapping keeps the undone text, so a second undo brings it back. The caret goes to the
    // start, which is valid in either text.
    std::swap(m_text, *m_undo);
    m_selectionStart = m_selectionEnd = 0;
    textDidChange();
}

void TextField::validateEditing()
{
    if (m_editor)
        m_text = m_editor->string();
}

void TextField::textDidChange(TextView&)
{
    // The text is copied from the editor first, so the hook called next finds it up to date.
    validateEditing();
    textDidChange();
}

bool TextField::becomeFirstResponder()
{
    // Set-up runs only for an editor not already held. If fieldEditor gives none, the field still
    // takes focus and edits through editKey.
    if (TextView* const editor = fieldEditor(); editor && editor != m_editor) {
        if (m_editor)
            m_editor->setDelegate(nullptr);
        m_editor = editor;
        // The delegate is taken off first and set to this field last, so the set-up calls report
        // nothing to a previous holder or to this field.
        editor->setDelegate(nullptr);
        editor->setString(m_text);
        editor->setFont(font());
        editor->setAlignment(alignment());
        editor->setFrame({ {}, frame().width, frame().height });
        editor->setEditable(m_editable);
        editor->setDelegate(this);
    }
    selectAll();
    return true;
}

bool TextField::resignFirstResponder()
{
    if (!m_editor)
        return true;
    // textShouldEndEditing may destroy this field. The weak pointer is a local that outlives it,
    // and it must be checked before any member is touched again.
    std::weak_ptr<char const> const standing = m_standing;
    bool const ends = textShouldEndEditing(*m_editor);
    // Gone with its window: it has resigned.
    if (standing.expired())
        return true;
    // A refusal leaves the editor, its text and the delegate in place, so editing goes on.
    if (!ends)
        return false;
    validateEditing();
    // The selection is read before the editor is let go, then clamped to the copied text.
    TextView::Range const selection = m_editor->selectedRange();
    m_editor->setDelegate(nullptr);
    m_editor = nullptr;
    m_selectionStart = std::min(selection.location, m_text.size());
    m_selectionEnd = std::min(selection.location + selection.length, m_text.size());
    return true;
}

bool TextField::takesKeysFirst() const { return m_editor || (m_editable && isEnabled()); }

bool TextField::keyDownFirst(Event const& event)
{
    if (m_editor)
        return m_editor->keyDownFirst(event);
    return editKey(event);
}

void TextField::keyDown(Event const& event)
{
    if (m_editor)
        m_editor->keyDown(event);
    else
        editKey(event);
}

void TextField::keyUp(Event const& event)
{
    if (m_editor)
        m_editor->keyUp(event);
}

// Edits without an editor, and tells whether at least one character of the event was used. Each
// character is a separate replacement, so undo takes back only the last one.
bool TextField::editKey(Event const& event)
{
    if (!m_editable || !isEnabled() || event.type != EventType::KeyDown)
        return false;
    bool used = false;
    for (char16_t const c : event.characters) {
        if (c == detail::kDeleteCharacter || c == detail::kBackspaceCharacter) {
            // With nothing selected, the selection is widened one unit back and then removed: in
            // "abc" with the caret at 3 it becomes 2 to 3. At the start of the text nothing is
            // removed, yet the key counts as used.
            if (m_selectionStart == m_selectionEnd && m_selectionStart > 0)
                --m_selectionStart;
            replaceSelection(std::u16string());
            used = true;
        } else if (detail::isTextCharacter(c)) {
            replaceSelection(std::u16string(1, c));
            used = true;
        }
    }
    return used;
}

std::u16string SecureTextField::shownText() const
{
    // One bullet per character: a surrogate pair shows one.
    std::size_t characters = 0;
    // Second halves of pairs add nothing: a letter and one pair, three units, give two bullets.
    for (char16_t const unit : stringValue())
        characters += (unit >= 0xDC00 && unit <= 0xDFFF) ? 0 : 1;
    return std::u16string(characters, kBullet);
}

} // namespace plat::ui
