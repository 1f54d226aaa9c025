/*
 * Sends three test entries, each with its own index, to the format dispatcher. The factory answers
 * those indices with a scripted object, the real ElectricImage format or null, which lets tests
 * drive all three cases through the same path.
 */
#include "host/ScriptedFormat.h"

#include "host/PFormatElectricImage.h"

namespace Dravon {

namespace test {

std::vector<std::string> gLog;
std::function<void(ScriptedFormat&)> gScript;

namespace {

void Call(short selector, FormatRecord* record, void** data, short* result, int index)
{
    *result = 0;
    CImagrixFormat::Entry(selector, record, data, result, index);
}

} // namespace

void ScriptedEntry(short selector, FormatRecord* record, void** data, short* result)
{
    Call(selector, record, data, result, kTestIndex);
}

void ElectricImageEntry(short selector, FormatRecord* record, void** data, short* result)
{
    Call(selector, record, data, result, kElectricImage);
}

void NoPluginEntry(short selector, FormatRecord* record, void** data, short* result)
{
    Call(selector, record, data, result, kNoPlugin);
}

} // namespace test

CImagrixFormat* CImagrixFormat::Create(int index)
{
    if (index == test::kElectricImage)
        return new Project::PFormatElectricImage;
    if (index != test::kTestIndex)
        return nullptr;
    auto* const object = new test::ScriptedFormat;
    // The object has already logged "made" here, and the script can still replace its default
    // hooks before the dispatcher gets it.
    if (test::gScript)
        test::gScript(*object);
    return object;
}

} // namespace Dravon
