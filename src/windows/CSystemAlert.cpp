#include "windows/CSystemAlert.h"

#include "core/CBlock.h"
#include "core/CReporter.h"
#include "core/CString.h"
#include "plat/ui/Alert.h"

#include <string>

namespace Dravon {

namespace {

constexpr EAlertIcon kCriticalIcon = EAlertIcon(4);

// The text a string shows: a "$$$/" key shows its translation, or its
// default text when the string table has none.
std::string Shown(CString const& text)
{
    CString translated(text);
    translated.ConvertYarlet();
    CArray<unsigned char, CObjectBlock> bytes;
    translated.GetUTF8(bytes);
    return std::string(reinterpret_cast<char const*>(bytes.Data()), bytes.Count());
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

namespace {

// The core's reporter shows its alerts through this class, which lies above
// the core: the registrar hands it the runner when the library is loaded.
void RunReporterAlert(CString const& message, CString const& detail, CString const& title)
{
    CSystemAlert().Run(EAlertStyle(0), kCriticalIcon, EAlertMode(0), message, detail, title, kAlert_OK, nullptr);
}

struct ReporterRegistrar {
    ReporterRegistrar() { CReporter::SetAlertRunner(&RunReporterAlert); }
} const gReporterRegistrar;

} // namespace

} // namespace Dravon
