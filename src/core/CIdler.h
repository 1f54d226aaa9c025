#pragma once

#include "core/CLink.h"

namespace Dravon {

// A background task that runs one step at a time when nothing else is
// pending. Running idlers are kept on one global list in descending
// priority; the first one runs next (ProcessNext, driven by the process's
// idle timer and by mouse tracking), and a step puts it behind the running
// idlers of its own priority, so equals take turns and a higher priority
// always goes first.
class CIdler : public CLink<CIdler> {
public:
    enum : unsigned short { kRunning = 1 };

    explicit CIdler(short priority = 0) : mPriority(priority) {}
    virtual ~CIdler();
    CIdler(CIdler const&) = delete;
    CIdler& operator=(CIdler const&) = delete;

    // Joins the list in front of its equals (atFront) or behind them.
    void StartRunning(bool atFront);
    void StopRunning();
    void SetRunning(bool run, bool atFront);
    bool IsRunning() const { return (mFlags & kRunning) != 0; }

    short GetPriority() const { return mPriority; }
    void SetPriority(short priority, bool atFront);
    void MoveToFront();
    void MoveToBack();
    void InsertAtFront();
    void InsertAtBack();

    // One step: behind its equals, then DoProcess; an idler that answers
    // false stops. Failures are reported, not propagated.
    void Process();
    // Steps until the idler stops.
    void ProcessUntilDone();

    static bool NeedsTime();
    // Runs the first idler; answers whether any idler is still running.
    static bool ProcessNext();

protected:
    virtual void DoStartRunning() {}
    virtual void DoStopRunning() {}
    // Whether to keep running.
    virtual bool DoProcess() { return true; }

private:
    void Insert(bool atFront);

    unsigned short mFlags = 0;
    short mPriority;
};

} // namespace Dravon
