#include "plugin_ui/PAboutBox.h"

#include "core/CProcess.h"
#include "host/PFilter.h"

namespace Project {

PAboutBox::PAboutBox(Dravon::CExecutable* owner)
    : CDialog(owner, Dravon::CObjID(), Dravon::CString())
{
}

PAboutBox::~PAboutBox() = default;

void PAboutBox::GetAboutInfo(Dravon::CString& title, std::vector<Dravon::CString>& lines, Dravon::CString& version)
{
    auto* const filter = dynamic_cast<PFilter*>(Dravon::CProcess::Get());
    if (filter == nullptr)
        return;
    Dravon::CString line[3];
    filter->GetAboutInfo(title, line[0], line[1], line[2], version);
    lines.insert(lines.end(), std::begin(line), std::end(line));
}

} // namespace Project
