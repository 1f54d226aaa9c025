/*
 * Gives a plug-in the procedures to read and write descriptors, as plain functions that reach the
 * one living object through sCurrent. A descriptor handle stands for constant content: opening it
 * for reading copies the content into a token with a cursor, while a write token gathers entries
 * until closing it turns them into a new handle. Unknown tokens and handles are noted as faults
 * and answered with an error, null or false. Opens and puts are counted so that a chosen one can
 * be made to fail.
 */
#include "testhost/ScriptingDescriptors.h"

#include <cstdio>
#include <cstdlib>

namespace testhost {

ScriptingDescriptors* ScriptingDescriptors::sCurrent = nullptr;

namespace {

// The editor's answer to a read of a value of another type.
constexpr short kWrongType = -1703;

} // namespace

ScriptingDescriptors::Entry ScriptingDescriptors::Entry::Float(std::uint32_t key, double value)
{
    Entry entry;
    entry.key = key;
    entry.kind = kFloat;
    entry.number = value;
    return entry;
}

// The nested content is shared and constant, so copying an entry copies only a pointer to it and
// no holder can change it for another.
ScriptingDescriptors::Entry ScriptingDescriptors::Entry::Object(std::uint32_t key, std::uint32_t classID,
                                                                Content content)
{
    Entry entry;
    entry.key = key;
    entry.kind = kObject;
    entry.classID = classID;
    entry.object = std::make_shared<Content const>(std::move(content));
    return entry;
}

// Makes an entry whose value cannot be read: GetKeyProc still announces its key, with the object
// type, and Take then answers the code.
ScriptingDescriptors::Entry ScriptingDescriptors::Entry::Failure(std::uint32_t key, short code)
{
    Entry entry;
    entry.key = key;
    entry.kind = kFailure;
    entry.failure = code;
    return entry;
}

ScriptingDescriptors::ScriptingDescriptors(HostServices& services)
    : mServices(services)
{
    // The procedures take no host argument, so a second object would receive the calls meant for
    // the first.
    if (sCurrent != nullptr) {
        std::fprintf(stderr, "testhost: a second ScriptingDescriptors while one lives\n");
        std::abort();
    }
    sCurrent = this;

    mReadProcs.readDescriptorProcsVersion = 0;
    mReadProcs.numReadDescriptorProcs = 18;
    mReadProcs.openReadDescriptorProc = OpenReadProc;
    mReadProcs.closeReadDescriptorProc = CloseReadProc;
    mReadProcs.getKeyProc = GetKeyProc;
    mReadProcs.getFloatProc = GetFloatProc;
    mReadProcs.getObjectProc = GetObjectProc;

    mWriteProcs.writeDescriptorProcsVersion = 0;
    mWriteProcs.numWriteDescriptorProcs = 16;
    mWriteProcs.openWriteDescriptorProc = OpenWriteProc;
    mWriteProcs.closeWriteDescriptorProc = CloseWriteProc;
    mWriteProcs.putFloatProc = PutFloatProc;
    mWriteProcs.putObjectProc = PutObjectProc;

    // These pointers lead into this object, so mParameters is usable only while the object lives.
    mParameters.descriptorParametersVersion = 0;
    mParameters.readDescriptorProcs = &mReadProcs;
    mParameters.writeDescriptorProcs = &mWriteProcs;
}

ScriptingDescriptors::~ScriptingDescriptors() { sCurrent = nullptr; }

Handle ScriptingDescriptors::MakeDescriptor(Content content)
{
    Handle const handle = mServices.MakeHandle("descriptor");
    mDescriptors[handle] = std::make_shared<Content const>(std::move(content));
    return handle;
}

// An entry can outlast its handle, so the services are asked as well whether the handle is still
// live.
ScriptingDescriptors::Content const* ScriptingDescriptors::Find(Handle descriptor) const
{
    auto const found = mDescriptors.find(descriptor);
    if (found == mDescriptors.end() || !mServices.IsLiveHandle(descriptor))
        return nullptr;
    return found->second.get();
}

// Reads and writes share one count. With mFailOpenAt at 2 and no opens yet, the first open works,
// the second fails and the third works again.
bool ScriptingDescriptors::OpenFails()
{
    ++mOpens;
    return mOpens == mFailOpenAt;
}

// The token's own address serves as its id; moving the unique_ptr into the map does not change it.
// The content is a copy, so the read goes on unharmed if the descriptor's handle is disposed of.
PIReadDescriptor ScriptingDescriptors::OpenRead(Content content)
{
    auto token = std::make_unique<ReadToken>();
    token->content = std::make_shared<Content const>(std::move(content));
    auto const id = reinterpret_cast<PIReadDescriptor>(token.get());
    mReadTokens[id] = std::move(token);
    return id;
}

PIWriteDescriptor ScriptingDescriptors::OpenWrite()
{
    auto content = std::make_unique<Content>();
    auto const id = reinterpret_cast<PIWriteDescriptor>(content.get());
    mWriteTokens[id] = std::move(content);
    return id;
}

// Answers only for a token still open, since closing erases it; the pointer is good until then.
ScriptingDescriptors::Content const* ScriptingDescriptors::Written(PIWriteDescriptor token) const
{
    auto const found = mWriteTokens.find(token);
    return found != mWriteTokens.end() ? found->second.get() : nullptr;
}

short ScriptingDescriptors::Fault(std::string what)
{
    mFaults.push_back(std::move(what));
    return kParamErr;
}

// Reading --------------------------------------------------------------------

PIReadDescriptor ScriptingDescriptors::OpenReadProc(Handle descriptor, std::uint32_t*)
{
    ScriptingDescriptors& host = *sCurrent;
    // Counted before the handle is looked up, so a chosen failure answers null without noting a
    // fault.
    if (host.OpenFails())
        return nullptr;
    Content const* const content = host.Find(descriptor);
    if (content == nullptr) {
        host.Fault("opened a descriptor the host does not know");
        return nullptr;
    }
    return host.OpenRead(*content);
}

short ScriptingDescriptors::CloseReadProc(PIReadDescriptor token)
{
    ScriptingDescriptors& host = *sCurrent;
    // Nothing erased means an unknown token, which includes one already closed.
    if (host.mReadTokens.erase(token) == 0)
        return host.Fault("closed a read token the host does not know");
    return kNoErr;
}

bool ScriptingDescriptors::GetKeyProc(PIReadDescriptor token, std::uint32_t* key, std::uint32_t* type,
                                      std::int32_t* flags)
{
    ScriptingDescriptors& host = *sCurrent;
    auto const found = host.mReadTokens.find(token);
    if (found == host.mReadTokens.end()) {
        host.Fault("asked a key of a read token the host does not know");
        return false;
    }
    ReadToken& read = *found->second;
    if (read.next >= read.content->size())
        return false;
    // pending remembers the entry just announced for the value read that follows, and next moves
    // past it. A plug-in that asks for another key without reading the value therefore skips that
    // value.
    read.pending = read.next++;
    Entry const& entry = (*read.content)[read.pending];
    *key = entry.key;
    *type = entry.kind == Entry::kFloat ? FourCharCode("doub") : FourCharCode("Objc");
    *flags = 0;
    return true;
}

// Reads the entry announced by GetKeyProc or, with none pending, the next one. With entries A and
// B, a key and a read give A, a second read without a key gives B, and a third gives kEofErr.
// Pending is cleared first, so an announced value is read once.
ScriptingDescriptors::Entry const* ScriptingDescriptors::Take(PIReadDescriptor token, short& error)
{
    auto const found = mReadTokens.find(token);
    if (found == mReadTokens.end()) {
        error = Fault("read from a token the host does not know");
        return nullptr;
    }
    ReadToken& read = *found->second;
    std::size_t index = read.pending;
    read.pending = SIZE_MAX;
    if (index == SIZE_MAX) {
        if (read.next >= read.content->size()) {
            error = kEofErr;
            return nullptr;
        }
        index = read.next++;
    }
    Entry const& entry = (*read.content)[index];
    // The cursor has already moved, so the next read goes on to the entry after the failing one.
    if (entry.kind == Entry::kFailure) {
        error = entry.failure;
        return nullptr;
    }
    error = kNoErr;
    return &entry;
}

short ScriptingDescriptors::GetFloatProc(PIReadDescriptor token, double* value)
{
    ScriptingDescriptors& host = *sCurrent;
    short error = kNoErr;
    Entry const* const entry = host.Take(token, error);
    if (entry == nullptr)
        return error;
    // The entry is used up even when its type does not match, and *value is left as it was.
    if (entry->kind != Entry::kFloat)
        return kWrongType;
    *value = entry->number;
    return kNoErr;
}

// Each successful read makes a new descriptor handle with a copy of the nested content.
// *descriptor is cleared first, so it is null after an error.
short ScriptingDescriptors::GetObjectProc(PIReadDescriptor token, std::uint32_t* classID, Handle* descriptor)
{
    ScriptingDescriptors& host = *sCurrent;
    *descriptor = nullptr;
    short error = kNoErr;
    Entry const* const entry = host.Take(token, error);
    if (entry == nullptr)
        return error;
    if (entry->kind != Entry::kObject)
        return kWrongType;
    *classID = entry->classID;
    *descriptor = host.MakeDescriptor(*entry->object);
    return kNoErr;
}

// Writing --------------------------------------------------------------------

PIWriteDescriptor ScriptingDescriptors::OpenWriteProc()
{
    ScriptingDescriptors& host = *sCurrent;
    if (host.OpenFails())
        return nullptr;
    return host.OpenWrite();
}

short ScriptingDescriptors::CloseWriteProc(PIWriteDescriptor token, Handle* descriptor)
{
    ScriptingDescriptors& host = *sCurrent;
    auto const found = host.mWriteTokens.find(token);
    if (found == host.mWriteTokens.end())
        return host.Fault("closed a write token the host does not know");
    // The content is moved out before the erase, which destroys the object the token points to.
    Content content = std::move(*found->second);
    host.mWriteTokens.erase(found);
    *descriptor = host.MakeDescriptor(std::move(content));
    return kNoErr;
}

// Entries are appended in call order and keys are not compared, so a key put twice gives two
// entries. With mFailPutAt at 3 and no puts yet, the third put answers mFailPutCode and stores
// nothing, and the fourth is stored. Puts to unknown tokens are not counted.
short ScriptingDescriptors::Put(PIWriteDescriptor token, Entry entry)
{
    auto const found = mWriteTokens.find(token);
    if (found == mWriteTokens.end())
        return Fault("wrote to a token the host does not know");
    if (++mPuts == mFailPutAt)
        return mFailPutCode;
    found->second->push_back(std::move(entry));
    return kNoErr;
}

short ScriptingDescriptors::PutFloatProc(PIWriteDescriptor token, std::uint32_t key, double const* value)
{
    return sCurrent->Put(token, Entry::Float(key, *value));
}

short ScriptingDescriptors::PutObjectProc(PIWriteDescriptor token, std::uint32_t key, std::uint32_t classID,
                                          Handle descriptor)
{
    ScriptingDescriptors& host = *sCurrent;
    Content const* const content = host.Find(descriptor);
    if (content == nullptr)
        return host.Fault("wrote an object of a descriptor the host does not know");
    // The content is copied into the entry, so the plug-in may dispose of its descriptor
    // afterwards.
    return host.Put(token, Entry::Object(key, classID, *content));
}

} // namespace testhost
