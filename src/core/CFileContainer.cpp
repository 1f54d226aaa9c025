/*
 * Maps container operations onto a file port, using the same code whether the port is owned or
 * borrowed; Attach must run before any transfer.
 */
#include "core/CFileContainer.h"

namespace Dravon {

// mOwnedPort is declared before mPort, so it is already set when mPort takes its pointer.
CFileContainer::CFileContainer(CFile const& file, EFileAccess access, EFilePort kind, CFlags<unsigned int> flags)
    : mOwnedPort(std::make_unique<CFilePort>(file, access, kind, flags))
    , mPort(mOwnedPort.get())
{
    Attach();
}

CFileContainer::CFileContainer(CFilePort& port)
    : mPort(&port)
{
    Attach();
}

CFileContainer::~CFileContainer() = default;

void CFileContainer::Attach()
{
    SyncLength(mPort->GetLength());
    mPort->SetReadPosition(0);
}

void CFileContainer::Flush() { mPort->Flush(); }
void CFileContainer::AdjustLength(unsigned long length) { mPort->SetLength(length); }
void CFileContainer::AdjustPosition(unsigned long position) { mPort->SetReadPosition(position); }
// Passing the container's own position keeps transfers right even if a borrowed port was moved
// elsewhere.
void CFileContainer::Read(void* target, unsigned long count) { mPort->ReadAt(target, count, GetPosition()); }
void CFileContainer::Write(void const* source, unsigned long count) { mPort->WriteAt(source, count, GetPosition()); }

} // namespace Dravon
