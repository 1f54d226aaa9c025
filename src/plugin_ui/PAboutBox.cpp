#include "plugin_ui/PAboutBox.h"

namespace Project {

PAboutBox::PAboutBox(Dravon::CExecutable* owner)
    : CDialog(owner, Dravon::kWin_CanMove | Dravon::kWin_CanClose | Dravon::kWin_CanTarget, Dravon::CWindowState(),
              Dravon::CObjID())
{
}

PAboutBox::~PAboutBox() = default;

void PAboutBox::GetAboutInfo(Dravon::CString& title, std::vector<Dravon::CString>& lines, Dravon::CString& version)
{
    if (!mAboutInfo)
        return;
    Dravon::CString line[3];
    mAboutInfo(title, line[0], line[1], line[2], version);
    lines.insert(lines.end(), std::begin(line), std::end(line));
}

} // namespace Project
