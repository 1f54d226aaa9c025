#pragma once

namespace Dravon {

class CPane;

// The border a pane may be given: an object that shapes the pane's regions
// and draws its frame. The border kinds derive from it (it is abstract); a
// pane that takes one becomes its owner.
class CBorder {
public:
    CBorder() = default;
    virtual ~CBorder() = 0;
    CBorder(CBorder const&) = delete;
    CBorder& operator=(CBorder const&) = delete;

    CPane* GetOwner() const { return mOwner; }
    void SetOwner(CPane* owner) { mOwner = owner; }

private:
    CPane* mOwner = nullptr;
};

} // namespace Dravon
