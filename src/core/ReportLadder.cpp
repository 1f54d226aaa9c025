#include "core/ReportLadder.h"

#include <exception>

#include "core/CException.h"
#include "core/CReporter.h"

namespace Dravon {

void ReportCurrentException() noexcept
{
    try {
        CReporter* const reporter = CReporter::Get(true);
        if (!reporter)
            return;
        try {
            throw;
        } catch (CException const& error) {
            reporter->ReportError(error);
        } catch (std::exception const& error) {
            reporter->ReportError(CError(error));
        } catch (...) {
            reporter->ReportError(CException());
        }
    } catch (...) {
        try {
            if (CReporter* const reporter = CReporter::Get(true))
                reporter->ReportUnknown();
        } catch (...) {
            // Nothing is left to tell the user with.
        }
    }
}

} // namespace Dravon
