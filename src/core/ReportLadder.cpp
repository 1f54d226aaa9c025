/*
 * Turns the exception in flight into a call on the reporter. Both public functions share one
 * routine and differ only in what an exception of unrecognised type becomes.
 */
#include "core/ReportLadder.h"

#include <exception>

#include "core/CException.h"
#include "core/CReporter.h"

namespace Dravon {

namespace {

void ReportCurrent(bool unknownAsUnknown) noexcept
{
    try {
        CReporter* const reporter = CReporter::Get(true);
        if (!reporter)
            return;
        try {
            // Rethrowing recovers the type for the handlers below; with no exception being
            // handled, this would terminate the program.
            throw;
        } catch (CException const& error) {
            reporter->ReportError(error);
        } catch (std::exception const& error) {
            reporter->ReportError(CError(error));
        } catch (...) {
            if (unknownAsUnknown)
                reporter->ReportUnknown();
            else
                reporter->ReportError(CException());
        }
    } catch (...) {
        // Reached when fetching the reporter or reporting throws, so the second attempt needs a
        // try of its own.
        try {
            if (CReporter* const reporter = CReporter::Get(true))
                reporter->ReportUnknown();
        } catch (...) {
            // Nothing is left to tell the user with.
        }
    }
}

} // namespace

void ReportCurrentException() noexcept { ReportCurrent(false); }

void ReportCurrentExceptionOrUnknown() noexcept { ReportCurrent(true); }

} // namespace Dravon
