#pragma once

#include "host/HostInterface.h"
#include "testhost/HostServices.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace testhost {

// The editor's scripting descriptors of a call: the read- and
// write-descriptor procedures over descriptors kept as handles of the
// HostServices (so a test sees the handles the plug-in leaves behind).
//
// A descriptor is a list of keyed entries: a float, an object (a class and a
// nested descriptor) or a scripted failure, which answers its code to the
// read that reaches it. Reading walks the entries in order: the next-key
// procedure moves to the next entry, and a value read takes the entry the
// last key named, or, when none is pending, the next one (so objects can be
// read one after another without asking for keys). Writing appends entries;
// closing a written descriptor gives a new handle.
//
// A read of a value of another type answers -1703, as the editor's. What
// the plug-in does wrong (a token or descriptor handle the host does not
// know) answers paramErr and is noted in Faults().
class ScriptingDescriptors {
public:
    struct Entry;
    using Content = std::vector<Entry>;
    struct Entry {
        enum Kind { kFloat, kObject, kFailure };
        std::uint32_t key = 0;
        Kind kind = kFloat;
        double number = 0;
        std::uint32_t classID = 0;
        std::shared_ptr<Content const> object;
        short failure = 0;

        static Entry Float(std::uint32_t key, double value);
        static Entry Object(std::uint32_t key, std::uint32_t classID, Content content);
        static Entry Failure(std::uint32_t key, short code);
    };

    explicit ScriptingDescriptors(HostServices& services);
    ~ScriptingDescriptors();
    ScriptingDescriptors(ScriptingDescriptors const&) = delete;
    ScriptingDescriptors& operator=(ScriptingDescriptors const&) = delete;

    ReadDescriptorProcs& ReadTable() { return mReadProcs; }
    WriteDescriptorProcs& WriteTable() { return mWriteProcs; }
    // Parameters that point at both tables and hold no descriptor.
    PIDescriptorParameters& Parameters() { return mParameters; }

    // A new descriptor handle of the content; the content of one.
    Handle MakeDescriptor(Content content);
    Content const* Find(Handle descriptor) const;

    // A read token over the content, as the open procedure would give one;
    // a write token.
    PIReadDescriptor OpenRead(Content content);
    PIWriteDescriptor OpenWrite();
    // What a write token holds so far.
    Content const* Written(PIWriteDescriptor token) const;

    // The nth put (float or object) from now answers `code` and stores
    // nothing; the nth open of a token from now gives none.
    void FailPut(int nth, short code) { mFailPutAt = mPuts + nth, mFailPutCode = code; }
    void FailOpen(int nth) { mFailOpenAt = mOpens + nth; }

    // Tokens opened and not yet closed.
    std::size_t OpenTokens() const { return mReadTokens.size() + mWriteTokens.size(); }
    std::vector<std::string> const& Faults() const { return mFaults; }

private:
    struct ReadToken {
        std::shared_ptr<Content const> content;
        std::size_t next = 0;
        std::size_t pending = SIZE_MAX;
    };

    static ScriptingDescriptors* sCurrent;
    static PIReadDescriptor OpenReadProc(Handle descriptor, std::uint32_t* keys);
    static short CloseReadProc(PIReadDescriptor token);
    static bool GetKeyProc(PIReadDescriptor token, std::uint32_t* key, std::uint32_t* type, std::int32_t* flags);
    static short GetFloatProc(PIReadDescriptor token, double* value);
    static short GetObjectProc(PIReadDescriptor token, std::uint32_t* classID, Handle* descriptor);
    static PIWriteDescriptor OpenWriteProc();
    static short CloseWriteProc(PIWriteDescriptor token, Handle* descriptor);
    static short PutFloatProc(PIWriteDescriptor token, std::uint32_t key, double const* value);
    static short PutObjectProc(PIWriteDescriptor token, std::uint32_t key, std::uint32_t classID, Handle descriptor);

    bool OpenFails();
    // The entry a value read takes, or null (and the failure code) when
    // there is none or it is a scripted failure.
    Entry const* Take(PIReadDescriptor token, short& error);
    short Put(PIWriteDescriptor token, Entry entry);
    short Fault(std::string what);

    HostServices& mServices;
    ReadDescriptorProcs mReadProcs {};
    WriteDescriptorProcs mWriteProcs {};
    PIDescriptorParameters mParameters {};
    std::map<Handle, std::shared_ptr<Content const>> mDescriptors;
    std::map<PIReadDescriptor, std::unique_ptr<ReadToken>> mReadTokens;
    std::map<PIWriteDescriptor, std::unique_ptr<Content>> mWriteTokens;
    int mPuts = 0;
    int mFailPutAt = 0;
    short mFailPutCode = 0;
    int mOpens = 0;
    int mFailOpenAt = 0;
    std::vector<std::string> mFaults;
};

} // namespace testhost
