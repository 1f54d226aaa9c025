#include "host/electric_image/ShowError.h"

#include "core/CString.h"
#include "host/electric_image/CodecState.h"
#include "windows/CSystemAlert.h"

namespace ElectricImage {

void ShowError(char const* key)
{
    try {
        Dravon::CSystemAlert alert;
        alert.Run(Dravon::EAlertStyle(0), Dravon::EAlertIcon(3), Dravon::EAlertMode(0), Dravon::CString(key),
                  Dravon::CString(), Dravon::CString(), Dravon::kAlert_OK, nullptr);
    } catch (...) {
        // A message that cannot be made is not shown; the result code
        // still tells the host what happened.
    }
}

void Warn(CodecState const& state, char const* key)
{
    if (state.alertsAllowed)
        ShowError(key);
}

} // namespace ElectricImage
