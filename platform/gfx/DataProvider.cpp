/*
 * Holds a pointer to bytes it does not copy, with their size and an optional release callback,
 * which the destructor calls with the same info, data and size. Null data yields no object, so the
 * callback never runs then.
 */
#include "plat/gfx/DataProvider.h"

namespace plat::gfx {

DataProvider::DataProvider(void* info, void const* data, std::size_t size, ReleaseCallback release)
    : Object(ObjectKind::DataProvider), m_info(info), m_data(data), m_size(size), m_release(release)
{
}

DataProvider::~DataProvider()
{
    if (m_release)
        m_release(m_info, m_data, m_size);
}

Ref<DataProvider> DataProvider::CreateWithData(void* info, void const* data, std::size_t size,
                                               ReleaseCallback release)
{
    if (!data)
        return nullptr;
    return Ref<DataProvider>::Adopt(new DataProvider(info, data, size, release));
}

} // namespace plat::gfx
