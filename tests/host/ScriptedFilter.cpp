/*
 * Routes the two test entries through one helper into the filter dispatcher, whose factory then
 * makes a scripted filter for one index and nothing for others.
 */
#include "host/ScriptedFilter.h"

namespace Dravon {

namespace test {

std::vector<std::string> gFilterLog;
std::function<void(ScriptedFilter&)> gFilterScript;

namespace {

void Call(short selector, FilterRecord* record, void** data, short* result, int index)
{
    *result = 0;
    CImagrixFilter::Entry(selector, record, data, result, index);
}

} // namespace

void ScriptedFilterEntry(short selector, FilterRecord* record, void** data, short* result)
{
    Call(selector, record, data, result, kFilterTestIndex);
}

void NoFilterEntry(short selector, FilterRecord* record, void** data, short* result)
{
    Call(selector, record, data, result, kNoFilter);
}

} // namespace test

CImagrixFilter* CImagrixFilter::Create(int index)
{
    if (index != test::kFilterTestIndex)
        return nullptr;
    auto* const object = new test::ScriptedFilter;
    // The script stays set after use, so a test clears it to keep it from later filters.
    if (test::gFilterScript)
        test::gFilterScript(*object);
    return object;
}

} // namespace Dravon
