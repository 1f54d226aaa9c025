#pragma once

#include <memory>
#include <optional>
#include <string>

#include "core/CSystemTime.h"

namespace Dravon {

class CMessage;
class CMessenger;

// Deferred work in the process's event queue (CProcess::PostProcessEvent):
// the observer of the main run loop performs one event, highest priority
// first, each time the loop is about to wait.
class CProcessEvent {
public:
    explicit CProcessEvent(signed char priority = 0) : mTime(CSystemTime::Now()), mPriority(priority) {}
    CProcessEvent(CProcessEvent const&) = default;
    CProcessEvent& operator=(CProcessEvent const&) = default;
    virtual ~CProcessEvent() = default;

    // An event that is no longer valid is dropped from the queue unexecuted.
    virtual bool IsValid() const { return true; }
    // `messenger` is going away: forget every reference to it.
    virtual void VoidMessenger(CMessenger* messenger) {}
    virtual void Execute() = 0;

    CSystemTime Time() const { return mTime; }
    signed char Priority() const { return mPriority; }

private:
    CSystemTime mTime;
    signed char mPriority;
};

// A message delivered later: to a given messenger, to the process, or to
// whichever messenger is the bullseye when the event runs. The event holds a
// posted clone of the message.
class CMessageEvent : public CProcessEvent {
public:
    enum : signed char {
        kToTarget = 0,
        kToProcess = 1,
        kToBullseye = 2,
    };

    CMessageEvent(CMessage const& message, CMessenger* target, signed char routing, signed char priority);
    CMessageEvent(CMessageEvent const& source);
    CMessageEvent& operator=(CMessageEvent const& source);
    ~CMessageEvent() override;

    // A message is held, and there is a target or the routing needs none.
    bool IsValid() const override;
    void VoidMessenger(CMessenger* messenger) override;
    void Execute() override;

    CMessage const* Message() const { return mMessage.get(); }
    CMessenger* Target() const { return mTarget; }
    signed char Routing() const { return mRouting; }

    // Posts a message event to the current process and answers it (the
    // queue owns it). Nothing is posted, and null answered, for routing 0
    // without a messenger, or when there is no process.
    static CMessageEvent* Post(CMessage const& message, CMessenger* messenger, signed char routing,
                               signed char priority);

private:
    std::unique_ptr<CMessage> mMessage;
    CMessenger* mTarget;
    signed char mRouting;
};

// A debug-log line from a thread other than the main one: posted to the
// current process (which other threads may do) and written when the main
// thread runs the event.
class CDebugEvent : public CProcessEvent {
public:
    enum : signed char { kPriority = 50 };

    CDebugEvent(char const* message, char const* file, int line, bool throwIt);

    // Writes the line (DebugMessage), which throws when asked to.
    void Execute() override;

    // Posts a debug event to the current process; nothing without one.
    static void Post(char const* message, char const* file, int line, bool throwIt);

private:
    // Null strings stay null: the log writes them as "(null)".
    std::optional<std::string> mMessage;
    std::optional<std::string> mFile;
    int mLine;
    bool mThrow;
};

} // namespace Dravon
