#pragma once

#include "core/Forward.h"

namespace Dravon {

// One resource file of the resource manager, named by its reference number,
// and whether lookups go on down the chain of open files below it. The
// reference number -1 names no particular file: the operations then work on
// whatever file is current, without switching.
//
// Every operation makes the port's file current for its one call to the
// resource manager and makes the previous file current again before it
// returns, also when it throws.
class CResourcePort {
public:
    explicit CResourcePort(bool searchChain);
    CResourcePort(short refNum, bool searchChain);

    short RefNum() const { return mRefNum; }
    bool SearchChain() const { return mSearchChain; }

    unsigned int TypeCount() const;
    unsigned int ResourceCount(unsigned int type) const;
    // The type at a zero-based index; 0 when there is none.
    unsigned int GetType(unsigned int index) const;

    // Copy one resource's bytes into `out`: true when found; when not, `out`
    // is emptied. By ID and by name, icons are looked for in the icon
    // resource index first (CResourceDataProvider), and only then in the
    // resource files. `release` frees the resource manager's copy afterwards.
    // Names are bytes, at most 254 of them (a null name is the empty name);
    // a longer name is found nowhere. Indexes are zero-based.
    bool GetByID(CBlock& out, unsigned int type, short id, bool release) const;
    bool GetByName(CBlock& out, unsigned int type, char const* name, bool release) const;
    bool GetByIndex(CBlock& out, unsigned int type, unsigned int index, bool release) const;

    // Makes `refNum` current and answers the file that was; -1 switches
    // nothing and answers -1.
    static short PreparePort(short refNum);
    // Makes a file answered by PreparePort current again, unless it is -1.
    static void RestorePort(short saved);

private:
    short mRefNum;
    bool mSearchChain;
};

// Well-known ports: the current file without switching (-1), the file
// current now, the system file (0), and the framework's own resource file.
short GetDefaultResourcePort();
short GetCurrentResourcePort();
short GetSystemResourcePort();
short GetProcessResourcePort();
short GetModuleResourcePort();

// Resource types are plain four-character codes: nothing to make or delete.
unsigned int MakeOSResType(unsigned int type);
void DeleteOSResType(unsigned int type);

} // namespace Dravon
