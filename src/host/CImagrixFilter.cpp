#include "host/CImagrixFilter.h"

#include "host/PluginWithoutObject.h"
#include "plat/loop/AutoreleasePool.h"

namespace Dravon {

namespace {

// About, Parameters, Prepare and Start need the object.
constexpr short kLastMakingSelector = 3;

} // namespace

CImagrixFilter::CImagrixFilter(CFlags<unsigned int> pluginFlags, CFlags<unsigned int> filterFlags)
    : CImagrixPlugin(pluginFlags)
    , mFilterFlags(filterFlags)
{
}

void CImagrixFilter::Entry(short selector, FilterRecord* record, void** data, short* result, int index)
{
    plat::loop::AutoreleasePool pool;
    *result = AnswerWithoutObject<CImagrixFilter>(selector >= 0 && selector <= kLastMakingSelector, index);
}

} // namespace Dravon
