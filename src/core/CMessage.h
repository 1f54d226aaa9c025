#pragma once

#include <memory>

#include "core/CKeyCommand.h"
#include "core/CKeyboardMod.h"
#include "core/CObjID.h"
#include "core/CPointL.h"
#include "core/CString.h"
#include "core/CSystemTime.h"

namespace Dravon {

class CAppleEvent;
class CMenu;
class CMenuItem;
class CMessenger;

// A message travelling up the messenger chain (CMessenger): who sent it, the
// modifiers held and the time it was made, and the identifier of the
// command, control or item it is about. A message is a value: the chain
// passes it by reference, and a queue that keeps one for later keeps a clone
// (Clone), which is marked posted.
class CMessage {
public:
    enum : unsigned int { kPosted = 1 };

    CMessage() : CMessage(nullptr, CKeyboardMod(), CSystemTime::Now(), CObjID()) {}
    explicit CMessage(CObjID id) : CMessage(nullptr, CKeyboardMod(), CSystemTime::Now(), id) {}
    CMessage(CMessenger* sender, CObjID id) : CMessage(sender, CKeyboardMod(), CSystemTime::Now(), id) {}
    CMessage(CKeyboardMod const& modifiers, CSystemTime const& time, CObjID id)
        : CMessage(nullptr, modifiers, time, id)
    {
    }
    CMessage(CMessenger* sender, CKeyboardMod const& modifiers, CSystemTime const& time, CObjID id)
        : mSender(sender), mModifiers(modifiers), mTime(time), mID(id)
    {
    }
    // A copy is never posted.
    CMessage(CMessage const& source);
    CMessage& operator=(CMessage const& source);
    virtual ~CMessage() = default;

    // A heap copy of the message's own kind, not posted.
    virtual std::unique_ptr<CMessage> Clone() const = 0;

    CMessenger* Sender() const { return mSender; }
    CKeyboardMod const& Modifiers() const { return mModifiers; }
    CSystemTime const& Time() const { return mTime; }
    CObjID ID() const { return mID; }
    void SetID(CObjID id) { mID = id; }

    bool Posted() const { return (mFlags & kPosted) != 0; }
    void Posted(bool posted) { mFlags = posted ? mFlags | kPosted : mFlags & ~kPosted; }

    // Forgets the sender when it is `messenger`, which is going away while
    // the message waits in a queue.
    void VoidMessenger(CMessenger* messenger);

private:
    CMessenger* mSender;
    CKeyboardMod mModifiers;
    CSystemTime mTime;
    CObjID mID;
    unsigned int mFlags = 0;
};

// Every kind gets the same Clone: a heap copy of itself.
template <class Kind, class Base>
class CMessageKind : public Base {
public:
    using Base::Base;

    std::unique_ptr<CMessage> Clone() const override
    {
        return std::make_unique<Kind>(static_cast<Kind const&>(*this));
    }
};

// A command: the identifier names it.
class CCommandMessage : public CMessageKind<CCommandMessage, CMessage> {
public:
    using CMessageKind::CMessageKind;
};

// The command of a chosen menu item: the item's identifier, and the item.
class CMenuCommand : public CMessageKind<CMenuCommand, CCommandMessage> {
public:
    explicit CMenuCommand(CMenuItem& item);

    CMenuItem* Item() const { return mItem; }

private:
    CMenuItem* mItem;
};

// A control's new value.
class CValueMessage : public CMessageKind<CValueMessage, CMessage> {
public:
    CValueMessage() : CValueMessage(nullptr, CObjID(), 1) {}
    CValueMessage(CMessenger* sender, CObjID id, int value) : CMessageKind(sender, id), mValue(value) {}
    CValueMessage(CMessenger* sender, CKeyboardMod const& modifiers, CSystemTime const& time, CObjID id, int value)
        : CMessageKind(sender, modifiers, time, id), mValue(value)
    {
    }

    int Value() const { return mValue; }

private:
    int mValue;
};

// A value message that also carries three values of its type: the new value,
// the previous one and the one at the start of the gesture, as the sender
// fills them (CValMsg<CNumber> from sliders and number fields,
// CValMsg<CObjID> from station groups).
template <class T>
class CValMsg : public CMessageKind<CValMsg<T>, CValueMessage> {
public:
    CValMsg(CMessenger* sender, CObjID id, int value, T const& newValue, T const& previousValue,
            T const& startValue)
        : CMessageKind<CValMsg<T>, CValueMessage>(sender, id, value), mNew(newValue), mPrevious(previousValue),
          mStart(startValue)
    {
    }
    CValMsg(CMessenger* sender, CKeyboardMod const& modifiers, CSystemTime const& time, CObjID id, int value,
            T const& newValue, T const& previousValue, T const& startValue)
        : CMessageKind<CValMsg<T>, CValueMessage>(sender, modifiers, time, id, value), mNew(newValue),
          mPrevious(previousValue), mStart(startValue)
    {
    }

    T const& NewValue() const { return mNew; }
    T const& PreviousValue() const { return mPrevious; }
    T const& StartValue() const { return mStart; }

private:
    T mNew;
    T mPrevious;
    T mStart;
};

// A menu asking about one of its items (enabled, checked, text, ...) while
// it updates; the identifier is the item's. The accessors act on the item,
// telling it which menu and position it sits at; without an item (or, for
// the key command, without a text item) the getters answer false, empty
// text, a null identifier or an empty command, and the setters do nothing.
class CMenuMessage : public CMessageKind<CMenuMessage, CMessage> {
public:
    CMenuMessage() : CMenuMessage(CItemID(), nullptr, nullptr, 0, false) {}
    CMenuMessage(CItemID id, CMenuItem* item, bool flag) : CMenuMessage(id, item, nullptr, 0, flag) {}
    CMenuMessage(CItemID id, CMenuItem* item, CMenu* menu, unsigned int index, bool flag)
        : CMessageKind(id), mItem(item), mMenu(menu), mIndex(index), mFlag(flag)
    {
    }

    CMenuItem* Item() const { return mItem; }
    CMenu* Menu() const { return mMenu; }
    unsigned int Index() const { return mIndex; }
    // Given by the menu update that built the message.
    bool Flag() const { return mFlag; }

    bool IsEnabled() const;
    void SetEnabled(bool enabled) const;
    bool IsChecked() const;
    void SetChecked(bool checked) const;
    CString GetText() const;
    void SetText(CString const& text) const;
    CItemID GetRadio() const;
    void SetRadio(CItemID radio) const;
    CKeyCommand GetCommand() const;
    void SetCommand(CKeyCommand const& command) const;

private:
    CMenuItem* mItem;
    CMenu* mMenu;
    unsigned int mIndex;
    bool mFlag;
};

// A scroll pane's new scroll bar settings: the four points its SetScrollBars
// was given, in the same order.
class CScrollMessage : public CMessageKind<CScrollMessage, CMessage> {
public:
    CScrollMessage(CMessenger* sender, CObjID id, CPointL const& a, CPointL const& b, CPointL const& c,
                   CPointL const& d)
        : CMessageKind(sender, id), mPoints { a, b, c, d }
    {
    }

    CPointL const& Point(unsigned int index) const { return mPoints[index]; }

private:
    CPointL mPoints[4];
};

// An Apple event delivered to the bullseye: its class and id, the event and
// the reply to fill, neither owned (they live as long as the delivery).
class CAppleEventMessage : public CMessageKind<CAppleEventMessage, CMessage> {
public:
    CAppleEventMessage() = default;
    CAppleEventMessage(unsigned int eventClass, unsigned int eventID, CAppleEvent* event, CAppleEvent* reply)
        : mEventClass(eventClass), mEventID(eventID), mEvent(event), mReply(reply)
    {
    }

    unsigned int EventClass() const { return mEventClass; }
    unsigned int EventID() const { return mEventID; }
    CAppleEvent* Event() const { return mEvent; }
    CAppleEvent* Reply() const { return mReply; }

private:
    unsigned int mEventClass = 0;
    unsigned int mEventID = 0;
    CAppleEvent* mEvent = nullptr;
    CAppleEvent* mReply = nullptr;
};

} // namespace Dravon
