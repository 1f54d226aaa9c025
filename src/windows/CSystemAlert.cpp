#include "windows/CSystemAlert.h"

#include "core/CBlock.h"
#include "core/CString.h"
#include "plat/ui/Alert.h"

#include <string>

namespace Dravon {

CObjID const kAlert_OK("Dravon/Alert/Ok");
CObjID const kAlert_Cancel("Dravon/Alert/Cancel");

namespace {

// The text a string shows: a "$$$/" key shows its default text, the part
// after the first "=".
std::string Shown(CString const& text)
{
    CArray<unsigned char, CObjectBlock> bytes;
    text.GetUTF8(bytes);
    std::string shown(reinterpret_cast<char const*>(bytes.Data()), bytes.Count());
    if (shown.rfind("$$$/", 0) == 0) {
        std::size_t equals = shown.find('=');
        shown = equals == std::string::npos ? std::string() : shown.substr(equals + 1);
    }
    return shown;
}

plat::ui::AlertStyle StyleForIcon(EAlertIcon icon)
{
    switch (int(icon)) {
    case 2:
    case 3:
        return plat::ui::AlertStyle::Warning;
    case 4:
        return plat::ui::AlertStyle::Critical;
    default:
        return plat::ui::AlertStyle::Informational;
    }
}

} // namespace

CSystemAlert::CSystemAlert() = default;

CSystemAlert::~CSystemAlert() = default;

CObjID CSystemAlert::Run(EAlertStyle, EAlertIcon icon, EAlertMode, CString const& message, CString const& information,
                         CString const& title, CObjID, void*)
{
    try {
        plat::ui::Alert alert;
        alert.style = StyleForIcon(icon);
        alert.message = Shown(message);
        alert.informativeText = Shown(information);
        alert.title = Shown(title);
        alert.buttons = { Shown(CString("$$$/Dravon/SystemAlert/OK=OK")) };
        return plat::ui::RunAlert(alert) == plat::ui::kAlertFirstButton ? kAlert_OK : kAlert_Cancel;
    } catch (...) {
        return kAlert_Cancel;
    }
}

} // namespace Dravon
