#pragma once

#include <string>
#include <vector>

namespace Dravon {

class CExpressView;

// The builder of a view class that layout texts name: one object per class,
// with static storage, registered under the class's name when the library
// loads. A layout evaluation looks builders up by name; every builder may
// publish constants of its class into the evaluation's global scope.
//
// The registry is a symbol table of 1021 buckets, made on first use (a
// registration, a lookup or the publishing) under a once-only guard, and
// freed at exit; it never owns or destroys its builders. A name registered
// twice keeps one entry, holding the later builder. Names are exact bytes:
// "cpane" is not "CPane".
class CViewBuilderBase {
public:
    // Registers this builder under the class name (a null name is the
    // empty one).
    explicit CViewBuilderBase(char const* className);
    CViewBuilderBase(CViewBuilderBase const&) = delete;
    CViewBuilderBase& operator=(CViewBuilderBase const&) = delete;
    virtual ~CViewBuilderBase();

    // Defines the class's constants in the evaluation's global scope.
    virtual void SetGlobals(CExpressView& view) {}
    // Runs before the class's view is created or measured.
    virtual void Calculate(CExpressView& view) {}

    // The builder registered under that name, or null.
    static CViewBuilderBase* GetBuilder(char const* className);
    // SetGlobals of every registered builder once, bucket by bucket and
    // newest first within a bucket.
    static void SetBuilderGlobals(CExpressView& view);
    // The name of every registered class, sorted: what layout texts can
    // name.
    static std::vector<std::string> RegisteredNames();
};

} // namespace Dravon
