#pragma once

#include <cassert>

namespace Dravon {

template <class T>
class CLinkList;

// Membership of a T in one intrusive, doubly linked list (CLinkList<T>):
// T derives from CLink<T>. The links point toward the list's first element
// (previous) and toward its last (next); both are null for an element that
// is alone in its list or in none, so the owner of a link keeps its own
// "in the list" state.
template <class T>
class CLink {
public:
    T* Previous() const { return mPrevious; }
    T* Next() const { return mNext; }

protected:
    CLink() = default;
    // A copy belongs to no list.
    CLink(CLink const&) {}
    CLink& operator=(CLink const&) { return *this; }
    ~CLink() = default;

private:
    friend class CLinkList<T>;

    T* mPrevious = nullptr;
    T* mNext = nullptr;
};

// The two ends of a list of T linked through CLink<T>. The list owns nothing.
template <class T>
class CLinkList {
public:
    T* First() const { return mFirst; }
    T* Last() const { return mLast; }
    bool IsEmpty() const { return mFirst == nullptr; }

    unsigned long Count() const
    {
        unsigned long count = 0;
        for (T* item = mFirst; item; item = Link(item)->mNext)
            ++count;
        return count;
    }

    void PushFront(T* item) { InsertBefore(item, mFirst); }
    void PushBack(T* item) { InsertBefore(item, nullptr); }

    // Links `item` in front of `before`, or at the end when `before` is null.
    void InsertBefore(T* item, T* before)
    {
        CLink<T>* const link = Link(item);
        assert(!link->mPrevious && !link->mNext && mFirst != item);
        T* const after = before ? Link(before)->mPrevious : mLast;
        link->mPrevious = after;
        link->mNext = before;
        (after ? Link(after)->mNext : mFirst) = item;
        (before ? Link(before)->mPrevious : mLast) = item;
    }

    // Unlinks `item`, which must be in this list.
    void Remove(T* item)
    {
        CLink<T>* const link = Link(item);
        (link->mPrevious ? Link(link->mPrevious)->mNext : mFirst) = link->mNext;
        (link->mNext ? Link(link->mNext)->mPrevious : mLast) = link->mPrevious;
        link->mPrevious = nullptr;
        link->mNext = nullptr;
    }

private:
    static CLink<T>* Link(T* item) { return static_cast<CLink<T>*>(item); }

    T* mFirst = nullptr;
    T* mLast = nullptr;
};

} // namespace Dravon
