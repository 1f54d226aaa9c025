#pragma once

#include <cassert>

namespace Dravon {

// The sharing of drawing values (pens, brushes): a handle holds one pointer
// to a record that copies share, counted by the record's plain `refCount`
// (drawing belongs to the main thread), and a change is made on a private
// copy:
//
//   CPen a(...);   a ──► data {count 1}
//   CPen b = a;    a, b ──► data {count 2}
//   b.SetMode(2);  a ──► data {count 1}     b ──► copy {count 1, mode 2}
//
// Data is a record whose copy constructor copies the value and starts its
// own count at 1, with AssignValue, Update and Equals.
template <class Data>
class CDrawDataHandle {
public:
    Data const& GetData() const { return *mData; }

protected:
    explicit CDrawDataHandle(Data* data) : mData(data) { assert(mData && mData->refCount == 1); }
    // A record of its own holding a copy of `value`.
    explicit CDrawDataHandle(Data const& value) : mData(new Data(value)) {}
    CDrawDataHandle(CDrawDataHandle const& other) : mData(other.mData) { ++mData->refCount; }
    // Nothing when both already share one record.
    CDrawDataHandle& operator=(CDrawDataHandle const& other)
    {
        ReplaceData(other.mData);
        return *this;
    }
    ~CDrawDataHandle() { ReleaseData(mData); }

    // Makes the record private before a change: a shared one is replaced by
    // a copy of it (count 1), and the shared one loses this holder.
    Data& CloneData()
    {
        if (mData->refCount >= 2) {
            Data* const copy = new Data(*mData);
            --mData->refCount;
            mData = copy;
        }
        return *mData;
    }

    // Makes the record private, changes it and recomputes what derives from
    // it (the record's Update).
    template <class Change>
    void ChangeData(Change const& change)
    {
        Data& data = CloneData();
        change(data);
        data.Update();
    }
    // The record made private and given `value` (its count aside).
    void AssignData(Data const& value) { CloneData().AssignValue(value); }
    // True at once for shared data, else the values compared.
    bool EqualsData(CDrawDataHandle const& other) const { return mData == other.mData || mData->Equals(*other.mData); }

    // The record as it is, shared or not, for what changes no value (the
    // derived fields).
    Data& SharedData() { return *mData; }

    bool SharesDataWith(CDrawDataHandle const& other) const { return mData == other.mData; }

    // Drops one reference of a bare record, freeing it with the last.
    static void ReleaseData(Data* data)
    {
        if (data->refCount < 2)
            delete data;
        else
            --data->refCount;
    }
    // Shares a bare record in place of the held one, as assignment does.
    void ReplaceData(Data* data)
    {
        assert(data);
        if (data != mData) {
            ++data->refCount;
            ReleaseData(mData);
            mData = data;
        }
    }

private:

    Data* mData;
};

} // namespace Dravon
