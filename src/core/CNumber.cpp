/*
 * Streams a double and clamps it; the lower bound is tested first, so 5 pinned to min 10 and max 3
 * gives 10.
 */
#include "core/CNumber.h"

#include "core/CStream.h"

namespace Dravon {

CStream& CNumber::GetStream(CStream& stream) { return stream >> mValue; }

CStream& CNumber::PutStream(CStream& stream) const { return stream << mValue; }

CNumber& CNumber::Pin(CNumber const& min, CNumber const& max)
{
    if (min.mValue > mValue)
        mValue = min.mValue;
    else if (mValue > max.mValue)
        mValue = max.mValue;
    return *this;
}

} // namespace Dravon
