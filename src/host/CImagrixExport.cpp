#include "host/CImagrixExport.h"

#include "host/PluginWithoutObject.h"
#include "plat/loop/AutoreleasePool.h"

namespace Dravon {

namespace {

// Export selectors that need the object.
constexpr short kAbout = 0;
constexpr short kStart = 1;
constexpr short kPrepare = 4;

} // namespace

CImagrixExport::CImagrixExport(CFlags<unsigned int> pluginFlags, CFlags<unsigned int> exportFlags)
    : CImagrixPlugin(pluginFlags)
    , mExportFlags(exportFlags)
{
}

void CImagrixExport::Entry(short selector, ExportRecord* record, void** data, short* result, int index)
{
    plat::loop::AutoreleasePool pool;
    *result = AnswerWithoutObject<CImagrixExport>(selector == kAbout || selector == kStart || selector == kPrepare,
                                                  index);
}

} // namespace Dravon
