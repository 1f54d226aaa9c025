#pragma once

#include "pixels/CPixIterator.h"
#include "pixels/CPixScanner.h"

namespace Dravon {

// The frame the scan operations share: they reach their iterators through
// the scanner, work on the descriptors the scanner aimed, and mark what
// they wrote changed. A scanner that left a pixmap out has a shorter list;
// an operation then does nothing rather than reach past it. Both answer
// true, so the scan goes on.

// `work` on iterator 0, which is then marked changed.
template <class Work> bool ScanFirst(CPixScanner const& scanner, Work work)
{
    if (CPixIterator* const first = scanner.Iterator(0)) {
        work(first->GetPixels());
        first->Changed();
    }
    return true;
}

// `work` on iterators 0 and 1; iterator 0 is then marked changed, and with
// `bothChanged` iterator 1 as well.
template <class Work> bool ScanFirstTwo(CPixScanner const& scanner, bool bothChanged, Work work)
{
    CPixIterator* const first = scanner.Iterator(0);
    CPixIterator* const second = scanner.Iterator(1);
    if (!first || !second)
        return true;
    work(first->GetPixels(), second->GetPixels());
    first->Changed();
    if (bothChanged)
        second->Changed();
    return true;
}

} // namespace Dravon
