/*
 * Keeps the linked stack of service holders, which Push and Unlink edit and DisposeAll empties
 * from the top.
 */
#include "core/CService.h"

namespace Dravon {

CService* CService::gStack = nullptr;

CService::~CService() { Unlink(); }

void CService::DisposeAll()
{
    while (CService* top = gStack) {
        // The holder leaves the stack before its instance goes, so pushes made during the
        // destruction find a consistent list.
        gStack = top->mNext;
        top->mNext = nullptr;
        top->mStacked = false;
        top->DestroyInstance();
    }
}

void CService::Push()
{
    Unlink();
    mNext = gStack;
    mStacked = true;
    gStack = this;
}

void CService::Unlink()
{
    if (!mStacked)
        return;
    for (CService** link = &gStack; *link; link = &(*link)->mNext) {
        if (*link == this) {
            *link = mNext;
            break;
        }
    }
    mNext = nullptr;
    mStacked = false;
}

} // namespace Dravon
