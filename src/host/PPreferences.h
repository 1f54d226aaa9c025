#pragma once

#include "core/CString.h"
#include "core/Forward.h"
#include "host/PSettings.h"
#include "windows/CWindowState.h"

namespace Project {

// What a plug-in of the Project layer remembers between runs: the window
// state of its dialog and its settings record, and their file form.
//
// The file is a chain of chunks behind a header of the same shape. Every
// number is 32 bits in the byte order of the writer; a reader that finds the
// first code reversed reads the whole file reversed.
//
//   offset 0   'Drvn' 'Proj'  value 0  flags 0  length (file size - 20)
//   offset 20  chunk: type  id  value  flags  length  data (length bytes)
//              ...
//   end        0 (in the place of a chunk's type)
//
// The chunks written are 'Drvn' 'WnSt' (the window state's stream record)
// and 'Proj' 'Sett' (the settings record's stream form). A reader takes a
// chunk only when its flags are 0 and skips any chunk it does not know by
// its length.
class PPreferences {
public:
    PPreferences();
    PPreferences(PPreferences const&) = default;
    PPreferences& operator=(PPreferences const&) = default;

    // Fills the window state and the settings from the container's bytes.
    // A container of 20 bytes or less, or one whose header is not the
    // preferences header, changes nothing. A chunk that runs past the end
    // raises the container's end-of-data error, possibly after earlier
    // chunks were taken: callers fall back to fresh defaults.
    void Load(Dravon::CMemoryContainer& container);
    // Writes the preferences data into the (empty) container.
    void Save(Dravon::CMemoryContainer& container);

    // Appends one chunk: type, id, value, flags, the data's length, then
    // its bytes.
    static void SaveData(Dravon::CMemoryContainer& out, Dravon::CMemoryContainer const& data, unsigned int type,
                         unsigned int id, int value, unsigned int flags);

    // The record name the preferences are saved under, translated.
    static Dravon::CString GetRegName();

    Dravon::CWindowState& GetWindowState() { return mWindowState; }
    PSettings& GetSettings() { return mSettings; }

private:
    Dravon::CWindowState mWindowState;
    PSettings mSettings;
};

} // namespace Project
