#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "plat/ui/PropertyList.h"

namespace plat::ui {

// The pasteboards' names and the types of data on them, by the platform's
// strings.
inline constexpr char const kGeneralPboard[] = "Apple CFPasteboard general";
inline constexpr char const kDragPboard[] = "Apple CFPasteboard drag";
inline constexpr char const kStringPboardType[] = "NSStringPboardType";
inline constexpr char const kFilenamesPboardType[] = "NSFilenamesPboardType";
inline constexpr char const kURLPboardType[] = "Apple URL pasteboard type";
inline constexpr char const kFilesPromisePboardType[] = "Apple files promise pasteboard type";

// A named pasteboard, shared by every program: one writer declares the
// types it offers (which clears what was there), then puts data for each;
// readers ask which types it holds and read them. Every clearing counts
// one change. Data is kept as property lists: a string is a property list
// of one string.
class Pasteboard {
public:
    // The pasteboard of that name, made empty at first use and kept.
    static Pasteboard& withName(std::string_view name);

    Pasteboard(Pasteboard const&) = delete;
    Pasteboard& operator=(Pasteboard const&) = delete;

    std::string const& name() const { return m_name; }

    // Empties the pasteboard and offers the types, in order (a type given
    // twice counts once); answers the change count.
    long declareTypes(std::vector<std::string> const& types);
    // Empties it; answers the change count.
    long clearContents() { return declareTypes({}); }
    long changeCount() const { return m_changeCount; }

    // The types offered, in the order declared.
    std::vector<std::string> const& types() const { return m_types; }
    bool hasType(std::string_view type) const;

    // Data for an offered type, replacing what it had; false, keeping
    // nothing, for a type not offered.
    bool setPropertyList(PropertyList list, std::string_view type);
    bool setString(std::string text, std::string_view type) { return setPropertyList(std::move(text), type); }
    // The data of the type; none when the type is not offered or has no
    // data yet.
    std::optional<PropertyList> propertyListForType(std::string_view type) const;
    // The data when it is a string.
    std::optional<std::string> stringForType(std::string_view type) const;

private:
    explicit Pasteboard(std::string name) : m_name(std::move(name)) {}

    std::string m_name;
    long m_changeCount { 0 };
    std::vector<std::string> m_types;
    std::vector<std::optional<PropertyList>> m_data; // one per type
};

} // namespace plat::ui
