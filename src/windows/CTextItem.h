#pragma once

#include "core/CFlags.h"
#include "core/CKeyCommand.h"
#include "windows/CSoloItem.h"

namespace Dravon {

// A menu entry with a localised text, an optional key command, and enabled
// and checked states, each with a default that an update pass falls back
// to when no handler set it.
class CTextItem : public CSoloItem {
public:
    // Item flags; the construction word's values (CMenuItem) are kept as
    // they are but for kKeepAccelerators.
    enum : unsigned int {
        kItemNoUpdate = 1,
        kItemNoDefaults = 2,
        kItemEnabled = 4,
        kItemChecked = 8,
        kItemEnabledByDefault = 16,
        kItemCheckedByDefault = 32,
        // Set while an update pass runs, when a handler set that state.
        kItemEnabledSet = 64,
        kItemCheckedSet = 128,
        kItemTextSet = 256,
        // Set by SetCommand, never cleared.
        kItemCommandSet = 512,
        kItemKeepAccelerators = 1024,
    };

    // The text is localised into the default text, and the current text
    // starts equal to it. Forms with a group append the item to it when one
    // is given.
    CTextItem(CItemID id, CFlags<unsigned int> flags);
    CTextItem(CString const& text, CItemID id, CFlags<unsigned int> flags);
    CTextItem(CGroupItem* group, CString const& text, CItemID id, CFlags<unsigned int> flags);
    CTextItem(CString const& text, CKeyCommand const& command, CItemID id, CFlags<unsigned int> flags);
    CTextItem(CGroupItem* group, CString const& text, CKeyCommand const& command, CItemID id,
              CFlags<unsigned int> flags);

    // Item flags from a construction word.
    static unsigned int InitItemFlags(CFlags<unsigned int> const& flags);
    unsigned int GetItemFlags() const { return mFlags; }

    bool IsEnabled() const override;
    void SetEnabled(bool enabled, CMenu* menu, unsigned int pos) override;
    bool IsChecked() const override;
    void SetChecked(bool checked, CMenu* menu, unsigned int pos) override;
    CString GetText() const override;
    void SetText(CString const& text, CMenu* menu, unsigned int pos) override;

    // A new entry: the text without its accelerator marks (unless kept),
    // the key equivalent of the key command, the enabled and checked
    // states.
    unsigned int InstallAt(CMenu* menu, unsigned int pos) override;
    unsigned int DefaultsAt(CMenu* menu, unsigned int pos) override;
    unsigned int UpdateAt(CMessenger* receiver, CMenu* menu, unsigned int pos, bool keysOnly,
                          bool menusOnly) override;
    // An enabled item whose key command the key-down matches (repeats
    // refused) is chosen, and the key taken whatever the choice answers.
    bool HandleKeyCommand(CKeyboardMessage const& message) override;

    virtual bool DoesUpdate() const;
    virtual bool UsesDefaults() const;
    virtual bool IsEnabledByDefault() const;
    virtual bool IsCheckedByDefault() const;
    virtual void SetDoesUpdate(bool does);
    virtual void SetUsesDefaults(bool uses);
    virtual void SetEnabledByDefault(bool enabled);
    virtual void SetCheckedByDefault(bool checked);
    virtual CKeyCommand GetCommand() const;
    // A different command is stored; the platform entry keeps its key
    // equivalent until the item installs again.
    virtual void SetCommand(CKeyCommand const& command, CMenu* menu, unsigned int pos);
    virtual CString GetDefaultText() const;
    virtual void SetDefaultText(CString const& text);

private:
    void SetFlag(unsigned int flag, bool on);

    unsigned int mFlags;
    CString mDefaultText;
    CString mText;
    CKeyCommand mCommand;
};

} // namespace Dravon
