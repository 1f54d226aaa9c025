/*
 * Keeps named pasteboards for the life of the program, each made the first time its name is asked
 * for. A writer first declares the types it offers and then fills in the data for each; readers
 * look data up by type. The types and their data sit in two parallel lists, so the two must always
 * change together.
 */
#include "plat/ui/Pasteboard.h"

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>

#include "ui/PasteboardReset.h"

namespace plat::ui {

namespace {

// Holding pointers keeps each pasteboard at a fixed address, so a reference from withName stays
// good as more are added.
std::map<std::string, std::unique_ptr<Pasteboard>, std::less<>>& Pasteboards()
{
    static std::map<std::string, std::unique_ptr<Pasteboard>, std::less<>> pasteboards;
    return pasteboards;
}

} // namespace

Pasteboard& Pasteboard::withName(std::string_view name)
{
    auto& pasteboards = Pasteboards();
    auto found = pasteboards.find(name);
    if (found == pasteboards.end())
        found = pasteboards.emplace(std::string(name), std::unique_ptr<Pasteboard>(new Pasteboard(std::string(name))))
                    .first;
    return *found->second;
}

long Pasteboard::declareTypes(std::vector<std::string> const& types)
{
    // Earlier types and data are dropped, and a repeated type counts once: "a", "b", "a" leaves
    // two types with two empty slots.
    m_types.clear();
    for (std::string const& type : types)
        if (!hasType(type))
            m_types.push_back(type);
    m_data.assign(m_types.size(), std::nullopt);
    return ++m_changeCount;
}

bool Pasteboard::hasType(std::string_view type) const
{
    return std::find(m_types.begin(), m_types.end(), type) != m_types.end();
}

// Refuses a type that was not declared. The change count stays as it is; declareTypes raises it.
bool Pasteboard::setPropertyList(PropertyList list, std::string_view type)
{
    auto const found = std::find(m_types.begin(), m_types.end(), type);
    if (found == m_types.end())
        return false;
    m_data[static_cast<std::size_t>(found - m_types.begin())] = std::move(list);
    return true;
}

// Gives none both for an undeclared type and for a declared one whose data has not been set.
std::optional<PropertyList> Pasteboard::propertyListForType(std::string_view type) const
{
    auto const found = std::find(m_types.begin(), m_types.end(), type);
    if (found == m_types.end())
        return std::nullopt;
    return m_data[static_cast<std::size_t>(found - m_types.begin())];
}

std::optional<std::string> Pasteboard::stringForType(std::string_view type) const
{
    std::optional<PropertyList> const list = propertyListForType(type);
    if (!list || !list->string())
        return std::nullopt;
    return *list->string();
}

namespace detail {

void resetPasteboards()
{
    // The objects stay in the map, so references that callers hold remain valid.
    for (auto& [name, pasteboard] : Pasteboards())
        pasteboard->clearContents();
}

} // namespace detail

} // namespace plat::ui
