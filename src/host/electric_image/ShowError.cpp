#include "host/electric_image/ShowError.h"

#include "host/electric_image/CodecState.h"
#include "plat/ui/Alert.h"

#include <cstring>

namespace ElectricImage {

void ShowError(char const* key)
{
    // The key's default text, after "=".
    char const* text = std::strchr(key, '=');
    plat::ui::Alert alert;
    alert.message = text != nullptr ? text + 1 : key;
    plat::ui::RunAlert(alert);
}

void Warn(CodecState const& state, char const* key)
{
    if (state.alertsAllowed)
        ShowError(key);
}

} // namespace ElectricImage
