/*
 * Shares idle time among background tasks through one global list ordered by priority.
 * StartRunning links an idler in and sets kRunning, ProcessNext steps the first one, and
 * StopRunning unlinks it. The flag and list membership must change together, because IsRunning
 * decides whether Remove is called.
 */
#include "core/CIdler.h"

#include "core/ReportLadder.h"

namespace Dravon {
namespace {

// The running idlers, highest priority first.
CLinkList<CIdler> gIdlers;

} // namespace

CIdler::~CIdler()
{
    // Unlinks without calling DoStopRunning, whose derived override is no longer reachable here.
    if (IsRunning())
        gIdlers.Remove(this);
}

// In front of the first idler of lower or equal priority (atFront), or of
// strictly lower priority; at the end when there is none.
void CIdler::Insert(bool atFront)
{
    CIdler* before = gIdlers.First();
    // With priorities 5, 3, 1 listed, a new 3 goes before the old 3 when atFront, otherwise before
    // 1.
    while (before && (atFront ? before->mPriority > mPriority : before->mPriority >= mPriority))
        before = before->Next();
    gIdlers.InsertBefore(this, before);
}

void CIdler::StartRunning(bool atFront)
{
    if (IsRunning())
        return;
    Insert(atFront);
    mFlags |= kRunning;
    DoStartRunning();
}

void CIdler::StopRunning()
{
    if (!IsRunning())
        return;
    gIdlers.Remove(this);
    mFlags &= ~kRunning;
    DoStopRunning();
}

void CIdler::SetRunning(bool run, bool atFront)
{
    if (run)
        StartRunning(atFront);
    else
        StopRunning();
}

void CIdler::SetPriority(short priority, bool atFront)
{
    if (!IsRunning()) {
        mPriority = priority;
        return;
    }
    if (priority == mPriority) {
        if (atFront)
            MoveToFront();
        return;
    }
    // Unlinked before the priority changes, so the list stays sorted.
    gIdlers.Remove(this);
    mPriority = priority;
    Insert(atFront);
}

void CIdler::MoveToFront()
{
    if (!IsRunning())
        return;
    gIdlers.Remove(this);
    Insert(true);
}

void CIdler::MoveToBack()
{
    if (!IsRunning())
        return;
    gIdlers.Remove(this);
    Insert(false);
}

void CIdler::InsertAtFront() { Insert(true); }

void CIdler::InsertAtBack() { Insert(false); }

void CIdler::Process()
{
    if (!IsRunning())
        return;
    MoveToBack();
    RunReported([&] {
        // The step may have stopped the idler itself, hence the second test.
        if (!DoProcess() && IsRunning())
            StopRunning();
    });
}

void CIdler::ProcessUntilDone()
{
    if (!IsRunning())
        return;
    MoveToBack();
    // Unlike Process, exceptions from DoProcess reach the caller.
    while (IsRunning())
        if (!DoProcess() && IsRunning())
            StopRunning();
}

bool CIdler::NeedsTime() { return !gIdlers.IsEmpty(); }

bool CIdler::ProcessNext()
{
    if (gIdlers.IsEmpty())
        return false;
    gIdlers.First()->Process();
    return !gIdlers.IsEmpty();
}

} // namespace Dravon
