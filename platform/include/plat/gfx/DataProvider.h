#pragma once

#include <cstddef>

#include "plat/gfx/Object.h"

namespace plat::gfx {

// Bytes an image reads. Made over the caller's memory, which it neither copies
// nor owns: the caller keeps the memory alive as long as any image made over
// the provider, and may change it: an image drawn after a change shows the
// new bytes. The release callback, when given, runs when the last reference
// goes. Counted.
class DataProvider : public Object {
public:
    using ReleaseCallback = void (*)(void* info, void const* data, std::size_t size);

    // Null for null data.
    static Ref<DataProvider> CreateWithData(void* info, void const* data, std::size_t size,
                                            ReleaseCallback release);

    void const* Data() const { return m_data; }
    std::size_t Size() const { return m_size; }

private:
    friend struct DataProviderAccess;
    DataProvider(void* info, void const* data, std::size_t size, ReleaseCallback release);
    ~DataProvider() override;

    // The bytes are a copy of the stand-in's own that nobody changes.
    bool m_immutable = false;

    void* m_info;
    void const* m_data;
    std::size_t m_size;
    ReleaseCallback m_release;
};

} // namespace plat::gfx
