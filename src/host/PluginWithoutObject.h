#pragma once

#include <memory>

namespace Dravon {

// The answer of a plug-in kind whose factory gives no object in this
// configuration (filters and exports): a selector that needs the object
// answers 1 and runs nothing; any other selector answers 0.
template <class Plugin>
short AnswerWithoutObject(bool needsObject, int index)
{
    if (!needsObject)
        return 0;
    std::unique_ptr<Plugin> const object(Plugin::Create(index));
    return 1;
}

} // namespace Dravon
