#pragma once

#include "core/Forward.h"

namespace Dravon {

// Shows exceptions to the user, by a ladder: a silent exception is dropped;
// one that asks for no alert beeps; any other runs an alert titled "Error"
// with the task as its message and the error as its detail. Every exception
// the framework catches at a boundary reaches the user through here. A
// service: one instance, made on demand, destroyed at framework shutdown.
class CReporter {
public:
    virtual ~CReporter() = default;

    static CReporter* Get(bool create);

    virtual void ReportError(CException const& error);
    // Reports a plain CException: "The operation could not be completed."
    virtual void ReportUnknown();

    // The alert is the windows library's system alert, which sits above the
    // core: that library installs its runner here when it is loaded (a
    // static registrar in CSystemAlert.cpp); tests install a recording one.
    // The runner shows one OK button and the critical icon, translates the
    // three texts (localisation keys) and waits for the user. Without a
    // runner a report that wants an alert beeps instead. Answers the
    // previous runner.
    using AlertRunner = void (*)(CString const& message, CString const& detail, CString const& title);
    static AlertRunner SetAlertRunner(AlertRunner runner);
};

} // namespace Dravon
