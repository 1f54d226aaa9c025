#pragma once

#include <memory>

#include "core/CContainer.h"
#include "core/CFilePort.h"

namespace Dravon {

// A file behind the container interface: anything that streams into a
// container streams into a file. The container starts at position 0 with the
// file's length, wherever the port stood.
class CFileContainer : public CContainer {
public:
    // Over a port of its own, opened with these arguments.
    CFileContainer(CFile const& file, EFileAccess access, EFilePort kind, CFlags<unsigned int> flags);
    // Over the caller's open port, which stays open afterwards.
    explicit CFileContainer(CFilePort& port);
    ~CFileContainer() override;

    void Flush() override;

protected:
    void AdjustLength(unsigned long length) override;
    void AdjustPosition(unsigned long position) override;
    void Read(void* target, unsigned long count) override;
    void Write(void const* source, unsigned long count) override;

private:
    void Attach();

    std::unique_ptr<CFilePort> mOwnedPort; // set when the container made the port
    CFilePort* mPort;
};

} // namespace Dravon
