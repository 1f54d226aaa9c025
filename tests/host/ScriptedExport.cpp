/*
 * Makes the export objects for the host tests by index, running the matching script on each new
 * one.
 */
#include "host/ScriptedExport.h"

namespace Dravon {

namespace test {

std::vector<std::string> gExportLog;
std::function<void(ScriptedExport&)> gExportScript;
std::function<void(BaseExport&)> gBaseExportScript;

} // namespace test

CImagrixExport* CImagrixExport::Create(int index)
{
    if (index == test::kExportTestIndex) {
        auto* const object = new test::ScriptedExport;
        // Runs after construction, so the script can replace default hooks; it stays set until a
        // test clears it.
        if (test::gExportScript)
            test::gExportScript(*object);
        return object;
    }
    if (index == test::kBaseExportIndex) {
        auto* const object = new test::BaseExport;
        if (test::gBaseExportScript)
            test::gBaseExportScript(*object);
        return object;
    }
    return nullptr;
}

} // namespace Dravon
