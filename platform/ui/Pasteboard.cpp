#include "plat/ui/Pasteboard.h"

#include <utility>

namespace plat::ui {

Pasteboard& Pasteboard::general()
{
    static Pasteboard pasteboard;
    return pasteboard;
}

void Pasteboard::setString(std::string text)
{
    m_text = std::move(text);
    ++m_changeCount;
}

void Pasteboard::clearContents()
{
    m_text.clear();
    ++m_changeCount;
}

} // namespace plat::ui
