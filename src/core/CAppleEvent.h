#pragma once

namespace plat::ui {
class AEDesc;
}

namespace Dravon {

// A platform Apple event (or its reply) as the framework passes it along the
// messenger chain (CAppleEventMessage). It refers to the platform's
// descriptor without owning it: the event lives as long as the platform's
// handler call that delivered it.
class CAppleEvent {
public:
    CAppleEvent() = default;
    explicit CAppleEvent(plat::ui::AEDesc const* descriptor) : mDescriptor(descriptor) {}
    CAppleEvent(CAppleEvent const&) = default;
    CAppleEvent& operator=(CAppleEvent const&) = default;
    virtual ~CAppleEvent() = default;

    // Whether the handler read every parameter the event carries: asking for
    // the missed-keyword attribute finds none. False without an event.
    virtual bool GotRequiredParams() const;

    // The platform's event record; null for an empty event.
    plat::ui::AEDesc const* Event() const { return mDescriptor; }
    plat::ui::AEDesc const* EventDescriptor() const { return mDescriptor; }

private:
    plat::ui::AEDesc const* mDescriptor = nullptr;
};

} // namespace Dravon
