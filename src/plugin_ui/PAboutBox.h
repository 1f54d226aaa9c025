#pragma once

#include <vector>

#include "core/CString.h"
#include "windows/CDialog.h"

namespace Project {

// The About window of a filter plug-in. So far the least of it: a dialog
// that asks the filter for its About information.
class PAboutBox : public Dravon::CDialog {
public:
    explicit PAboutBox(Dravon::CExecutable* owner);
    ~PAboutBox() override;

    // The current filter's title, lines and version; left as they are when
    // the current process is no filter of the Project layer.
    virtual void GetAboutInfo(Dravon::CString& title, std::vector<Dravon::CString>& lines, Dravon::CString& version);
};

} // namespace Project
