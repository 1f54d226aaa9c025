/*
 * Decides how an exception reaches the user, and keeps the one alert runner that all reporters
 * share.
 */
#include "core/CReporter.h"

#include "core/Beep.h"
#include "core/CException.h"
#include "core/CService.h"

namespace Dravon {
namespace {

// Constant-initialised, so a runner installed by another file's static initialiser is not
// overwritten later.
constinit CReporter::AlertRunner gAlertRunner = nullptr;

} // namespace

CReporter* CReporter::Get(bool create)
{
    static CServiceT<CReporter> holder;
    return holder.Get(create);
}

void CReporter::ReportError(CException const& error)
{
    if (error.IsSilent())
        return;
    if (!error.ShowAlert() || !gAlertRunner) {
        Beep();
        return;
    }
    CString message = error.Task();
    CString detail = error.Error();
    // With no task text the error moves up to become the message, leaving the detail empty.
    if (message.IsEmpty()) {
        message = detail;
        detail.Clear();
    }
    if (message.IsEmpty())
        message = "$$$/Dravon/Reporter/Default=The operation could not be completed.";
    gAlertRunner(message, detail, CString("$$$/Dravon/Reporter/Title=Error"));
}

void CReporter::ReportUnknown() { ReportError(CException()); }

CReporter::AlertRunner CReporter::SetAlertRunner(AlertRunner runner)
{
    AlertRunner const previous = gAlertRunner;
    gAlertRunner = runner;
    return previous;
}

} // namespace Dravon
