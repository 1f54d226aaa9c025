/*
 * Fills the symbol table from rows of modifier names, skipping null slots, so that every name in a
 * row yields that row's value.
 */
#include "core/CModStrTable.h"

#include "core/CService.h"
#include "core/KeyNames.h"

namespace Dravon {

CModStrTable::CModStrTable()
{
    for (auto const& row : ModifierNameRows())
        for (char const* name : row.names)
            if (name)
                Insert(name, row.value, true);
}

CModStrTable* CModStrTable::Get(bool create)
{
    static CServiceT<CModStrTable> holder;
    return holder.Get(create);
}

} // namespace Dravon
