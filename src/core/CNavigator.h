#pragma once

#include <memory>
#include <vector>

#include "core/CFileType.h"
#include "core/CFlags.h"
#include "core/CString.h"

namespace Dravon {

class CDirectory;
class CExecutable;

// What an open or save file dialog is to show: the document types offered,
// the texts of the title, the action and cancel buttons, the message and the
// client name, and the directory to start in. It only keeps them; the window
// layer shows the dialog. Every text passes through the localisation lookup
// when set, and a text that comes out empty is no text.
class CNavigator {
public:
    // Names the current process (its localised name) as the client, when
    // there is a process and its name is not empty.
    CNavigator(CExecutable* owner, CFlags<unsigned int> flags, unsigned int kindCode);
    virtual ~CNavigator();
    CNavigator(CNavigator const&) = delete;
    CNavigator& operator=(CNavigator const&) = delete;

    virtual void ClearTypes();
    // Keeps a copy that shares the type's record.
    virtual void AddType(CFileType const& type);
    // The type at `index` (from 0) in the order added; an index past the
    // types throws the parameter error (-50).
    virtual CFileType const& GetTypeAtIndex(unsigned long index) const;
    virtual void ClearTitle();
    virtual void ClearActionLabel();
    virtual void ClearCancelLabel();
    virtual void ClearMessageString();
    virtual void ClearClientName();
    virtual void SetTitle(CString const& title);
    virtual void SetActionLabel(CString const& label);
    virtual void SetCancelLabel(CString const& label);
    virtual void SetMessageString(CString const& message);
    virtual void SetClientName(CString const& name);
    virtual void ClearDefaultDirectory();
    virtual void SetDefaultDirectory(CDirectory const& directory);

    CExecutable* GetOwner() const { return mOwner; }
    CFlags<unsigned int> GetFlags() const { return mFlags; }
    unsigned int GetSignature() const { return mSignature; }
    unsigned int GetKindCode() const { return mKindCode; }
    unsigned long CountTypes() const { return mTypes.size(); }
    // The texts and the directory kept; null when none is.
    CString const* GetTitle() const { return mTitle.get(); }
    CString const* GetActionLabel() const { return mActionLabel.get(); }
    CString const* GetCancelLabel() const { return mCancelLabel.get(); }
    CString const* GetMessageString() const { return mMessageString.get(); }
    CString const* GetClientName() const { return mClientName.get(); }
    CDirectory const* GetDefaultDirectory() const { return mDefaultDirectory.get(); }

    // Which system file panel the running system shows, each asked of the
    // system's version once and remembered:
    //   out of process      10.15 and every later version; also when the
    //                       process information is unavailable
    //   11 or later         major version above 10
    //   10.15 only          out of process, but not 11 or later
    static bool IsOutOfProcessNavPanel();
    static bool IsBigSurOrLaterNavPanel();
    static bool IsCatalinaNavPanel();

    // True while a CExternalNavigator exists (a plain flag: one at a time).
    static bool sNavIsOpen;

private:
    static void SetText(std::unique_ptr<CString>& kept, CString const& text);

    CExecutable* mOwner;
    CFlags<unsigned int> mFlags;
    std::vector<CFileType> mTypes;
    unsigned int mSignature = '****';
    unsigned int mKindCode;
    std::unique_ptr<CString> mTitle;
    std::unique_ptr<CString> mActionLabel;
    std::unique_ptr<CString> mCancelLabel;
    std::unique_ptr<CString> mMessageString;
    std::unique_ptr<CString> mClientName;
    std::unique_ptr<CDirectory> mDefaultDirectory;
};

// The settings of the system's file panel while it runs for the running
// executable: for its life the desktop is in its modal state and
// CNavigator::sNavIsOpen is set, so that dialogs pass the Edit menu's
// commands through to the panel.
class CExternalNavigator : public CNavigator {
public:
    CExternalNavigator();
    ~CExternalNavigator() override;
};

} // namespace Dravon
