/*
 * Backs the plug-in's action descriptor, list and control procedure tables with ordinary C++
 * containers, so that a test can inspect what a plug-in recorded. A plug-in gets a handle from
 * Make or MakeList, fills it through the put procedures and frees it, while the test reads the
 * outcome with Find, Take or Text. The procedures are static and carry no context, so they reach
 * their state through the single live instance in sCurrent. A handle is the address of the stored
 * object and is looked up in a map before use; an unknown one is recorded with Fault and answered
 * with an error.
 */
#include "testhost/ActionDescriptors.h"

#include "testhost/HostServices.h"

#include <cstdio>
#include <cstdlib>

namespace testhost {

// Set by the constructor and cleared by the destructor; the static procedures go through Current()
// to reach it.
ActionDescriptors* ActionDescriptors::sCurrent = nullptr;

namespace {

constexpr SPErr kBadParameter = kParamErr;

// Encodes UTF-16 as UTF-8, one code point per turn of the loop. A surrogate without its partner is
// not combined and is encoded by itself in three bytes.
std::string UTF8(std::u16string const& text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        std::uint32_t c = text[i];
        // A high surrogate followed by a low one becomes one code point, and ++i consumes the
        // second unit. For example D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. The
        // size check comes before text[i + 1] is read, so a high surrogate at the very end is left
        // alone.
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000)
            c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
        if (c < 0x80) {
            out += char(c);
        } else if (c < 0x800) {
            // U+00E9 shows the split: 0xE9 >> 6 is 3, giving 0xC3, and the low six bits 0x29 give
            // 0xA9.
            out += char(0xC0 | (c >> 6));
            out += char(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += char(0xE0 | (c >> 12));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        } else {
            out += char(0xF0 | (c >> 18));
            out += char(0x80 | ((c >> 12) & 0x3F));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        }
    }
    return out;
}

std::string Number(double value)
{
    char text[32];
    // Seventeen significant digits let a double be read back exactly, at the price of texts such
    // as 0.10000000000000001 for 0.1. The longest result has 24 characters, so 32 bytes are
    // enough.
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

} // namespace

// Searches in insertion order and returns null for an absent key. Put keeps keys unique, so the
// first match is the only one in a descriptor filled that way. The pointer refers into entries and
// lasts only until they change.
DescriptorValue const* Descriptor::Find(std::uint32_t key) const
{
    for (auto const& entry : entries) {
        if (entry.first == key)
            return &entry.second;
    }
    return nullptr;
}

ActionDescriptors::ActionDescriptors()
{
    // The static procedures can serve one instance, so a second would silently take over the first
    // one's calls; stopping the test makes the mistake visible.
    if (sCurrent != nullptr) {
        std::fprintf(stderr, "testhost: a second ActionDescriptors while one lives\n");
        std::abort();
    }
    sCurrent = this;
    mDescriptorProcs.Make = Make;
    mDescriptorProcs.Free = Free;
    mDescriptorProcs.PutInteger = PutInteger;
    mDescriptorProcs.PutFloat = PutFloat;
    mDescriptorProcs.PutBoolean = PutBoolean;
    mDescriptorProcs.PutString = PutString;
    mDescriptorProcs.PutObject = PutObject;
    mDescriptorProcs.PutList = PutList;
    mDescriptorProcs.PutYarletString = PutYarletString;
    mListProcs.Make = MakeList;
    mListProcs.Free = FreeList;
    mListProcs.PutObject = ListPutObject;
    mControlProcs.StringIDToTypeID = StringIDToTypeID;
}

ActionDescriptors::~ActionDescriptors() { sCurrent = nullptr; }

ActionDescriptors& ActionDescriptors::Current()
{
    // Without an instance there is no fault list to record into, so the process ends here instead.
    if (sCurrent == nullptr) {
        std::fprintf(stderr, "testhost: an action procedure called with no ActionDescriptors alive\n");
        std::abort();
    }
    return *sCurrent;
}

// Gives an identifier the same key on each request. Keys are numbered by the size of the map: the
// first new identifier gets kFirstStringKey, the second kFirstStringKey + 1. Entries must
// therefore not be removed from mKeys, or a number could be given out twice.
std::uint32_t ActionDescriptors::KeyOf(std::string const& id)
{
    auto const found = mKeys.find(id);
    if (found != mKeys.end())
        return found->second;
    std::uint32_t const key = kFirstStringKey + std::uint32_t(mKeys.size());
    mKeys.emplace(id, key);
    // The reverse map has to grow together with mKeys, because KeyName relies on it to turn a key
    // back into its identifier.
    mKeyNames.emplace(key, id);
    return key;
}

// A key that KeyOf did not hand out has no identifier, so it is shown as CodeText renders it.
std::string ActionDescriptors::KeyName(std::uint32_t key) const
{
    auto const found = mKeyNames.find(key);
    return found != mKeyNames.end() ? found->second : CodeText(key);
}

Descriptor const* ActionDescriptors::Find(QZActionDescriptor descriptor) const
{
    auto const found = mDescriptors.find(descriptor);
    return found != mDescriptors.end() ? found->second.get() : nullptr;
}

// Hands the descriptor's contents to the test and forgets the handle, so a later Free of the same
// handle counts as a fault.
std::optional<Descriptor> ActionDescriptors::Take(QZActionDescriptor descriptor)
{
    auto const found = mDescriptors.find(descriptor);
    if (found == mDescriptors.end())
        return std::nullopt;
    // The contents must be moved out before the erase, which destroys the stored object.
    Descriptor taken = std::move(*found->second);
    mDescriptors.erase(found);
    return taken;
}

// Resolves a handle for the procedures; what names the attempted action in the recorded fault. A
// null result means the fault is already recorded, so callers just return an error.
Descriptor* ActionDescriptors::Live(QZActionDescriptor descriptor, char const* what)
{
    auto const found = mDescriptors.find(descriptor);
    if (found == mDescriptors.end()) {
        Fault(std::string(what) + " on a descriptor the host does not know");
        return nullptr;
    }
    return found->second.get();
}

std::vector<DescriptorObject>* ActionDescriptors::LiveList(QZActionList list, char const* what)
{
    auto const found = mLists.find(list);
    if (found == mLists.end()) {
        Fault(std::string(what) + " on a list the host does not know");
        return nullptr;
    }
    return found->second.get();
}

// The put procedures end here. A key that is already present has its value replaced in its old
// position, so the entries stay in the order in which their keys were first put.
SPErr ActionDescriptors::Put(QZActionDescriptor descriptor, std::uint32_t key, DescriptorValue value,
                             char const* what)
{
    Descriptor* const target = Live(descriptor, what);
    if (target == nullptr)
        return kBadParameter;
    for (auto& entry : target->entries) {
        if (entry.first == key) {
            entry.second = std::move(value);
            return kSPNoError;
        }
    }
    target->entries.emplace_back(key, std::move(value));
    return kSPNoError;
}

SPErr ActionDescriptors::Make(QZActionDescriptor* descriptor)
{
    ActionDescriptors& host = Current();
    if (descriptor == nullptr) {
        host.Fault("made a descriptor without a place for it");
        return kBadParameter;
    }
    auto made = std::make_unique<Descriptor>();
    *descriptor = reinterpret_cast<QZActionDescriptor>(made.get());
    // Moving the unique_ptr leaves the Descriptor itself where it is, so the address just handed
    // out stays valid as the handle and as the map's key.
    host.mDescriptors.emplace(*descriptor, std::move(made));
    return kSPNoError;
}

SPErr ActionDescriptors::Free(QZActionDescriptor descriptor)
{
    ActionDescriptors& host = Current();
    if (host.mDescriptors.erase(descriptor) == 0) {
        host.Fault("freed a descriptor the host does not know");
        return kBadParameter;
    }
    return kSPNoError;
}

SPErr ActionDescriptors::PutInteger(QZActionDescriptor descriptor, std::uint32_t key, std::int32_t value)
{
    DescriptorValue entry;
    entry.kind = DescriptorValue::kInteger;
    entry.integer = value;
    return Current().Put(descriptor, key, std::move(entry), "put an integer");
}

SPErr ActionDescriptors::PutFloat(QZActionDescriptor descriptor, std::uint32_t key, double value)
{
    DescriptorValue entry;
    entry.kind = DescriptorValue::kFloat;
    entry.number = value;
    return Current().Put(descriptor, key, std::move(entry), "put a float");
}

SPErr ActionDescriptors::PutBoolean(QZActionDescriptor descriptor, std::uint32_t key, std::uint8_t value)
{
    DescriptorValue entry;
    entry.kind = DescriptorValue::kBoolean;
    // Any nonzero byte counts as true, not just 1.
    entry.boolean = value != 0;
    return Current().Put(descriptor, key, std::move(entry), "put a boolean");
}

SPErr ActionDescriptors::PutString(QZActionDescriptor descriptor, std::uint32_t key, char const* value)
{
    ActionDescriptors& host = Current();
    // This test must come before the assignment to entry.text, since a std::string cannot be built
    // from a null pointer.
    if (value == nullptr) {
        host.Fault("put a null string");
        return kBadParameter;
    }
    DescriptorValue entry;
    entry.kind = DescriptorValue::kString;
    entry.text = value;
    return host.Put(descriptor, key, std::move(entry), "put a string");
}

SPErr ActionDescriptors::PutObject(QZActionDescriptor descriptor, std::uint32_t key, std::uint32_t classID,
                                   QZActionDescriptor value)
{
    ActionDescriptors& host = Current();
    Descriptor const* const object = host.Live(value, "put as an object");
    if (object == nullptr)
        return kBadParameter;
    DescriptorValue entry;
    entry.kind = DescriptorValue::kObject;
    // Stores a copy, so changing or freeing the value's handle later does not alter the entry. As
    // the copy is made before Put touches the target, a descriptor put into itself holds its
    // earlier state and forms no cycle.
    entry.object = {classID, std::make_shared<Descriptor const>(*object)};
    return host.Put(descriptor, key, std::move(entry), "put an object");
}

SPErr ActionDescriptors::PutList(QZActionDescriptor descriptor, std::uint32_t key, QZActionList value)
{
    ActionDescriptors& host = Current();
    std::vector<DescriptorObject> const* const list = host.LiveList(value, "put as a list");
    if (list == nullptr)
        return kBadParameter;
    DescriptorValue entry;
    entry.kind = DescriptorValue::kList;
    // The vector is copied, while its objects go on sharing their constant descriptors; later
    // appends to the list do not reach this entry.
    entry.list = *list;
    return host.Put(descriptor, key, std::move(entry), "put a list");
}

SPErr ActionDescriptors::PutYarletString(QZActionDescriptor descriptor, std::uint32_t key, YarletRef value)
{
    ActionDescriptors& host = Current();
    // A missing lookup function and a value it does not know both end as null and are reported
    // alike.
    std::u16string const* const text = host.mYarletText != nullptr ? host.mYarletText(value) : nullptr;
    if (text == nullptr) {
        host.Fault("put a Yarlet the host does not know");
        return kBadParameter;
    }
    DescriptorValue entry;
    // Stored as a plain UTF-8 string, so a reader cannot tell it from one put through PutString.
    entry.kind = DescriptorValue::kString;
    entry.text = UTF8(*text);
    return host.Put(descriptor, key, std::move(entry), "put a Yarlet string");
}

SPErr ActionDescriptors::MakeList(QZActionList* list)
{
    ActionDescriptors& host = Current();
    if (list == nullptr) {
        host.Fault("made a list without a place for it");
        return kBadParameter;
    }
    auto made = std::make_unique<std::vector<DescriptorObject>>();
    *list = reinterpret_cast<QZActionList>(made.get());
    host.mLists.emplace(*list, std::move(made));
    return kSPNoError;
}

SPErr ActionDescriptors::FreeList(QZActionList list)
{
    ActionDescriptors& host = Current();
    if (host.mLists.erase(list) == 0) {
        host.Fault("freed a list the host does not know");
        return kBadParameter;
    }
    return kSPNoError;
}

SPErr ActionDescriptors::ListPutObject(QZActionList list, std::uint32_t classID, QZActionDescriptor value)
{
    ActionDescriptors& host = Current();
    // Both handles are resolved before either is tested, so a call with two bad handles records
    // two faults.
    std::vector<DescriptorObject>* const target = host.LiveList(list, "appended to");
    Descriptor const* const object = host.Live(value, "appended as an object");
    if (target == nullptr || object == nullptr)
        return kBadParameter;
    target->push_back({classID, std::make_shared<Descriptor const>(*object)});
    return kSPNoError;
}

SPErr ActionDescriptors::StringIDToTypeID(char const* id, std::uint32_t* key)
{
    ActionDescriptors& host = Current();
    if (id == nullptr || key == nullptr) {
        host.Fault("asked a key without an identifier or a place for it");
        return kBadParameter;
    }
    *key = host.KeyOf(id);
    return kSPNoError;
}

// Text ---------------------------------------------------------------------------

std::string ActionDescriptors::Text(Descriptor const& descriptor) const
{
    std::string out;
    AppendText(out, descriptor);
    return out;
}

// Writes the entries in stored order and recurses into nested objects. An integer 3 under "size"
// followed by a true boolean under "on" gives {size: 3, on: true}.
void ActionDescriptors::AppendText(std::string& out, Descriptor const& descriptor) const
{
    // Shared by single objects and list elements: the class comes first, then the nested
    // descriptor in braces, or nothing more when there is none.
    auto const object = [&](DescriptorObject const& value) {
        out += CodeText(value.classID);
        if (value.descriptor)
            AppendText(out, *value.descriptor);
    };
    out += "{";
    bool first = true;
    for (auto const& [key, value] : descriptor.entries) {
        if (!first)
            out += ", ";
        first = false;
        out += KeyName(key) + ": ";
        switch (value.kind) {
        case DescriptorValue::kInteger: out += std::to_string(value.integer); break;
        case DescriptorValue::kFloat: out += Number(value.number); break;
        case DescriptorValue::kBoolean: out += value.boolean ? "true" : "false"; break;
        case DescriptorValue::kString: out += "\"" + value.text + "\""; break;
        case DescriptorValue::kObject: object(value.object); break;
        case DescriptorValue::kList:
            out += "[";
            for (std::size_t i = 0; i < value.list.size(); ++i) {
                if (i != 0)
                    out += ", ";
                object(value.list[i]);
            }
            out += "]";
            break;
        }
    }
    out += "}";
}

} // namespace testhost
