#pragma once

#include "core/CObjID.h"
#include "core/Forward.h"
#include "windows/WindowIDs.h"

namespace Dravon {

// The button set, the icon and the mode of a system alert, as callers pass
// them: style 0 is a single OK button, icon 3 the warning icon.
enum EAlertStyle : int {};
enum EAlertIcon : int {};
enum EAlertMode : int {};

// A modal alert of the platform's, inside the desktop's modal state, with
// one of eight button sets by style (default, alternate, other):
//   1 OK, Cancel          2 Yes, No            3 Yes, Cancel, No
//   4 Retry, Cancel       5 Retry, Abort, Ignore  6 Save, Cancel, No
//   7 Apply, Don't Apply  8 Apply, Cancel, Don't Apply   any other: OK
// and an icon style: 1 informational, 2 and 3 warning, 4 critical, any
// other informational. The answer goes by the button's place: the default
// button gives kAlert_OK (Yes, Retry, Save and Apply are its aliases), the
// other button kAlert_Other, the alternate button kAlert_Cancel (so No and
// Don't Apply in the second place answer Cancel).
class CSystemAlert {
public:
    CSystemAlert();
    ~CSystemAlert();

    // Shows `message` with `information` below it and `title` on its window
    // (the platform's own title when empty); "$$$/" keys among them and the
    // buttons' texts show their translation from the string table, or their
    // default text. Sets the arrow cursor and beeps first. Answers the
    // identifier of the button pressed, and never throws: a failure on the
    // way answers kAlert_Cancel with a beep, the modal state left.
    CObjID Run(EAlertStyle style, EAlertIcon icon, EAlertMode mode, CString const& message, CString const& information,
               CString const& title, CObjID defaultButton, void* data);
};

} // namespace Dravon
