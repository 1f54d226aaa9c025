#pragma once

#include <utility>

namespace Dravon::shared_record {

// The reference counting of the records behind the drawing values' handles
// (an icon's images, an icon set's six icons). A record holds a plain count,
// `mRefCount`, which is 1 for its maker; every handle that shares it adds 1.
// Counts change with plain increments, as all drawing runs on the main
// thread. A handle never changes a record another handle holds: it first
// takes a private one (copy on write).

// Drops one reference; the last one destroys the record. Null is ignored.
template <class Record>
void Release(Record* record)
{
    if (!record)
        return;
    if (record->mRefCount < 2)
        delete record;
    else
        --record->mRefCount;
}

// Shares `record` in `slot`, letting the record held there go. The new
// reference is taken first, so sharing the record already held is harmless.
template <class Record>
void Share(Record*& slot, Record* record)
{
    ++record->mRefCount;
    Release(std::exchange(slot, record));
}

// Makes the record in `slot` private: a shared one is replaced by a copy,
// counted once.
template <class Record>
void MakePrivate(Record*& slot)
{
    if (slot->mRefCount < 2)
        return;
    Record* const copy = new Record(*slot);
    --slot->mRefCount;
    slot = copy;
}

// A shared record in `slot` is replaced by a fresh empty one, and the answer
// is true; a private one stays, for the caller to empty (false).
template <class Record>
bool LeaveShared(Record*& slot)
{
    if (slot->mRefCount < 2)
        return false;
    Record* const empty = new Record;
    --slot->mRefCount;
    slot = empty;
    return true;
}

} // namespace Dravon::shared_record
