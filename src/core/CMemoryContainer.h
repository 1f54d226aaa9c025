#pragma once

#include "core/CBlock.h"
#include "core/CContainer.h"

namespace Dravon {

// A container whose bytes live in a memory block of its own. The block grows
// by the granule given to the constructor, so a long run of small writes
// costs one allocation per granule.
class CMemoryContainer : public CContainer {
public:
    explicit CMemoryContainer(unsigned long granule);

    CMemoryBlock& Block() { return mBlock; }
    CMemoryBlock const& Block() const { return mBlock; }

protected:
    void AdjustLength(unsigned long length) override;
    void AdjustPosition(unsigned long position) override;
    void Read(void* target, unsigned long count) override;
    void Write(void const* source, unsigned long count) override;

private:
    CMemoryBlock mBlock;
};

} // namespace Dravon
