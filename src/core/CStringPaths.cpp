// CString as a path: segments joined by a separator, "/" or ":".
#include <cstring>

#include "core/CString.h"

namespace Dravon {

namespace {

bool IsSeparator(unsigned int c) { return c == '/' || c == ':'; }

} // namespace

CString& CString::SetFromSegments(std::vector<CString> const& segments, unsigned int separator)
{
    // Built apart: this string may be one of the segments.
    CString joined;
    for (std::size_t i = 0; i < segments.size(); ++i) {
        // The separator goes before each segment but the first, so empty leading segments turn
        // into leading separators: "", "", "s" joined by "/" gives "//s".
        if (i != 0)
            joined.Append(separator, 1);
        joined.Append(segments[i]);
    }
    return Assign(joined);
}

unsigned int CString::GetProperPathSplitter() const
{
    // One slash anywhere wins, so in "a:b/c" the colon is an ordinary character; an empty string
    // gets ":".
    return Bytes() != 0 && std::memchr(Text(), '/', Bytes()) ? '/' : ':';
}

CString& CString::RemoveTrailingSeparator()
{
    // The count test keeps a path that is nothing but a separator. Only one separator goes: "a//"
    // becomes "a/".
    if (Count() >= 2 && IsSeparator(Last().Character()))
        Remove(Last(), 1);
    return *this;
}

CString& CString::EnsureTrailingSeparator()
{
    if (NotEmpty() && !IsSeparator(Last().Character()))
        Append(GetProperPathSplitter(), 1);
    return *this;
}

void CString::PathGetLastSegment(CString& segment) const
{
    // The separator is the whole path's, trailing separator included.
    unsigned int const separator = GetProperPathSplitter();
    CString path(*this);
    // Removed only after the separator was chosen: "a:b/" is split at "/" and gives "a:b", where
    // choosing afterwards would pick ":" and give "b".
    path.RemoveTrailingSeparator();
    CStrPos position = path.End();
    CString last;
    if (position.SearchBackward(separator)) {
        position.Increment();
        last = path.GetStringAfter(position);
    }
    // The last segment is empty when no separator was found or when one still ends the path, as in
    // "/"; the whole path then stands in.
    segment = last.IsEmpty() ? path : last;
}

CString& CString::RemoveFileOrPathSegment()
{
    if (Count() < 2)
        return *this;
    RemoveTrailingSeparator();
    // Chosen after the removal here, so "a:b/" becomes "a:b", is split at ":" and ends as "a:".
    unsigned int const separator = GetProperPathSplitter();
    CStrPos position = End();
    if (!position.SearchBackward(separator))
        return *this;
    // The parent keeps the separator the path was split at: "a/b" gives
    // "a/", ":a" gives ":" (the parent's own rule would make them "a:" and
    // "/", which name other places).
    CString parent = GetStringBefore(position);
    if (parent.IsEmpty() || !IsSeparator(parent.Last().Character()))
        parent.Append(separator, 1);
    return Assign(parent);
}

void CString::FileNameExtension(CString& base, CString& extension, bool lastSegmentOnly) const
{
    CString name(*this);
    if (lastSegmentOnly)
        PathGetLastSegment(name);
    CStrPos dot = name.End();
    if (dot.SearchBackward('.')) {
        // Taken before the increment moves the position past the dot; "a.tar.gz" gives base
        // "a.tar" and extension "gz".
        CString const before = name.GetStringBefore(dot);
        dot.Increment();
        extension = name.GetStringAfter(dot);
        base = before;
    } else {
        extension.Clear();
        base = name;
    }
}

void CString::GetExtension(CString& extension) const
{
    CString base;
    FileNameExtension(base, extension, true);
}

CString& CString::RemoveBadFileNameCharacters()
{
    static unsigned int const kFrom[] = {':'};
    static unsigned int const kTo[] = {'-'};
    return ReplaceCharacters(kFrom, kTo, 1);
}

void CString::SegmentsToPath(CString const& server, CString const& share, CString const& drive,
                             std::vector<CString> const& directories, CString const& fileName, CString& path)
{
    std::vector<CString> segments;
    // A share takes precedence over a drive, and a server counts only together with a share.
    if (share.NotEmpty()) {
        // "\share", or "\\server\share" with a server.
        segments.emplace_back();
        if (server.NotEmpty()) {
            segments.emplace_back();
            segments.push_back(server);
        }
        segments.push_back(share);
    } else if (drive.NotEmpty()) {
        segments.emplace_back(CString(drive.First().Character()), CString(":"));
    }
    segments.insert(segments.end(), directories.begin(), directories.end());
    // Added even when empty, so a path without a file name ends in a backslash: drive "C" and
    // directory "a" give "C:\a\".
    segments.push_back(fileName);
    path.SetFromSegments(segments, '\\');
}

void CString::PathToSegments(CString&, CString&, CString&, std::vector<CString>&, CString&) {}

} // namespace Dravon
