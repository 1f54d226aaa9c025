#pragma once

#include "core/Forward.h"

namespace Dravon {

// A number held as one double.
class CNumber {
public:
    CNumber(double value = 0) : mValue(value) {}

    operator double() const { return mValue; }

    // The value as one double in the stream's byte order.
    CStream& GetStream(CStream& stream);
    CStream& PutStream(CStream& stream) const;

    // Clamps to [min, max]: below min gives min, else above max gives max. A
    // value that is not a number stays.
    CNumber& Pin(CNumber const& min, CNumber const& max);

private:
    double mValue;
};

} // namespace Dravon
