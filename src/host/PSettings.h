#pragma once

#include "core/CFlags.h"
#include "core/Forward.h"

namespace Project {

// A plug-in's settings record, kept in its preferences file. The base record
// has no fields: its stream form is empty and copying it copies nothing.
// Plug-ins with settings derive from it.
class PSettings {
public:
    PSettings() = default;
    PSettings(PSettings const&) {}
    PSettings& operator=(PSettings const&) { return *this; }
    virtual ~PSettings() = default;

    void SetDefaults() {}
    Dravon::CStream& GetStream(Dravon::CStream& stream) { return stream; }
    Dravon::CStream& PutStream(Dravon::CStream& stream) const { return stream; }
    void CopyFields(PSettings const& source, Dravon::CFlags<unsigned int> const& fields) {}
};

} // namespace Project
