/*
 * Wraps a drawing Context in a reference-counted object and keeps one current wrapper for the
 * whole process, plus a stack of saved ones. Saving pushes the current wrapper and saves its
 * port's state; restoring pops that wrapper, restores its port and makes it current again, so the
 * two calls belong in pairs. The scoped helper swaps the current wrapper alone and does not touch
 * the stack or the ports' states.
 */
#include "plat/gfx/GraphicsContext.h"

#include <algorithm>
#include <vector>

#include "gfx/ContextImpl.h"
#include "plat/testing/Graphics.h"

namespace plat::gfx {
namespace {

// The current wrapper and the stack of SaveGraphicsState; both hold
// references. Never destroyed, so no static destructor order matters.
struct CurrentState {
    Ref<GraphicsContext> current;
    std::vector<Ref<GraphicsContext>> saved;
};

CurrentState& TheState()
{
    static CurrentState* state = new CurrentState;
    return *state;
}

} // namespace

GraphicsContext::GraphicsContext(Ref<Context> port, bool flipped)
    : Object(ObjectKind::GraphicsContext), m_port(std::move(port)), m_flipped(flipped)
{
}

Ref<GraphicsContext> GraphicsContext::Create(Context* port, bool flipped)
{
    if (!port)
        return nullptr;
    return Ref<GraphicsContext>::Adopt(new GraphicsContext(Ref<Context>::RetainOf(port), flipped));
}

GraphicsContext* GraphicsContext::Current() { return TheState().current.Get(); }

void GraphicsContext::SetCurrent(GraphicsContext* context) { TheState().current = Ref<GraphicsContext>::RetainOf(context); }

void GraphicsContext::SaveGraphicsState()
{
    CurrentState& state = TheState();
    // A null current is pushed as well, so that each save leaves an entry for its restore to pop.
    state.saved.push_back(state.current);
    if (state.current)
        state.current->GraphicsPort()->SaveGState();
}

void GraphicsContext::RestoreGraphicsState()
{
    CurrentState& state = TheState();
    if (state.saved.empty())
        return;
    Ref<GraphicsContext> saved = std::move(state.saved.back());
    state.saved.pop_back();
    // The port restored is the saved wrapper's, not that of the wrapper current now: save under A,
    // switch to B, restore, and A's port is restored while B's is left as it is.
    if (saved)
        saved->GraphicsPort()->RestoreGState();
    state.current = std::move(saved);
}

void FrameRect(Rect rect)
{
    GraphicsContext* const current = GraphicsContext::Current();
    rect = Standardized(rect);
    if (!current || rect.width <= 0 || rect.height <= 0)
        return;
    Context& context = *current->GraphicsPort();
    double const x = rect.origin.x, y = rect.origin.y, w = rect.width, h = rect.height;
    // An edge is one unit thick but never thicker than the rect: at 10 by 0.5 the side is 0.5, and
    // the top and bottom strips coincide.
    double const side = std::min({ 1.0, w, h });
    context.FillRect({ { x, y }, w, side });
    context.FillRect({ { x, y + h - side }, w, side });
    context.FillRect({ { x, y }, side, h });
    context.FillRect({ { x + w - side, y }, side, h });
}

ScopedCurrentContext::ScopedCurrentContext(GraphicsContext* context)
    : m_previous(Ref<GraphicsContext>::RetainOf(GraphicsContext::Current()))
{
    GraphicsContext::SetCurrent(context);
}

ScopedCurrentContext::~ScopedCurrentContext() { GraphicsContext::SetCurrent(m_previous.Get()); }

} // namespace plat::gfx

namespace plat::testing {

void ResetGraphics()
{
    gfx::CurrentState& state = gfx::TheState();
    // Only the references go; the ports get no RestoreGState for the entries dropped.
    state.current = nullptr;
    state.saved.clear();
    gfx::SetRecordNewContexts(false);
}

} // namespace plat::testing
