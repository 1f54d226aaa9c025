#pragma once

#ifndef PLAT_TESTING
#error "plat/testing/ is the stand-in's test-control surface: only tests, the test host and tools include it"
#endif

namespace plat::testing {

// While one lives, reading any event's subtype (plat::ui::eventSubtype)
// raises plat::ui::EventFieldError, as the platform may for an event whose
// record lacks it; the reads succeed again when it goes.
class SubtypeReadFailure {
public:
    SubtypeReadFailure();
    ~SubtypeReadFailure();
    SubtypeReadFailure(SubtypeReadFailure const&) = delete;
    SubtypeReadFailure& operator=(SubtypeReadFailure const&) = delete;

private:
    bool m_previous;
};

} // namespace plat::testing
