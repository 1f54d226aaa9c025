// This file implements part of the test-control surface.
#define PLAT_TESTING 1

#include "plat/ui/AppleEvent.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <utility>

#include "plat/loop/RunLoop.h"
#include "plat/testing/AppleEvents.h"
#include "ui/AppleEventDelivery.h"

namespace plat::ui {

namespace {

using Key = std::pair<AEEventClass, AEEventID>;

// The manager's state. Events may be sent from any thread, so the queue and
// the record have a lock; handlers are set and run on the main thread only.
struct State {
    std::map<Key, AppleEventManager::Handler> handlers;
    std::mutex mutex;
    std::deque<AEDesc> queue;
    std::vector<testing::AppleEvents::Delivery> delivered;
    std::vector<testing::AppleEvents::Sending> sent;
};

// Built on first use, so it is ready however early another static sends an event.
State& state()
{
    static State s;
    return s;
}

// The value's bytes in the machine's own order; send copies them back with memcpy, so both sides
// must keep to that order.
std::string bytesOf(std::uint32_t value)
{
    return std::string(reinterpret_cast<char const*>(&value), sizeof value);
}

void enqueue(AEDesc event)
{
    {
        std::lock_guard lock(state().mutex);
        state().queue.push_back(std::move(event));
    }
    // Signalled after the push, so the woken loop finds the event, and outside the lock, so it
    // need not wait for this thread to let go.
    loop::RunLoop::main().signalInput();
}

} // namespace

AEDesc::AEDesc(DescType type, std::string_view bytes)
    : m_type(type)
    , m_data(bytes)
{
}

AEDesc AEDesc::makeList()
{
    AEDesc list;
    list.m_type = kDescList;
    return list;
}

// The event's class and ID live in fields of their own, while the target goes in as an ordinary
// address attribute, which send later reads back.
AEDesc AEDesc::makeAppleEvent(AEEventClass eventClass, AEEventID eventID, ProcessSerialNumber const& target)
{
    AEDesc event;
    event.m_type = kDescAppleEvent;
    event.m_eventClass = eventClass;
    event.m_eventID = eventID;
    event.putAttributeDesc(kKeyAddress, processAddress(target));
    return event;
}

// Eight bytes, the high word first and then the low one. send relies on this layout.
AEDesc AEDesc::processAddress(ProcessSerialNumber const& process)
{
    return AEDesc(kDescProcessSerialNumber, bytesOf(process.high) + bytesOf(process.low));
}

// Gives a copy for the same type or for any type, and can wrap a value in a list. No data is
// converted between types, and a failed call leaves result alone.
int AEDesc::coerce(DescType desired, AEDesc& result) const
{
    if (desired == kDescAny || desired == m_type) {
        result = *this;
        return 0;
    }
    // A single value becomes a list of one item; events and null descriptors are not wrapped.
    if (desired == kDescList && m_type != kDescAppleEvent && m_type != kDescNull) {
        result = makeList();
        result.m_items.push_back(*this);
        return 0;
    }
    return kAECoercionFailed;
}

int AEDesc::countItems(long& count) const
{
    if (m_type != kDescList)
        return kAEWrongDataType;
    count = static_cast<long>(m_items.size());
    return 0;
}

int AEDesc::putItem(long index, AEDesc const& item)
{
    if (m_type != kDescList)
        return kAEWrongDataType;
    // Indexes count from 1, and 0 means append. In a list of three, 0 and 4 append, 2 replaces the
    // second item, and 5 is refused.
    long const count = static_cast<long>(m_items.size());
    if (index == 0 || index == count + 1)
        m_items.push_back(item);
    else if (index >= 1 && index <= count)
        m_items[static_cast<std::size_t>(index - 1)] = item;
    else
        return kAEIllegalIndex;
    return 0;
}

int AEDesc::getNthDesc(long index, DescType desired, AEDesc& item) const
{
    if (m_type != kDescList)
        return kAEWrongDataType;
    if (index < 1 || index > static_cast<long>(m_items.size()))
        return kAEIllegalIndex;
    return m_items[static_cast<std::size_t>(index - 1)].coerce(desired, item);
}

int AEDesc::getNthPtr(long index, DescType desired, DescType& actualType, void* buffer, std::size_t capacity,
                      std::size_t& actualSize) const
{
    if (m_type != kDescList)
        return kAEWrongDataType;
    if (index < 1 || index > static_cast<long>(m_items.size()))
        return kAEIllegalIndex;
    // Data is read as its own type or as any type; no other reading gives
    // data.
    AEDesc const& item = m_items[static_cast<std::size_t>(index - 1)];
    // Lists, events and null descriptors have no plain bytes to copy out.
    bool const isData = item.m_type != kDescList && item.m_type != kDescAppleEvent && item.m_type != kDescNull;
    if (!isData || (desired != kDescAny && desired != item.m_type))
        return kAECoercionFailed;
    actualType = item.m_type;
    // The full size, even when the buffer is smaller, so the caller can tell that data was cut: a
    // 10-byte item read into 4 bytes copies 4 and reports 10.
    actualSize = item.m_data.size();
    std::memcpy(buffer, item.m_data.data(), std::min(capacity, item.m_data.size()));
    return 0;
}

int AEDesc::putParamDesc(AEKeyword keyword, AEDesc const& value)
{
    if (m_type != kDescAppleEvent)
        return kAENotAnEvent;
    put(m_parameters, keyword, value);
    return 0;
}

int AEDesc::getParamDesc(AEKeyword keyword, DescType desired, AEDesc& value) const
{
    if (m_type != kDescAppleEvent)
        return kAENotAnEvent;
    Keyed const* const found = find(m_parameters, keyword);
    if (!found)
        return kAEDescNotFound;
    // Marked before the coercion, so a parameter counts as read even if the type asked for does
    // not suit it. The missed-keyword attribute depends on this mark.
    found->read = true;
    return found->value.coerce(desired, value);
}

int AEDesc::putAttributeDesc(AEKeyword keyword, AEDesc const& value)
{
    if (m_type != kDescAppleEvent)
        return kAENotAnEvent;
    put(m_attributes, keyword, value);
    return 0;
}

int AEDesc::getAttributeDesc(AEKeyword keyword, DescType desired, AEDesc& value) const
{
    if (m_type != kDescAppleEvent)
        return kAENotAnEvent;
    // These three are worked out on request from the event itself and do not come from
    // m_attributes, so a value put under one of these keywords is not what a reader gets.
    switch (keyword) {
    case kKeyMissedKeyword: {
        // The first parameter, in the order they were put, that nobody has read yet. A handler can
        // ask for it after its own reads to learn whether the sender passed something it did not
        // expect; kAEDescNotFound means that all were read.
        auto const missed = std::find_if(m_parameters.begin(), m_parameters.end(),
                                         [](Keyed const& p) { return !p.read; });
        if (missed == m_parameters.end())
            return kAEDescNotFound;
        return AEDesc(kDescKeyword, bytesOf(missed->keyword)).coerce(desired, value);
    }
    case kKeyEventClass:
        return AEDesc(kDescType, bytesOf(m_eventClass)).coerce(desired, value);
    case kKeyEventID:
        return AEDesc(kDescType, bytesOf(m_eventID)).coerce(desired, value);
    default:
        break;
    }
    Keyed const* const found = find(m_attributes, keyword);
    return found ? found->value.coerce(desired, value) : kAEDescNotFound;
}

AEDesc::Keyed const* AEDesc::find(std::vector<Keyed> const& entries, AEKeyword keyword)
{
    auto const found = std::find_if(entries.begin(), entries.end(),
                                    [keyword](Keyed const& entry) { return entry.keyword == keyword; });
    return found == entries.end() ? nullptr : &*found;
}

// Keeps one entry for each keyword. Replacing one builds a new entry in the same position, so the
// old read mark goes with the old value.
void AEDesc::put(std::vector<Keyed>& entries, AEKeyword keyword, AEDesc const& value)
{
    if (Keyed const* const found = find(entries, keyword))
        entries[static_cast<std::size_t>(found - entries.data())] = { keyword, value };
    else
        entries.push_back({ keyword, value });
}

AppleEventManager& AppleEventManager::shared()
{
    static AppleEventManager manager;
    return manager;
}

void AppleEventManager::setEventHandler(AEEventClass eventClass, AEEventID eventID, Handler handler)
{
    // An empty handler means removal, so the map holds only handlers that can be called.
    if (handler)
        state().handlers[{ eventClass, eventID }] = std::move(handler);
    else
        removeEventHandler(eventClass, eventID);
}

void AppleEventManager::removeEventHandler(AEEventClass eventClass, AEEventID eventID)
{
    state().handlers.erase({ eventClass, eventID });
}

bool AppleEventManager::hasEventHandler(AEEventClass eventClass, AEEventID eventID) const
{
    return state().handlers.count({ eventClass, eventID }) != 0;
}

// Checks the event and its address, records the sending, and queues the event if it is for this
// process. Handlers do not run here but later, when the main thread delivers the queue.
int AppleEventManager::send(AEDesc const& event)
{
    AEDesc address;
    // The size check comes before the copies below, which read exactly two 32-bit words.
    if (event.type() != kDescAppleEvent
        || event.getAttributeDesc(kKeyAddress, kDescProcessSerialNumber, address) != 0
        || address.data().size() != 2 * sizeof(std::uint32_t))
        return kAENotAnEvent;
    ProcessSerialNumber target;
    std::memcpy(&target.high, address.data().data(), sizeof target.high);
    std::memcpy(&target.low, address.data().data() + sizeof target.high, sizeof target.low);
    // An unknown target is refused before anything is recorded.
    if (!ProcessManager::isKnownProcess(target))
        return ProcessManager::kProcessNotFound;
    {
        std::lock_guard lock(state().mutex);
        state().sent.push_back({ event.eventClass(), event.eventID(), target });
    }
    // For another known process the record is the whole effect, and the call still succeeds.
    if (target == ProcessManager::currentProcess())
        enqueue(event);
    return 0;
}

bool AppleEventManager::dispatch(AEDesc const& event)
{
    auto const found = state().handlers.find({ event.eventClass(), event.eventID() });
    bool const handled = found != state().handlers.end();
    {
        // Written before the handler runs, and for unhandled events too. The lock must end with
        // this block: the handler may send an event, and locking the same mutex again on this
        // thread would deadlock.
        std::lock_guard lock(state().mutex);
        state().delivered.push_back({ event.eventClass(), event.eventID(), handled });
    }
    if (handled) {
        // A copy: the handler may replace itself while it runs.
        Handler const handler = found->second;
        AEDesc reply = AEDesc::makeAppleEvent('aevt', 'ansr', ProcessManager::currentProcess());
        handler(event, reply);
    }
    return handled;
}

namespace detail {

void deliverAppleEvents()
{
    // Takes one event at a time and lets go of the lock before dispatching it, so handlers can add
    // to the queue. The loop ends only when it finds the queue empty, which means that a handler
    // that keeps sending to its own process keeps this call running.
    for (;;) {
        AEDesc event;
        {
            std::lock_guard lock(state().mutex);
            if (state().queue.empty())
                return;
            event = std::move(state().queue.front());
            state().queue.pop_front();
        }
        AppleEventManager::shared().dispatch(event);
    }
}

void resetAppleEvents()
{
    State& s = state();
    // Cleared without the lock because handlers belong to the main thread, so this must be called
    // there.
    s.handlers.clear();
    std::lock_guard lock(s.mutex);
    s.queue.clear();
    s.delivered.clear();
    s.sent.clear();
}

} // namespace detail

} // namespace plat::ui

namespace plat::testing {

// Goes straight into the queue, without the address checks of send and without an entry in the
// record of sendings.
void AppleEvents::post(ui::AEDesc event)
{
    ui::enqueue(std::move(event));
}

// Builds the event but does not queue it; the caller passes it to post or send. No texts give an
// empty list.
ui::AEDesc AppleEvents::documentsEvent(ui::AEEventID eventID, std::vector<std::string> const& urlTexts)
{
    ui::AEDesc list = ui::AEDesc::makeList();
    for (std::string const& text : urlTexts)
        list.putItem(0, ui::AEDesc(ui::kDescFileURL, text));
    ui::AEDesc event = ui::AEDesc::makeAppleEvent(ui::kCoreEventClass, eventID, ui::ProcessManager::currentProcess());
    event.putParamDesc(ui::kKeyDirectObject, list);
    return event;
}

std::size_t AppleEvents::pending()
{
    std::lock_guard lock(ui::state().mutex);
    return ui::state().queue.size();
}

// The copy is made while the lock is held, so later deliveries do not change what the caller has.
std::vector<AppleEvents::Delivery> AppleEvents::delivered()
{
    std::lock_guard lock(ui::state().mutex);
    return ui::state().delivered;
}

std::vector<AppleEvents::Sending> AppleEvents::sent()
{
    std::lock_guard lock(ui::state().mutex);
    return ui::state().sent;
}

} // namespace plat::testing
