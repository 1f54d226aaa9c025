/*
 * Fills a listing record from an entry's own virtual queries and its URL reference; isDirectory is
 * settled before size, which is left at 0 for directories.
 */
#include "core/CVolEntryInfo.h"

#include "core/CVolEntry.h"

namespace Dravon {

void CVolEntryInfo::PopulateFrom(CVolEntry const& entry)
{
    CFileURLRef const& url = entry.GetURLRef();
    entry.GetTimes(createTime, modifyTime, accessTime);
    visible = !url.IsHidden();
    locked = url.IsUserImmutable() || url.IsSystemImmutable();
    isDirectory = entry.IsDirectory();
    size = isDirectory ? 0 : url.GetSize();
    uti = url.GetUTI();
    fileType = url.GetFileType();
    fileCreator = url.GetFileCreator();
}

} // namespace Dravon
