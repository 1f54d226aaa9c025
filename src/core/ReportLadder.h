#pragma once

namespace Dravon {

// The standard report ladder, used wherever the platform calls back into the
// framework (the event loop, application-delegate callbacks, timer firings,
// idler steps): exceptions are reported to the user and never propagated.
//
//   CException      -> CReporter::ReportError
//   std::exception  -> ReportError of a CError made from it
//   anything else   -> ReportError of a plain CException
//   the report fails -> ReportUnknown
//
// Reports the exception being handled; call it from inside a catch block.
void ReportCurrentException() noexcept;
// The same, but an exception of no known kind goes to ReportUnknown, as the
// windows' event dispatcher reports it.
void ReportCurrentExceptionOrUnknown() noexcept;

// Runs the body; an exception that leaves it is reported by the ladder.
template <class Body>
void RunReported(Body&& body) noexcept
{
    try {
        body();
    } catch (...) {
        ReportCurrentException();
    }
}

} // namespace Dravon
