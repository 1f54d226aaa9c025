#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "plat/ui/ProcessManager.h"

namespace plat::ui {

// Four-character codes of descriptors: their types, the keywords of an
// event's parameters and attributes, event classes and ids.
using DescType = std::uint32_t;
using AEKeyword = std::uint32_t;
using AEEventClass = std::uint32_t;
using AEEventID = std::uint32_t;

// Descriptor types, with the platform's codes.
inline constexpr DescType kDescNull = 'null';
inline constexpr DescType kDescAny = '****';
inline constexpr DescType kDescList = 'list';
inline constexpr DescType kDescAppleEvent = 'aevt';
inline constexpr DescType kDescFileURL = 'furl';
inline constexpr DescType kDescUTF8Text = 'utf8';
inline constexpr DescType kDescKeyword = 'keyw';
inline constexpr DescType kDescType = 'type';
inline constexpr DescType kDescProcessSerialNumber = 'psn ';

// Keywords of parameters and attributes.
inline constexpr AEKeyword kKeyDirectObject = '----';
inline constexpr AEKeyword kKeyMissedKeyword = 'miss';
inline constexpr AEKeyword kKeyAddress = 'addr';
inline constexpr AEKeyword kKeyEventClass = 'evcl';
inline constexpr AEKeyword kKeyEventID = 'evid';

// The standard events every application answers, and the URL event.
inline constexpr AEEventClass kCoreEventClass = 'aevt';
inline constexpr AEEventID kOpenApplication = 'oapp';
inline constexpr AEEventID kReopenApplication = 'rapp';
inline constexpr AEEventID kOpenDocuments = 'odoc';
inline constexpr AEEventID kPrintDocuments = 'pdoc';
inline constexpr AEEventID kQuitApplication = 'quit';
inline constexpr AEEventClass kInternetEventClass = 'GURL';
inline constexpr AEEventID kGetURL = 'GURL';

// The Apple event manager's answers, with the platform's numbers.
inline constexpr int kAECoercionFailed = -1700;
inline constexpr int kAEDescNotFound = -1701;
inline constexpr int kAEWrongDataType = -1703;
inline constexpr int kAENotAnEvent = -1704;
inline constexpr int kAEIllegalIndex = -1719;

// A descriptor: a typed value the Apple event manager carries between
// processes. It is one of three shapes:
//
//   data      a type code and the bytes of the value ('furl': a file URL's
//             text in UTF-8, 'psn ': a process serial number, ...);
//   list      ('list') an ordered list of descriptors, numbered from 1;
//   event     ('aevt') an Apple event: an event class and id, parameters by
//             keyword ('----' is the direct parameter) and attributes by
//             keyword ('addr' the process it is sent to).
//
// A reader asks for a value in the type it wants. A value of that type, or
// any value when it asks for '****', is answered as it is; a data value
// asked for as 'list' is answered as a list of that one item; anything else
// fails with kAECoercionFailed.
//
// An event remembers which of its parameters have been read. Its attribute
// 'miss' names the first parameter no one has read yet (a 'keyw'
// descriptor), and is missing (kAEDescNotFound) once every parameter has
// been read: that is how a handler checks that it understood the whole
// event.
class AEDesc {
public:
    // The null descriptor.
    AEDesc() = default;
    // A data descriptor of the type, holding a copy of the bytes.
    AEDesc(DescType type, std::string_view bytes);

    static AEDesc makeList();
    // An event addressed to a process ('addr', a 'psn ' descriptor).
    static AEDesc makeAppleEvent(AEEventClass eventClass, AEEventID eventID, ProcessSerialNumber const& target);
    // A 'psn ' descriptor: the high and the low half, 4 bytes each in the
    // machine's order.
    static AEDesc processAddress(ProcessSerialNumber const& process);

    DescType type() const { return m_type; }
    // The bytes of a data descriptor; empty for lists and events.
    std::string_view data() const { return m_data; }

    // Lists. Each answers 0 or one of the errors above; kAEWrongDataType
    // when this is not a list.
    int countItems(long& count) const;
    // Puts a copy of the item at `index` (from 1), replacing the item there;
    // 0 or count + 1 appends.
    int putItem(long index, AEDesc const& item);
    int getNthDesc(long index, DescType desired, AEDesc& item) const;
    // Copies the bytes of item `index` (from 1), read as type `desired`, into
    // `buffer`, no more than `capacity` of them. `actualSize` receives the
    // item's whole size, which is larger than what was copied when the item
    // does not fit: the caller must look before using more than `capacity`
    // bytes. An item that is not data fails with kAECoercionFailed.
    int getNthPtr(long index, DescType desired, DescType& actualType, void* buffer, std::size_t capacity,
                  std::size_t& actualSize) const;

    // Events (kAENotAnEvent for other descriptors).
    AEEventClass eventClass() const { return m_eventClass; }
    AEEventID eventID() const { return m_eventID; }
    int putParamDesc(AEKeyword keyword, AEDesc const& value);
    // Marks the parameter read.
    int getParamDesc(AEKeyword keyword, DescType desired, AEDesc& value) const;
    int putAttributeDesc(AEKeyword keyword, AEDesc const& value);
    // 'miss', 'evcl' and 'evid' are answered from the event itself.
    int getAttributeDesc(AEKeyword keyword, DescType desired, AEDesc& value) const;

private:
    struct Keyed;

    int coerce(DescType desired, AEDesc& result) const;
    // The entry of that keyword (null when none), and replacing or adding
    // one.
    static Keyed const* find(std::vector<Keyed> const& entries, AEKeyword keyword);
    static void put(std::vector<Keyed>& entries, AEKeyword keyword, AEDesc const& value);

    DescType m_type { kDescNull };
    std::string m_data;
    std::vector<AEDesc> m_items;
    AEEventClass m_eventClass { 0 };
    AEEventID m_eventID { 0 };
    std::vector<Keyed> m_parameters;
    std::vector<Keyed> m_attributes;
};

struct AEDesc::Keyed {
    AEKeyword keyword;
    AEDesc value;
    mutable bool read { false };
};

// The Apple event manager of this process: handlers by event class and id,
// and the events sent to this process waiting to be handled.
//
// An event sent to this process is queued and handed to its handler when
// the application's main loop or a modal session next takes events (not
// while a tracking loop does, nor before the application has finished
// launching), as the platform delivers Apple events through the run loop. Under test, other processes' events come from
// plat::testing::AppleEvents.
class AppleEventManager {
public:
    using Handler = std::function<void(AEDesc const& event, AEDesc& reply)>;

    static AppleEventManager& shared();

    AppleEventManager(AppleEventManager const&) = delete;
    AppleEventManager& operator=(AppleEventManager const&) = delete;

    // Replaces the handler of that class and id; an empty one removes it.
    void setEventHandler(AEEventClass eventClass, AEEventID eventID, Handler handler);
    void removeEventHandler(AEEventClass eventClass, AEEventID eventID);
    bool hasEventHandler(AEEventClass eventClass, AEEventID eventID) const;

    // Sends an event to the process named by its address, without waiting
    // for a reply and without a time-out: one for this process is queued for
    // delivery; one for another process goes to it. 0;
    // ProcessManager::kProcessNotFound for an unknown process, kAENotAnEvent
    // for a descriptor that is not an addressed event.
    int send(AEDesc const& event);

    // Hands the event to its handler at once, with a fresh reply; false when
    // no handler takes that class and id.
    bool dispatch(AEDesc const& event);

private:
    AppleEventManager() = default;
};

} // namespace plat::ui
