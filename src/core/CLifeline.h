#pragma once

#include <memory>
#include <utility>

namespace Dravon {

// Tells, after a call that may have destroyed an object, whether the object
// still exists. The object holds a lifeline as a member; a caller that keeps
// a pointer to it across such a call (a click's handler may close the window
// the click came from, a value message may delete the control that sent it)
// takes a watch first and asks it afterwards:
//
//     CLifeline::CWatch const window = mLifeline.Watch();
//     ClickView(click);             // may delete this window
//     if (window.Alive())
//         SetDefaults();
//
// The watch holds no part of the object: it only sees whether the lifeline
// went with it. A copy of an object gets a lifeline of its own.
class CLifeline {
public:
    class CWatch {
    public:
        // Watches nothing: never alive.
        CWatch() = default;
        bool Alive() const { return !mToken.expired(); }

    private:
        friend class CLifeline;
        explicit CWatch(std::weak_ptr<char const> token) : mToken(std::move(token)) {}

        std::weak_ptr<char const> mToken;
    };

    CLifeline() : mToken(std::make_shared<char const>(0)) {}
    CLifeline(CLifeline const&) : CLifeline() {}
    CLifeline& operator=(CLifeline const&) { return *this; }
    ~CLifeline() = default;

    CWatch Watch() const { return CWatch(mToken); }

private:
    std::shared_ptr<char const> mToken;
};

} // namespace Dravon
