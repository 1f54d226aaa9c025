/*
 * Keeps the table from class names to builders behind one accessor, which registration, lookup and
 * both walks over the buckets go through.
 */
#include "layout/CViewBuilderBase.h"

#include <algorithm>

#include "core/CSymbolTable.h"

namespace Dravon {
namespace {

// Made by whichever comes first: a builder's static initialiser, a lookup
// or the publishing of globals.
CSymbolTable<CViewBuilderBase*>& Registry()
{
    // A local static, because the order in which static objects of different source files are
    // initialised is not fixed: a builder may register before a table at namespace scope would
    // exist.
    static CSymbolTable<CViewBuilderBase*> registry(CSymbolTable<CViewBuilderBase*>::kBuckets);
    return registry;
}

} // namespace

CViewBuilderBase::CViewBuilderBase(char const* className) { Registry().Insert(className, this, true); }

CViewBuilderBase::~CViewBuilderBase() = default;

CViewBuilderBase* CViewBuilderBase::GetBuilder(char const* className)
{
    // Lookup gives the address of the stored pointer, or null for an unknown name, hence the
    // second indirection.
    CViewBuilderBase* const* found = Registry().Lookup(className);
    return found ? *found : nullptr;
}

void CViewBuilderBase::SetBuilderGlobals(CExpressView& view)
{
    CSymbolTable<CViewBuilderBase*> const& registry = Registry();
    for (unsigned int bucket = 0; bucket < registry.BucketCount(); ++bucket) {
        for (auto const* entry = registry.Bucket(bucket); entry; entry = entry->next)
            entry->value->SetGlobals(view);
    }
}

std::vector<std::string> CViewBuilderBase::RegisteredNames()
{
    std::vector<std::string> names;
    CSymbolTable<CViewBuilderBase*> const& registry = Registry();
    for (unsigned int bucket = 0; bucket < registry.BucketCount(); ++bucket) {
        for (auto const* entry = registry.Bucket(bucket); entry; entry = entry->next)
            names.emplace_back(entry->name, entry->length);
    }
    // The walk yields bucket order, which means nothing to a caller.
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace Dravon
