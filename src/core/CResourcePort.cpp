/*
 * Reads resources through the resource manager with a chosen file made current for the length of
 * one call. The counting and fetching methods build a SwitchedFile, which goes through PreparePort
 * and RestorePort, and then pick the whole-chain call or its one-file counterpart by mSearchChain.
 * The fetching methods hand the resulting handle to CopyResource, which fills the caller's block.
 * Lookups by ID and by name ask the icon provider first and touch the current file only when it
 * finds nothing.
 */
#include "core/CResourcePort.h"

#include <cstring>
#include <string_view>

#include "core/CBlock.h"
#include "core/CResourceDataProvider.h"
#include "core/Framework.h"
#include "plat/memory/Memory.h"
#include "plat/res/Resources.h"

namespace Dravon {
namespace {

namespace res = plat::res;

// The longest name a Pascal string holds after its length byte, as the
// resource manager takes names.
constexpr std::size_t kLongestName = 254;

// The port's file current for one call, the previous one restored on leaving.
class SwitchedFile {
public:
    // Not copyable, because a second copy would restore the saved file twice.
    explicit SwitchedFile(short refNum) : mSaved(CResourcePort::PreparePort(refNum)) {}
    ~SwitchedFile() { CResourcePort::RestorePort(mSaved); }
    SwitchedFile(SwitchedFile const&) = delete;
    SwitchedFile& operator=(SwitchedFile const&) = delete;

private:
    short mSaved;
};

// Copies a found resource into `out`, with the handle's state kept and the
// resource released as asked, also when the copy throws.
bool CopyResource(res::Handle handle, CBlock& out, bool release)
{
    // A null handle is how a failed lookup arrives here, so the lookups need no check of their
    // own.
    if (!handle) {
        out.BaseFree();
        return false;
    }
    std::uint8_t const state = plat::mem::HGetState(handle);
    auto const finish = [&] {
        // The state goes back before the release, since the handle must not be used once the
        // resource is released.
        plat::mem::HSetState(handle, state);
        if (release)
            res::ReleaseResource(handle);
    };
    try {
        out.Assign(*handle, 0, plat::mem::GetHandleSize(handle));
    } catch (...) {
        finish();
        throw;
    }
    finish();
    return true;
}

} // namespace

CResourcePort::CResourcePort(bool searchChain) : CResourcePort(GetDefaultResourcePort(), searchChain) {}

CResourcePort::CResourcePort(short refNum, bool searchChain) : mRefNum(refNum), mSearchChain(searchChain) {}

unsigned int CResourcePort::TypeCount() const
{
    SwitchedFile const file(mRefNum);
    int const count = mSearchChain ? res::CountTypes() : res::Count1Types();
    // A negative count must not reach the cast: -1 would become 4294967295.
    return count > 0 ? static_cast<unsigned int>(count) : 0;
}

unsigned int CResourcePort::ResourceCount(unsigned int type) const
{
    SwitchedFile const file(mRefNum);
    int const count = mSearchChain ? res::CountResources(type) : res::Count1Resources(type);
    return count > 0 ? static_cast<unsigned int>(count) : 0;
}

unsigned int CResourcePort::GetType(unsigned int index) const
{
    // The resource manager counts from 1 in an int. Index 0x7FFFFFFE still becomes 0x7FFFFFFF, but
    // one more would overflow.
    if (index >= 0x7FFFFFFF)
        return 0;
    SwitchedFile const file(mRefNum);
    int const oneBased = static_cast<int>(index) + 1;
    return mSearchChain ? res::GetIndType(oneBased) : res::Get1IndType(oneBased);
}

bool CResourcePort::GetByID(CBlock& out, unsigned int type, short id, bool release) const
{
    // A hit here returns before any file is switched, so neither the port's file nor `release`
    // plays a part in it.
    if (CResourceDataProvider::Instance().GetIconByID(out, type, id))
        return true;
    SwitchedFile const file(mRefNum);
    return CopyResource(mSearchChain ? res::GetResource(type, id) : res::Get1Resource(type, id), out, release);
}

bool CResourcePort::GetByName(CBlock& out, unsigned int type, char const* name, bool release) const
{
    if (CResourceDataProvider::Instance().GetIconByName(out, type, name))
        return true;
    SwitchedFile const file(mRefNum);
    // A string_view must not be built from a null pointer, as it would measure the text there.
    std::string_view const bytes = name ? std::string_view(name) : std::string_view();
    if (bytes.size() > kLongestName) {
        out.BaseFree();
        return false;
    }
    return CopyResource(mSearchChain ? res::GetNamedResource(type, bytes) : res::Get1NamedResource(type, bytes),
                        out, release);
}

bool CResourcePort::GetByIndex(CBlock& out, unsigned int type, unsigned int index, bool release) const
{
    SwitchedFile const file(mRefNum);
    if (index >= 0x7FFFFFFF) {
        out.BaseFree();
        return false;
    }
    int const oneBased = static_cast<int>(index) + 1;
    return CopyResource(mSearchChain ? res::GetIndResource(type, oneBased) : res::Get1IndResource(type, oneBased),
                        out, release);
}

short CResourcePort::PreparePort(short refNum)
{
    if (refNum == -1)
        return -1;
    // The current file has to be read before UseResFile replaces it.
    short const saved = res::CurResFile();
    res::UseResFile(refNum);
    return saved;
}

void CResourcePort::RestorePort(short saved)
{
    if (saved != -1)
        res::UseResFile(saved);
}

short GetDefaultResourcePort() { return -1; }
// This is the number at the time of the call: a port made with it keeps returning to that file,
// while a port made with -1 follows whichever file is current later.
short GetCurrentResourcePort() { return res::CurResFile(); }
short GetSystemResourcePort() { return 0; }
short GetProcessResourcePort() { return GetResourceRefNum(); }
short GetModuleResourcePort() { return GetResourceRefNum(); }

unsigned int MakeOSResType(unsigned int type) { return type; }
void DeleteOSResType(unsigned int) {}

} // namespace Dravon
