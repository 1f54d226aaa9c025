/*
 * Builds a lookup from key names to key numbers and hands out one shared instance.
 */
#include "core/CKeyStrTable.h"

#include "core/CService.h"
#include "core/KeyNames.h"

namespace Dravon {

CKeyStrTable::CKeyStrTable()
{
    // A row's names share its number; null slots are skipped.
    for (auto const& row : KeyNameRows())
        for (char const* name : row.names)
            if (name)
                Insert(name, row.number, true);
}

CKeyStrTable* CKeyStrTable::Get(bool create)
{
    static CServiceT<CKeyStrTable> holder;
    return holder.Get(create);
}

} // namespace Dravon
