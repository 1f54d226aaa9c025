#include "host/HostResult.h"

#include <exception>

#include "core/CException.h"
#include "core/CReporter.h"
#include "host/CImagrixError.h"

namespace Dravon {

namespace {

constexpr short kReported = 1;

void Report(CException const& error)
{
    if (CReporter* const reporter = CReporter::Get(true))
        reporter->ReportError(error);
}

void ReportUnknown()
{
    if (CReporter* const reporter = CReporter::Get(true))
        reporter->ReportUnknown();
}

// Throws the exception that stands for the one being handled and reports
// it; when making it fails, the unknown error is reported instead. What the
// reporter throws goes on.
template <class Make>
void ReportMade(Make make)
{
    try {
        throw make();
    } catch (CException const& error) {
        Report(error);
        return;
    } catch (...) {
    }
    ReportUnknown();
}

} // namespace

short HostResultOfCurrentException()
{
    try {
        throw;
    } catch (CImagrixError const& error) {
        return error.GetCode();
    } catch (CException const& error) {
        Report(error);
    } catch (std::exception const& error) {
        ReportMade([&error] { return CError(error); });
    } catch (...) {
        ReportMade([] { return CException(); });
    }
    return kReported;
}

} // namespace Dravon
