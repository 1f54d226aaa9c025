#pragma once

namespace Dravon {

// Keeps the platform's mouse-event coalescing for the length of a scope:
// notes whether it is on, turns it off when asked (so that every move of
// the mouse arrives), and puts the noted setting back when the scope ends.
class CPreserveMouseSmoothing {
public:
    explicit CPreserveMouseSmoothing(bool turnOff);
    ~CPreserveMouseSmoothing();
    CPreserveMouseSmoothing(CPreserveMouseSmoothing const&) = delete;
    CPreserveMouseSmoothing& operator=(CPreserveMouseSmoothing const&) = delete;

private:
    bool mWasCoalescing;
};

} // namespace Dravon
