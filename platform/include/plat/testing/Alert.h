#ifndef PLAT_TESTING
#error "plat/testing headers are for tests and tools only"
#endif
#pragma once

#include "plat/ui/Alert.h"

#include <vector>

namespace plat::testing {

// While one lives, alerts are recorded instead of shown, and each answers its
// default button unless the test sets another answer. Recorders nest; the
// innermost records.
class AlertRecorder {
public:
    AlertRecorder();
    ~AlertRecorder();
    AlertRecorder(AlertRecorder const&) = delete;
    AlertRecorder& operator=(AlertRecorder const&) = delete;

    std::vector<plat::ui::Alert> const& Alerts() const { return mAlerts; }
    // The messages of the recorded alerts, in order.
    std::vector<std::string> Messages() const;
    void Clear() { mAlerts.clear(); }
    // The platform's answer (plat::ui::kAlertFirstButton and its kin) for
    // the alerts from now on.
    void Answer(int answer) { mAnswer = answer; }

private:
    friend int plat::ui::RunAlert(plat::ui::Alert const&);
    AlertRecorder* mOuter;
    int mAnswer = plat::ui::kAlertFirstButton;
    std::vector<plat::ui::Alert> mAlerts;
};

} // namespace plat::testing
