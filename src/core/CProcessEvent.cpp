/*
 * Wraps a message delivery or a debug-log line as an event and hands it to the current process's
 * queue. An event copies the message or text it is given, so the caller's own may go away before
 * Execute runs. The target messenger is the exception: it is held by plain pointer, and
 * VoidMessenger has to clear it before the messenger dies.
 */
#include "core/CProcessEvent.h"

#include "core/CMessage.h"
#include "core/CMessenger.h"
#include "core/CProcess.h"
#include "core/DebugLog.h"

namespace Dravon {
namespace {

// Marks the clone as posted and leaves the original alone. Copying an event comes through here
// too, so no two events share a message.
std::unique_ptr<CMessage> PostedClone(CMessage const* message)
{
    if (!message)
        return nullptr;
    std::unique_ptr<CMessage> clone = message->Clone();
    clone->Posted(true);
    return clone;
}

} // namespace

CMessageEvent::CMessageEvent(CMessage const& message, CMessenger* target, signed char routing, signed char priority)
    : CProcessEvent(priority), mMessage(PostedClone(&message)), mTarget(target), mRouting(routing)
{
}

CMessageEvent::CMessageEvent(CMessageEvent const& source)
    : CProcessEvent(source), mMessage(PostedClone(source.mMessage.get())), mTarget(source.mTarget),
      mRouting(source.mRouting)
{
}

CMessageEvent& CMessageEvent::operator=(CMessageEvent const& source)
{
    if (this != &source) {
        CProcessEvent::operator=(source);
        mMessage = PostedClone(source.mMessage.get());
        mTarget = source.mTarget;
        mRouting = source.mRouting;
    }
    return *this;
}

// Defined here because the header only forward-declares CMessage, and unique_ptr needs the
// complete type to delete it.
CMessageEvent::~CMessageEvent() = default;

// Once VoidMessenger has cleared the target, a kToTarget event turns invalid, while a kToProcess
// event stays valid.
bool CMessageEvent::IsValid() const { return mMessage && (mRouting != kToTarget || mTarget); }

void CMessageEvent::VoidMessenger(CMessenger* messenger)
{
    if (mMessage)
        mMessage->VoidMessenger(messenger);
    if (mTarget == messenger)
        mTarget = nullptr;
}

void CMessageEvent::Execute()
{
    if (!mMessage)
        return;
    // The bullseye and the process are looked up now, not when posting. An unknown routing leaves
    // the receiver null and delivers nothing.
    CMessenger* receiver = nullptr;
    switch (mRouting) {
    case kToBullseye:
        receiver = CMessenger::Bullseye();
        break;
    case kToProcess:
        receiver = CProcess::Get();
        break;
    case kToTarget:
        receiver = mTarget;
        break;
    default:
        break;
    }
    if (receiver)
        receiver->Receive(*mMessage);
}

CMessageEvent* CMessageEvent::Post(CMessage const& message, CMessenger* messenger, signed char routing,
                                   signed char priority)
{
    if (!messenger && routing == kToTarget)
        return nullptr;
    CProcess* const process = CProcess::Get();
    if (!process)
        return nullptr;
    auto event = std::make_unique<CMessageEvent>(message, messenger, routing, priority);
    // Taken before the move, which leaves the local pointer null.
    CMessageEvent* const posted = event.get();
    process->PostProcessEvent(std::move(event));
    return posted;
}

namespace {

// Keeps null apart from an empty text, so that Text can give null back.
std::optional<std::string> Copy(char const* text) { return text ? std::optional<std::string>(text) : std::nullopt; }

char const* Text(std::optional<std::string> const& text) { return text ? text->c_str() : nullptr; }

} // namespace

CDebugEvent::CDebugEvent(char const* message, char const* file, int line, bool throwIt)
    : CProcessEvent(kPriority), mMessage(Copy(message)), mFile(Copy(file)), mLine(line), mThrow(throwIt)
{
}

void CDebugEvent::Execute() { DebugMessage(Text(mMessage), Text(mFile), mLine, mThrow); }

void CDebugEvent::Post(char const* message, char const* file, int line, bool throwIt)
{
    if (CProcess* const process = CProcess::Get())
        process->PostProcessEvent(std::make_unique<CDebugEvent>(message, file, line, throwIt));
}

} // namespace Dravon
