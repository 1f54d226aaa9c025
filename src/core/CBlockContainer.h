#pragma once

#include "core/CContainer.h"

namespace Dravon {

// A container over a block it borrows: it starts at the block's size with the
// position at 0, and reads and writes the block in place, growing it as
// writes need.
class CBlockContainer : public CContainer {
public:
    explicit CBlockContainer(CBlock& block);

    // Takes the block's size again (0 without a block), with the position at
    // 0, after the block was changed behind the container.
    void SyncWithBlock();

protected:
    void AdjustLength(unsigned long length) override;
    void AdjustPosition(unsigned long position) override;
    void Read(void* target, unsigned long count) override;
    void Write(void const* source, unsigned long count) override;

private:
    CBlock* mBlock; // not owned
};

} // namespace Dravon
