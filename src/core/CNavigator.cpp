/*
 * Keeps the settings of a file dialog and works out which system panel is in use. The text setters
 * all go through SetText, which either keeps a localised copy or drops the old one, so a null
 * pointer is the one form of no text. CExternalNavigator adds a modal state that lasts from its
 * constructor to its destructor.
 */
#include "core/CNavigator.h"

#include <optional>

#include "core/CDirectory.h"
#include "core/CProcess.h"
#include "core/Throw.h"
#include "core/UpperLayers.h"
#include "plat/sys/SystemVersion.h"

namespace Dravon {

bool CNavigator::sNavIsOpen = false;

CNavigator::CNavigator(CExecutable* owner, CFlags<unsigned int> flags, unsigned int kindCode)
    : mOwner(owner), mFlags(flags), mKindCode(kindCode)
{
    if (CProcess* const process = CProcess::Get()) {
        CString name;
        process->GetProcessName(name);
        name.ConvertYarlet();
        if (name.NotEmpty())
            SetClientName(name);
    }
}

CNavigator::~CNavigator() = default;

void CNavigator::ClearTypes() { mTypes.clear(); }

void CNavigator::AddType(CFileType const& type) { mTypes.push_back(type); }

CFileType const& CNavigator::GetTypeAtIndex(unsigned long index) const
{
    // With three types kept, index 3 already throws.
    if (index >= mTypes.size())
        RSThrow(-50);
    return mTypes[index];
}

void CNavigator::SetText(std::unique_ptr<CString>& kept, CString const& text)
{
    // The lookup changes the string in place, so it works on a copy and the caller's text stays as
    // it was.
    CString localised(text);
    localised.ConvertYarlet();
    if (localised.IsEmpty())
        kept.reset();
    else
        kept = std::make_unique<CString>(localised);
}

void CNavigator::ClearTitle() { mTitle.reset(); }
void CNavigator::ClearActionLabel() { mActionLabel.reset(); }
void CNavigator::ClearCancelLabel() { mCancelLabel.reset(); }
void CNavigator::ClearMessageString() { mMessageString.reset(); }
void CNavigator::ClearClientName() { mClientName.reset(); }
void CNavigator::SetTitle(CString const& title) { SetText(mTitle, title); }
void CNavigator::SetActionLabel(CString const& label) { SetText(mActionLabel, label); }
void CNavigator::SetCancelLabel(CString const& label) { SetText(mCancelLabel, label); }
void CNavigator::SetMessageString(CString const& message) { SetText(mMessageString, message); }
void CNavigator::SetClientName(CString const& name) { SetText(mClientName, name); }

void CNavigator::ClearDefaultDirectory() { mDefaultDirectory.reset(); }

void CNavigator::SetDefaultDirectory(CDirectory const& directory)
{
    // The navigator owns a copy, so the caller's directory need not outlive it.
    mDefaultDirectory = std::make_unique<CDirectory>(directory);
}

bool CNavigator::IsOutOfProcessNavPanel()
{
    static bool const answer = [] {
        std::optional<plat::sys::SystemVersion> const version = plat::sys::OperatingSystemVersion();
        // 10.14 gives false and 10.15 true; 11.0 is true through its major number, although its
        // minor is below 15.
        return !version || version->major != 10 || version->minor >= 15;
    }();
    return answer;
}

bool CNavigator::IsBigSurOrLaterNavPanel()
{
    static bool const answer = [] {
        std::optional<plat::sys::SystemVersion> const version = plat::sys::OperatingSystemVersion();
        return version && version->major > 10;
    }();
    return answer;
}

bool CNavigator::IsCatalinaNavPanel()
{
    // An unavailable version also gives true here, since the first test then answers true and the
    // second false.
    static bool const answer = IsOutOfProcessNavPanel() && !IsBigSurOrLaterNavPanel();
    return answer;
}

CExternalNavigator::CExternalNavigator() : CNavigator(CExecutable::GetRunning(), CFlags<unsigned int>(), 0)
{
    sNavIsOpen = true;
    WindowsLayer().DesktopEnterModalState();
}

CExternalNavigator::~CExternalNavigator()
{
    // The leave call below must stay paired with the enter call in the constructor.
    sNavIsOpen = false;
    WindowsLayer().DesktopLeaveModalState();
}

} // namespace Dravon
