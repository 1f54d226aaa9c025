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

// A modal alert of the platform's.
class CSystemAlert {
public:
    CSystemAlert();
    ~CSystemAlert();

    // Shows `message` with `information` below it and `title` on its window;
    // "$$$/" keys among them show their translation from the string table,
    // or their default text. Answers the identifier of the
    // button pressed, kAlert_Cancel when none, and never throws.
    CObjID Run(EAlertStyle style, EAlertIcon icon, EAlertMode mode, CString const& message, CString const& information,
               CString const& title, CObjID defaultButton, void* data);
};

} // namespace Dravon
