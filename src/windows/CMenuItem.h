#pragma once

#include "core/CKeyCommand.h"
#include "core/CObjID.h"
#include "core/CString.h"

namespace Dravon {

class CMenu;

// An entry of a menu, named by its item identifier. The base item is
// enabled, unchecked and without text or radio group; item kinds keep those
// states. The menu and index passed to the setters say where the item sits.
class CMenuItem {
public:
    explicit CMenuItem(CItemID id) : mID(id) {}
    virtual ~CMenuItem() = default;
    CMenuItem(CMenuItem const&) = delete;
    CMenuItem& operator=(CMenuItem const&) = delete;

    CItemID ID() const { return mID; }
    // The menu the item is in; null for an item in none.
    CMenu* GetMenu() const { return nullptr; }

    virtual bool IsEnabled() const { return true; }
    virtual void SetEnabled(bool enabled, CMenu* menu, unsigned int index) {}
    virtual bool IsChecked() const { return false; }
    virtual void SetChecked(bool checked, CMenu* menu, unsigned int index) {}
    virtual CString GetText() const { return CString(); }
    virtual void SetText(CString const& text, CMenu* menu, unsigned int index) {}
    virtual CItemID GetRadio() const { return CItemID(); }
    virtual void SetRadio(CItemID radio, CMenu* menu, unsigned int index) {}

private:
    CItemID mID;
};

// An item with a text and a keyboard shortcut, which keeps its enabled and
// checked states.
class CTextItem : public CMenuItem {
public:
    enum : unsigned int { kChanged = 512 };

    CTextItem(CString const& text, CKeyCommand const& command, CItemID id) : CMenuItem(id), mText(text), mCommand(command) {}

    bool IsEnabled() const override { return mEnabled; }
    void SetEnabled(bool enabled, CMenu*, unsigned int) override { mEnabled = enabled; }
    bool IsChecked() const override { return mChecked; }
    void SetChecked(bool checked, CMenu*, unsigned int) override { mChecked = checked; }
    CString GetText() const override { return mText; }
    void SetText(CString const& text, CMenu*, unsigned int) override { mText = text; }

    CKeyCommand GetCommand() const { return mCommand; }
    // Stores a different command; the item is marked changed in every case.
    void SetCommand(CKeyCommand const& command, CMenu* menu, unsigned int index);
    bool IsChanged() const { return (mFlags & kChanged) != 0; }

private:
    CString mText;
    CKeyCommand mCommand;
    bool mEnabled = true;
    bool mChecked = false;
    unsigned int mFlags = 0;
};

} // namespace Dravon
