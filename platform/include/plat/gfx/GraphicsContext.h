#pragma once

#include "plat/gfx/Context.h"
#include "plat/gfx/Geometry.h"
#include "plat/gfx/Object.h"

namespace plat::gfx {

// The application-level wrapper of a 2-D context: the context it draws with
// (GraphicsPort) and whether its owner flipped it (y down). One wrapper is
// current at a time; whoever draws sets it around the drawing pass, and
// platform colours set their fill and stroke on it. Counted; it retains its
// context, and the current wrapper is retained while it is current.
class GraphicsContext : public Object {
public:
    // Null for a null context.
    static Ref<GraphicsContext> Create(Context* port, bool flipped);

    Context* GraphicsPort() const { return m_port.Get(); }
    bool IsFlipped() const { return m_flipped; }
    void FlushGraphics() { m_port->Flush(); }

    // The current wrapper; null when none.
    static GraphicsContext* Current();
    static void SetCurrent(GraphicsContext* context);
    // Pushes the current wrapper and saves its context's state; the restore
    // makes that wrapper current again and restores its state. A restore
    // without a save does nothing.
    static void SaveGraphicsState();
    static void RestoreGraphicsState();

private:
    GraphicsContext(Ref<Context> port, bool flipped);

    Ref<Context> m_port;
    bool m_flipped;
};

// Fills a frame of one point inside the rectangle, in the current context's
// fill colour; nothing without a current context or for an empty rectangle.
void FrameRect(Rect rect);

// Makes a wrapper current for a scope and puts the previous one back.
class ScopedCurrentContext {
public:
    explicit ScopedCurrentContext(GraphicsContext* context);
    ~ScopedCurrentContext();
    ScopedCurrentContext(ScopedCurrentContext const&) = delete;
    ScopedCurrentContext& operator=(ScopedCurrentContext const&) = delete;

private:
    Ref<GraphicsContext> m_previous;
};

} // namespace plat::gfx
