// Arbitrary bytes as a path. On any bytes the path functions must end
// without reading outside the text, keep their results pieces of the input,
// and segments must join back into the text they came from. The one
// exception is a "/", ":" or "." spelt in more bytes than its shortest form:
// it decodes as the character itself, so the functions split at it, but it
// is not that character's bytes, and the pieces are then not compared.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/CString.h"
#include "core/UTF8.h"
#include "FuzzCheck.h"

using Dravon::CArray;
using Dravon::CObjectBlock;
using Dravon::CString;

namespace {

std::vector<unsigned char> BytesOf(CString const& s)
{
    CArray<unsigned char, CObjectBlock> out;
    s.GetUTF8(out);
    return std::vector<unsigned char>(out.Data(), out.Data() + out.Size());
}

bool HasOverlongPathCharacter(std::vector<unsigned char> const& text)
{
    for (std::size_t i = 0; i < text.size();) {
        unsigned int length;
        unsigned int const c = Dravon::DecodeUTF8(&text[i], length, static_cast<unsigned int>(text.size() - i));
        if (length > 1 && (c == '/' || c == ':' || c == '.'))
            return true;
        i += length;
    }
    return false;
}

bool EndsWith(std::vector<unsigned char> const& text, std::vector<unsigned char> const& tail)
{
    return tail.size() <= text.size() && std::equal(tail.begin(), tail.end(), text.end() - tail.size());
}

bool StartsWith(std::vector<unsigned char> const& text, std::vector<unsigned char> const& head)
{
    return head.size() <= text.size() && std::equal(head.begin(), head.end(), text.begin());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    CString path;
    path.AssignUTF8(data, 0, static_cast<unsigned int>(size));
    std::vector<unsigned char> const bytes = BytesOf(path);
    bool const exact = !HasOverlongPathCharacter(bytes);
    auto Check = [exact](bool condition) { ::Check(!exact || condition); };
    CString trimmed(path);
    trimmed.RemoveTrailingSeparator();
    std::vector<unsigned char> const trimmedBytes = BytesOf(trimmed);
    Check(StartsWith(bytes, trimmedBytes));

    CString last;
    path.PathGetLastSegment(last);
    Check(EndsWith(trimmedBytes, BytesOf(last)));

    // The parent is a prefix of the path, with at most one separator added.
    CString parent(path);
    parent.RemoveFileOrPathSegment();
    std::vector<unsigned char> parentBytes = BytesOf(parent);
    if (!StartsWith(bytes, parentBytes)) {
        Check(!parentBytes.empty() && (parentBytes.back() == '/' || parentBytes.back() == ':'));
        if (!parentBytes.empty())
            parentBytes.pop_back();
        Check(StartsWith(bytes, parentBytes));
    }

    // Base, dot and extension make the name again.
    for (bool lastOnly : {false, true}) {
        CString base, extension;
        path.FileNameExtension(base, extension, lastOnly);
        std::vector<unsigned char> joined = BytesOf(base);
        std::vector<unsigned char> const tail = BytesOf(extension);
        CString name(path);
        if (lastOnly)
            path.PathGetLastSegment(name);
        if (joined.size() != BytesOf(name).size()) {
            joined.push_back('.');
            joined.insert(joined.end(), tail.begin(), tail.end());
        }
        Check(joined == BytesOf(name));
    }

    CString ensured(path);
    ensured.EnsureTrailingSeparator();
    Check(ensured.Count() <= path.Count() + 1);
    CString cleaned(path);
    cleaned.RemoveBadFileNameCharacters();
    // An overlong form of ":" decodes as ":" and is cleaned too.
    Check(cleaned.Count() == path.Count() && cleaned.CountAll(':') == 0);

    // Segments join back, less a final separator.
    unsigned int const separator = path.GetProperPathSplitter();
    std::vector<CString> segments;
    path.GetSegments(segments, separator);
    CString joined;
    joined.SetFromSegments(segments, separator);
    if (!joined.Equals(path)) {
        joined.Append(separator, 1);
        Check(joined.Equals(path));
    }
    return 0;
}
