#pragma once

#include <functional>
#include <vector>

#include "core/CString.h"
#include "windows/CDialog.h"

namespace Project {

// The About window of a filter plug-in. So far the least of it: a dialog
// that asks the filter for its About information.
class PAboutBox : public Dravon::CDialog {
public:
    // The filter's title, three lines and version.
    using AboutInfo = std::function<void(Dravon::CString& title, Dravon::CString& line1, Dravon::CString& line2,
                                         Dravon::CString& line3, Dravon::CString& version)>;

    explicit PAboutBox(Dravon::CExecutable* owner);
    ~PAboutBox() override;

    // Where the information comes from: the filter that shows the box.
    void SetAboutInfo(AboutInfo info) { mAboutInfo = std::move(info); }
    // The filter's title, lines and version, the lines appended; left as
    // they are without a filter.
    virtual void GetAboutInfo(Dravon::CString& title, std::vector<Dravon::CString>& lines, Dravon::CString& version);

private:
    AboutInfo mAboutInfo;
};

} // namespace Project
