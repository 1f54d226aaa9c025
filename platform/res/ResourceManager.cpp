/*
 * Keeps a chain of open resource files and hands out memory handles for their entries. The public
 * functions forward to a single Manager; the plain lookups search from the current file down the
 * chain, the ones with a 1 in their name only the current file. A handle is made on first request
 * and kept in its file's slot, so asking again gives the same handle until it is released or its
 * file is closed. Operations record their outcome in fError, which ResError reads without changing
 * it.
 */
#include "plat/res/Resources.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "plat/memory/Memory.h"
#include "plat/res/ResourceFile.h"
#include "plat/testing/Resources.h"

namespace plat::res {

namespace {

// One file in the chain. The handles vector runs parallel to contents.Entries(), so one index
// serves both, and it must keep that length. The system file has no contents, so both are empty
// there.
struct OpenFile {
    RefNum number = kSystemResFile;
    ResourceFile contents;
    // The handle handed out for each entry, null until asked for.
    std::vector<Handle> handles;
};

// Between calls the chain holds at least the system file and fCurrent names a file in it. Searched
// relies on both when it slices the chain.
class Manager {
public:
    Manager() { Reset(); }

    void Reset()
    {
        // Closing everything also removes the system file, so a fresh one must go in before any
        // search runs.
        CloseAll();
        fChain.push_back(std::make_unique<OpenFile>());
        fCurrent = kSystemResFile;
        fError = kNoErr;
    }

    RefNum Open(const std::string& path)
    {
        // The file is built outside the chain and inserted only once nothing can refuse it, so a
        // failed open changes neither the chain nor the current file.
        auto file = std::make_unique<OpenFile>();
        const int result = ResourceFile::Load(path, file->contents);
        if (result != kNoErr)
            return Fail(result, kNoResFile);
        file->number = FreeNumber();
        if (file->number == kNoResFile)
            return Fail(kResFNotFound, kNoResFile);
        // One empty slot per entry; no resource data is copied into a handle until Load is asked
        // for it.
        file->handles.assign(file->contents.Entries().size(), nullptr);
        // The newest file goes on top and becomes current, so its resources hide those of the same
        // type and identifier below.
        fChain.insert(fChain.begin(), std::move(file));
        fCurrent = fChain.front()->number;
        fError = kNoErr;
        return fCurrent;
    }

    void Close(RefNum number)
    {
        const std::size_t at = Position(number);
        // Position returns the chain's size for an unknown number. The system file is refused with
        // the same error, which keeps the chain from becoming empty.
        if (at == fChain.size() || number == kSystemResFile) {
            fError = kResFNotFound;
            return;
        }
        // Handles from this file die with it, so callers must not use them after the close.
        DisposeAll(*fChain[at]);
        fChain.erase(fChain.begin() + std::ptrdiff_t(at));
        // After the erase, the same index holds the file that was next below. Closing 2 in the
        // chain 2, 1, system makes 1 current; closing a file that is not current leaves fCurrent
        // alone.
        if (fCurrent == number)
            fCurrent = fChain[at]->number; // the system file is always below
        fError = kNoErr;
    }

    RefNum Current()
    {
        fError = kNoErr;
        return fCurrent;
    }

    void Use(RefNum number)
    {
        if (Position(number) == fChain.size()) {
            fError = kResFNotFound;
            return;
        }
        fCurrent = number;
        fError = kNoErr;
    }

    RefNum Home(Handle handle)
    {
        const auto [file, slot] = Locate(handle);
        if (!file)
            return Fail(kResNotFound, kNoResFile);
        fError = kNoErr;
        return file->number;
    }

    int Error() const { return fError; }

    Handle ById(bool chain, ResType type, std::int16_t id)
    {
        return Find(chain, [&](const OpenFile&, const ResourceFile::Entry& entry) {
            return entry.type == type && entry.id == id;
        });
    }

    Handle ByName(bool chain, ResType type, std::string_view name)
    {
        return Find(chain, [&](const OpenFile& file, const ResourceFile::Entry& entry) {
            // A resource without a name is never found by name, not even
            // by the empty one.
            return entry.type == type && entry.nameLength != 0 && file.contents.Name(entry) == name;
        });
    }

    Handle ByIndex(bool chain, ResType type, int index)
    {
        // The counter lives outside the lambda, so it runs on across files: with two matches in
        // the first file, index 3 is the first match in the next. It is 1 at the first comparison,
        // so zero and negative indexes find nothing.
        int seen = 0;
        return Find(chain, [&](const OpenFile&, const ResourceFile::Entry& entry) {
            return entry.type == type && ++seen == index;
        });
    }

    int Count(bool chain, ResType type)
    {
        int count = 0;
        // Entries are counted per file, so one identifier present in two searched files counts
        // twice, in step with ByIndex.
        for (const auto& file : Searched(chain)) {
            for (const auto& entry : file->contents.Entries())
                count += entry.type == type;
        }
        fError = kNoErr;
        return count;
    }

    // The distinct types of the searched files, in order of first appearance.
    std::vector<ResType> Types(bool chain)
    {
        std::vector<ResType> types;
        for (const auto& file : Searched(chain)) {
            for (const auto& entry : file->contents.Entries()) {
                if (std::find(types.begin(), types.end(), entry.type) == types.end())
                    types.push_back(entry.type);
            }
        }
        fError = kNoErr;
        return types;
    }

    ResType IndType(bool chain, int index)
    {
        // Types has already set fError to kNoErr, so only the failure needs to set it. Indexes
        // start at 1.
        const std::vector<ResType> types = Types(chain);
        if (index < 1 || std::size_t(index) > types.size())
            return Fail(kResNotFound, ResType(0));
        return types[std::size_t(index) - 1];
    }

    void Release(Handle handle)
    {
        const auto [file, slot] = Locate(handle);
        if (!file) {
            fError = kResNotFound;
            return;
        }
        // The slot must be cleared along with the handle, or the next request would return the
        // disposed one. A later request makes a new copy from the file's bytes, without any
        // changes made through the old handle.
        DisposeResourceHandle(*slot);
        *slot = nullptr;
        fError = kNoErr;
    }

private:
    // The files searched: the current one alone, or it and those below it.
    std::span<const std::unique_ptr<OpenFile>> Searched(bool chain) const
    {
        // In the chain 3, 2, 1, system with 2 current, this is 1: a chain search covers 2, 1 and
        // system, the other kind 2 alone. Files above the current one are not searched.
        const std::size_t at = Position(fCurrent);
        return std::span(fChain).subspan(at, chain ? fChain.size() - at : 1);
    }

    template<typename Match>
    Handle Find(bool chain, Match&& match)
    {
        // The first match ends the search even if its handle cannot be allocated; the caller then
        // gets the memory error, not a lower file's resource.
        for (const auto& file : Searched(chain)) {
            const auto& entries = file->contents.Entries();
            for (std::size_t i = 0; i < entries.size(); ++i) {
                if (match(*file, entries[i]))
                    return Load(*file, i);
            }
        }
        return Fail(kResNotFound, Handle(nullptr));
    }

    // The file that handed out a handle, and the slot that keeps it; nulls
    // when the handle is no resource.
    std::pair<OpenFile*, Handle*> Locate(Handle handle) const
    {
        if (!handle)
            return {nullptr, nullptr};
        // Only handle values are compared and none is followed, so a handle from elsewhere can be
        // looked up here.
        for (const auto& file : fChain) {
            auto found = std::find(file->handles.begin(), file->handles.end(), handle);
            if (found != file->handles.end())
                return {file.get(), &*found};
        }
        return {nullptr, nullptr};
    }

    template<typename T>
    T Fail(int error, T result)
    {
        // Sets the error and passes the result through, so callers can report and return in one
        // statement whatever their return type.
        fError = error;
        return result;
    }

    std::size_t Position(RefNum number) const
    {
        for (std::size_t i = 0; i < fChain.size(); ++i) {
            if (fChain[i]->number == number)
                return i;
        }
        return fChain.size();
    }

    // The lowest positive number no open file has.
    RefNum FreeNumber() const
    {
        // Numbers of closed files are reused: with 1 and 3 open, the next is 2. A number kept
        // after its file was closed may therefore name another file later.
        for (int number = 1; number <= 0x7FFF; ++number) {
            if (Position(RefNum(number)) == fChain.size())
                return RefNum(number);
        }
        return kNoResFile;
    }

    Handle Load(OpenFile& file, std::size_t index)
    {
        Handle& handle = file.handles[index];
        if (!handle) {
            const auto data = file.contents.Data(file.contents.Entries()[index]);
            // When this fails, the memory manager's own error is reported if it has one, and
            // kMemFullErr otherwise. The slot stays null, so a later request tries again.
            handle = NewResourceHandle(data);
            if (!handle)
                return Fail(mem::MemError() ? mem::MemError() : kMemFullErr, Handle(nullptr));
        }
        fError = kNoErr;
        return handle;
    }

    // A new handle holding a copy of the data, marked as a resource in its
    // state byte as the memory manager's callers expect.
    static Handle NewResourceHandle(std::span<const std::uint8_t> data)
    {
        Handle handle = mem::NewHandle(data.size());
        if (!handle)
            return nullptr;
        // For an empty resource either pointer might be null, which memcpy does not allow even for
        // a length of zero.
        if (!data.empty())
            std::memcpy(*handle, data.data(), data.size());
        // The flag is added to the existing state so that the other bits survive.
        mem::HSetState(handle, mem::HGetState(handle) | mem::kHandleResource);
        return handle;
    }

    static void DisposeResourceHandle(Handle handle)
    {
        mem::DisposeHandle(handle);
    }

    static void DisposeAll(OpenFile& file)
    {
        // Taken by reference, so that clearing the handle clears the slot itself.
        for (Handle& handle : file.handles) {
            if (handle)
                DisposeResourceHandle(handle);
            handle = nullptr;
        }
    }

    void CloseAll()
    {
        for (const auto& file : fChain)
            DisposeAll(*file);
        fChain.clear();
    }

    // fChain[0] is the top of the chain; the system file is always last.
    std::vector<std::unique_ptr<OpenFile>> fChain;
    RefNum fCurrent = kSystemResFile;
    int fError = kNoErr;
};

// Never destroyed: resource handles may outlive static destruction, and the
// memory manager they belong to may be gone by then.
Manager& TheManager()
{
    static Manager& manager = *new Manager;
    return manager;
}

} // namespace

RefNum OpenResFile(const std::string& path) { return TheManager().Open(path); }
void CloseResFile(RefNum file) { TheManager().Close(file); }
RefNum CurResFile() { return TheManager().Current(); }
void UseResFile(RefNum file) { TheManager().Use(file); }
RefNum HomeResFile(Handle resource) { return TheManager().Home(resource); }
int ResError() { return TheManager().Error(); }

Handle GetResource(ResType type, std::int16_t id) { return TheManager().ById(true, type, id); }
Handle Get1Resource(ResType type, std::int16_t id) { return TheManager().ById(false, type, id); }
Handle GetNamedResource(ResType type, std::string_view name) { return TheManager().ByName(true, type, name); }
Handle Get1NamedResource(ResType type, std::string_view name) { return TheManager().ByName(false, type, name); }
Handle GetIndResource(ResType type, int index) { return TheManager().ByIndex(true, type, index); }
Handle Get1IndResource(ResType type, int index) { return TheManager().ByIndex(false, type, index); }
int CountResources(ResType type) { return TheManager().Count(true, type); }
int Count1Resources(ResType type) { return TheManager().Count(false, type); }
int CountTypes() { return int(TheManager().Types(true).size()); }
int Count1Types() { return int(TheManager().Types(false).size()); }
ResType GetIndType(int index) { return TheManager().IndType(true, index); }
ResType Get1IndType(int index) { return TheManager().IndType(false, index); }
void ReleaseResource(Handle resource) { TheManager().Release(resource); }

} // namespace plat::res

namespace plat::testing {

void CloseAllResourceFiles()
{
    // Disposes of the handles still in slots and leaves a new system file as the only and current
    // one, with the error cleared.
    res::TheManager().Reset();
}

} // namespace plat::testing
