/*
 * Gives a file system entry a type identifier from its kind and name, and tells whether one
 * identifier equals or descends from another. Both answers come from constant tables, one of
 * extensions and one of parent edges. Nothing is read from the file itself.
 */
#include "plat/fs/Entry.h"

#include <array>

namespace plat::fs {

namespace {

struct Conformance {
    std::string_view identifier;
    std::string_view parent;
};

// The identifier tree, one edge per row (an identifier may have two parents).
constexpr std::array kTree{
    Conformance{"public.folder", "public.directory"},
    Conformance{"public.directory", "public.item"},
    Conformance{"public.symlink", "public.item"},
    Conformance{"public.data", "public.item"},
    Conformance{"public.content", "public.item"},
    Conformance{"public.text", "public.data"},
    Conformance{"public.text", "public.content"},
    Conformance{"public.plain-text", "public.text"},
    Conformance{"public.image", "public.data"},
    Conformance{"public.image", "public.content"},
    Conformance{"public.png", "public.image"},
    Conformance{"public.jpeg", "public.image"},
    Conformance{"public.tiff", "public.image"},
};

struct Extension {
    std::string_view extension; // lower case
    std::string_view identifier;
};

constexpr std::array kExtensions{
    Extension{"txt", "public.plain-text"},
    Extension{"text", "public.plain-text"},
    Extension{"png", "public.png"},
    Extension{"jpg", "public.jpeg"},
    Extension{"jpeg", "public.jpeg"},
    Extension{"tif", "public.tiff"},
    Extension{"tiff", "public.tiff"},
};

// Folds only A to Z, so the locale plays no part; `lower` must already be lower case.
bool equalsLowerCase(std::string_view text, std::string_view lower)
{
    if (text.size() != lower.size())
        return false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i] >= 'A' && text[i] <= 'Z' ? char(text[i] + 32) : text[i];
        if (c != lower[i])
            return false;
    }
    return true;
}

} // namespace

std::string typeIdentifierFor(EntryKind kind, std::string_view name)
{
    switch (kind) {
    case EntryKind::Directory:
        return "public.folder";
    case EntryKind::SymbolicLink:
        return "public.symlink";
    case EntryKind::Other:
        return "public.item";
    case EntryKind::RegularFile:
        break;
    }
    size_t dot = name.rfind('.');
    // A dot at index 0 marks a hidden name, so ".png" gives "public.data", while "a.b.PNG" gives
    // "public.png".
    if (dot != std::string_view::npos && dot != 0) {
        std::string_view extension = name.substr(dot + 1);
        for (const Extension& row : kExtensions) {
            if (equalsLowerCase(extension, row.extension))
                return std::string(row.identifier);
        }
    }
    return "public.data";
}

bool conformsTo(std::string_view identifier, std::string_view parent)
{
    if (identifier == parent)
        return true;
    // Searches depth first: from "public.png" to "public.content", the edge from "public.image" to
    // "public.data" fails before the one to "public.content" matches. The recursion ends because
    // the table has no cycle, which new rows must preserve.
    for (const Conformance& edge : kTree) {
        if (edge.identifier == identifier && conformsTo(edge.parent, parent))
            return true;
    }
    return false;
}

} // namespace plat::fs
