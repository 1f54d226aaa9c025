#pragma once

#include <memory>

#include "core/CFlags.h"
#include "core/Forward.h"

namespace Project {

// A plug-in's settings record, kept in its preferences file. The base record
// has no fields: its stream form is empty and copying it copies nothing.
// Plug-ins with settings derive from it and give their own field copy and
// clone, so that an undo task keeps and swaps values of the concrete kind.
class PSettings {
public:
    PSettings() = default;
    PSettings(PSettings const&) {}
    PSettings& operator=(PSettings const&) { return *this; }
    virtual ~PSettings() = default;

    void SetDefaults() {}
    Dravon::CStream& GetStream(Dravon::CStream& stream) { return stream; }
    Dravon::CStream& PutStream(Dravon::CStream& stream) const { return stream; }
    // Copies the fields that `fields` names from `source` (a record of the
    // same kind); nothing in the base record.
    virtual void CopyFields(PSettings const& source, Dravon::CFlags<unsigned int> const& fields) {}
    // A copy of this record, of its own kind.
    virtual std::unique_ptr<PSettings> Clone() const { return std::make_unique<PSettings>(*this); }
};

} // namespace Project
