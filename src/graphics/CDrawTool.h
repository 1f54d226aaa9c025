#pragma once

#include "graphics/CDrawDataHandle.h"
#include "graphics/CDrawToolData.h"

namespace Dravon {

// What pen and brush handles do alike over their records (Data, a
// CDrawToolData): read and change the colours, the texture and the draw
// mode, compare, and recompute the derived fields. Each change makes the
// record private first and changes only what it names.
template <class Data>
class CDrawTool : public CDrawDataHandle<Data> {
public:
    CColor GetForeground() const { return this->GetData().foreground; }
    CColor GetBackground() const { return this->GetData().background; }
    CTexture const& GetTexture() const { return this->GetData().texture; }
    EDrawMode GetMode() const { return this->GetData().mode; }

    void SetForeground(CColor const& foreground)
    {
        this->ChangeData([&](Data& data) { data.foreground = foreground; });
    }
    void SetBackground(CColor const& background)
    {
        this->ChangeData([&](Data& data) { data.background = background; });
    }
    void SetColors(CColor const& foreground, CColor const& background)
    {
        this->ChangeData([&](Data& data) {
            data.foreground = foreground;
            data.background = background;
        });
    }
    // Pattern words, phase and dash lengths.
    void SetTexture(CTexture const& texture)
    {
        this->ChangeData([&](Data& data) { data.texture = texture; });
    }
    void SetMode(EDrawMode mode)
    {
        this->ChangeData([&](Data& data) { data.mode = mode; });
    }

    // True at once for shared data, else the values compared.
    bool Equals(CDrawTool const& other) const { return this->EqualsData(other); }
    using CDrawDataHandle<Data>::SharesDataWith;

    // Recomputes the derived platform fields.
    void InitializeData() { this->SharedData().Update(); }

protected:
    using CDrawDataHandle<Data>::CDrawDataHandle;
};

} // namespace Dravon
