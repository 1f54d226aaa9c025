#pragma once

#include "core/CString.h"

namespace Dravon {

class CVolEntry;

// What a listing shows of an entry, read at one moment.
struct CVolEntryInfo {
    CVolEntryInfo() = default;
    explicit CVolEntryInfo(CVolEntry const& entry) { PopulateFrom(entry); }

    void PopulateFrom(CVolEntry const& entry);

    unsigned long createTime = 0; // seconds since 1970
    unsigned long modifyTime = 0;
    unsigned long accessTime = 0;
    bool isDirectory = false;
    unsigned long size = 0; // 0 for a directory
    bool locked = false;
    bool visible = true;
    unsigned int fileType = 0;
    unsigned int fileCreator = 0;
    CString uti;
};

} // namespace Dravon
