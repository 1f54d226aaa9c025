/*
 * Runs a modal platform alert and turns the button pressed into an identifier. Run translates the
 * texts, enters the desktop's modal state, fills the alert from the style and icon mappings, shows
 * it, and leaves the modal state on the normal and the failing path alike. A static object at the
 * end hands the core's reporter a function that shows its alerts through the same Run.
 */
#include "windows/CSystemAlert.h"

#include <string>
#include <utility>

#include "core/Beep.h"
#include "core/CBlock.h"
#include "core/CReporter.h"
#include "core/CString.h"
#include "graphics/CCursor.h"
#include "graphics/Cursors.h"
#include "plat/ui/Alert.h"
#include "windows/CDesktop.h"

namespace Dravon {

namespace {

constexpr EAlertIcon kCriticalIcon = EAlertIcon(4);

// The buttons' texts, as localisation keys.
enum EButton : int { kNone, kOK, kCancel, kYes, kNo, kRetry, kAbort, kIgnore, kSave, kApply, kDontApply };

CString const& ButtonKey(EButton button)
{
    // Indexed by EButton, so the entries must keep the enum's order; the first fills the place of
    // kNone. The array is built on the first call.
    static CString const keys[] = {
        CString(),
        CString("$$$/Dravon/SystemAlert/OK=OK"),
        CString("$$$/Dravon/SystemAlert/Cancel=Cancel"),
        CString("$$$/Dravon/SystemAlert/Yes=Yes"),
        CString("$$$/Dravon/SystemAlert/No=No"),
        CString("$$$/Dravon/SystemAlert/Retry=Retry"),
        CString("$$$/Dravon/SystemAlert/Abort=Abort"),
        CString("$$$/Dravon/SystemAlert/Ignore=Ignore"),
        CString("$$$/Dravon/SystemAlert/Save=Save"),
        CString("$$$/Dravon/SystemAlert/Apply=Apply"),
        CString("$$$/Dravon/SystemAlert/DontApply=Don^}t Apply"),
    };
    return keys[button];
}

// The default, alternate and other buttons of a style.
struct ButtonSet {
    EButton buttons[3];
};

ButtonSet ButtonsOf(EAlertStyle style)
{
    switch (int(style)) {
    case 1:
        return {{kOK, kCancel, kNone}};
    case 2:
        return {{kYes, kNo, kNone}};
    case 3:
        return {{kYes, kCancel, kNo}};
    case 4:
        return {{kRetry, kCancel, kNone}};
    case 5:
        return {{kRetry, kAbort, kIgnore}};
    case 6:
        return {{kSave, kCancel, kNo}};
    case 7:
        return {{kApply, kDontApply, kNone}};
    case 8:
        return {{kApply, kCancel, kDontApply}};
    default:
        return {{kOK, kNone, kNone}};
    }
}

// The text a string shows: a "$$$/" key shows its translation, or its
// default text when the string table has none.
std::string Shown(CString const& text)
{
    // ConvertYarlet works in place, so a copy is converted and the caller's string stays as it
    // was.
    CString translated(text);
    translated.ConvertYarlet();
    CArray<unsigned char, CObjectBlock> bytes;
    translated.GetUTF8(bytes);
    // The count sets the length, so the bytes need no terminating zero.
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

CObjID CSystemAlert::Run(EAlertStyle style, EAlertIcon icon, EAlertMode, CString const& message,
                         CString const& information, CString const& title, CObjID, void*)
{
    CObjID answer = kAlert_Cancel;
    CDesktop* desktop = nullptr;
    try {
        // The texts are translated before the modal state is entered: if that throws, desktop is
        // still null and the handler has no state to leave.
        std::string const shownMessage = Shown(message);
        std::string const shownInformation = Shown(information);
        std::string const shownTitle = Shown(title);
        desktop = CDesktop::Get(true);
        desktop->EnterModalState();
        plat::ui::Alert alert;
        alert.style = StyleForIcon(icon);
        alert.message = shownMessage;
        alert.informativeText = shownInformation;
        alert.title = shownTitle;
        // Only trailing places are ever kNone, so skipping them keeps each button's index equal to
        // its place: style 3 adds Yes, Cancel, No, and pressing No reports the third button, hence
        // kAlert_Other.
        for (EButton const button : ButtonsOf(style).buttons)
            if (button != kNone)
                alert.buttons.push_back(Shown(ButtonKey(button)));
        ArrowCursor()->Set();
        Beep();
        int const pressed = plat::ui::RunAlert(alert);
        // Any result but the first or third button, the second included, answers kAlert_Cancel.
        answer = pressed == plat::ui::kAlertFirstButton ? kAlert_OK
            : pressed == plat::ui::kAlertThirdButton    ? kAlert_Other
                                                        : kAlert_Cancel;
        // The pointer is cleared before the call: should LeaveModalState throw, the handler finds
        // null and does not leave a second time.
        CDesktop* const leaving = std::exchange(desktop, nullptr);
        leaving->LeaveModalState();
    } catch (...) {
        try {
            if (desktop)
                desktop->LeaveModalState();
            Beep();
        } catch (...) {
            // The caller hears Cancel whatever happens.
        }
        answer = kAlert_Cancel;
    }
    return answer;
}

namespace {

// The core's reporter shows its alerts through this class, which lies above
// the core: the registrar hands it the runner when the library is loaded.
void RunReporterAlert(CString const& message, CString const& detail, CString const& title)
{
    // Style 0 falls to the default case of ButtonsOf, a single OK button, so the answer carries no
    // choice and is dropped.
    CSystemAlert().Run(EAlertStyle(0), kCriticalIcon, EAlertMode(0), message, detail, title, kAlert_OK, nullptr);
}

struct ReporterRegistrar {
    ReporterRegistrar() { CReporter::SetAlertRunner(&RunReporterAlert); }
} const gReporterRegistrar;

} // namespace

} // namespace Dravon
