#pragma once

#include "host/HostInterface.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace testhost {

// The editor's action descriptors as the stand-in keeps them: a descriptor
// is a list of keyed values in the order put (a key put again keeps its
// place and takes the new value), a value being a number, a boolean, a
// text, a nested descriptor of a class, or a list of such objects. Nested
// descriptors and lists are copied when put, as the editor copies them, so
// the plug-in frees its own.
struct Descriptor;

struct DescriptorObject {
    std::uint32_t classID = 0;
    std::shared_ptr<Descriptor const> descriptor;
};

struct DescriptorValue {
    enum Kind { kInteger, kFloat, kBoolean, kString, kObject, kList };
    Kind kind = kInteger;
    std::int64_t integer = 0;
    double number = 0;
    bool boolean = false;
    std::string text; // UTF-8
    DescriptorObject object;
    std::vector<DescriptorObject> list;
};

struct Descriptor {
    std::vector<std::pair<std::uint32_t, DescriptorValue>> entries;

    DescriptorValue const* Find(std::uint32_t key) const;
};

// The descriptor, list and action control suites of the stand-in. Keys made
// from string identifiers are numbered from kFirstStringKey in the order
// the identifiers are first seen, so a test can name them (KeyOf, KeyName).
// What the plug-in does wrong (a descriptor or list the host does not know,
// one freed twice) is noted in Faults().
//
// One lives at a time (HostServices holds it); its procedures are plain
// functions.
class ActionDescriptors {
public:
    static constexpr std::uint32_t kFirstStringKey = 0x7F000001;

    ActionDescriptors();
    ~ActionDescriptors();
    ActionDescriptors(ActionDescriptors const&) = delete;
    ActionDescriptors& operator=(ActionDescriptors const&) = delete;

    QZActionDescriptorProcs& DescriptorTable() { return mDescriptorProcs; }
    QZActionListProcs& ListTable() { return mListProcs; }
    QZBasicActionControlProcs& ControlTable() { return mControlProcs; }

    // The key of a string identifier, made when new; the identifier of a key
    // (its four characters when it was made from none).
    std::uint32_t KeyOf(std::string const& id);
    std::string KeyName(std::uint32_t key) const;

    // A live descriptor, or null for one the host does not know.
    Descriptor const* Find(QZActionDescriptor descriptor) const;
    // A live descriptor's contents; the host then frees it.
    std::optional<Descriptor> Take(QZActionDescriptor descriptor);
    std::size_t LiveDescriptors() const { return mDescriptors.size(); }
    std::size_t LiveLists() const { return mLists.size(); }

    // The descriptor as text, keys by name, for whole comparisons:
    //   {Nm  : "name", globalBounds: null{Top : 1, ...}, subViews: [null{...}]}
    std::string Text(Descriptor const& descriptor) const;

    std::vector<std::string> const& Faults() const { return mFaults; }

    // Where the text of a Yarlet put into a descriptor is found (HostServices
    // answers it from its Yarlets); without one such a put fails.
    using YarletText = std::u16string const* (*)(YarletRef yarlet);
    void SetYarletText(YarletText lookup) { mYarletText = lookup; }

private:
    static ActionDescriptors* sCurrent;
    static ActionDescriptors& Current();

    static SPErr Make(QZActionDescriptor* descriptor);
    static SPErr Free(QZActionDescriptor descriptor);
    static SPErr PutInteger(QZActionDescriptor descriptor, std::uint32_t key, std::int32_t value);
    static SPErr PutFloat(QZActionDescriptor descriptor, std::uint32_t key, double value);
    static SPErr PutBoolean(QZActionDescriptor descriptor, std::uint32_t key, std::uint8_t value);
    static SPErr PutString(QZActionDescriptor descriptor, std::uint32_t key, char const* value);
    static SPErr PutObject(QZActionDescriptor descriptor, std::uint32_t key, std::uint32_t classID,
                           QZActionDescriptor value);
    static SPErr PutList(QZActionDescriptor descriptor, std::uint32_t key, QZActionList value);
    static SPErr PutYarletString(QZActionDescriptor descriptor, std::uint32_t key, YarletRef value);
    static SPErr MakeList(QZActionList* list);
    static SPErr FreeList(QZActionList list);
    static SPErr ListPutObject(QZActionList list, std::uint32_t classID, QZActionDescriptor value);
    static SPErr StringIDToTypeID(char const* id, std::uint32_t* key);

    // The descriptor or list, or a fault noted and null.
    Descriptor* Live(QZActionDescriptor descriptor, char const* what);
    std::vector<DescriptorObject>* LiveList(QZActionList list, char const* what);
    SPErr Put(QZActionDescriptor descriptor, std::uint32_t key, DescriptorValue value, char const* what);
    void Fault(std::string what) { mFaults.push_back(std::move(what)); }
    void AppendText(std::string& out, Descriptor const& descriptor) const;

    QZActionDescriptorProcs mDescriptorProcs {};
    QZActionListProcs mListProcs {};
    QZBasicActionControlProcs mControlProcs {};
    std::map<QZActionDescriptor, std::unique_ptr<Descriptor>> mDescriptors;
    std::map<QZActionList, std::unique_ptr<std::vector<DescriptorObject>>> mLists;
    std::map<std::string, std::uint32_t> mKeys;
    std::map<std::uint32_t, std::string> mKeyNames;
    std::vector<std::string> mFaults;
    YarletText mYarletText = nullptr;
};

} // namespace testhost
