#pragma once

#include "core/Forward.h"

namespace Dravon {

class CPixels;

// How the part of an area that holds no real pixels gets its values. The
// area is the outer rectangle; the real pixels lie in the inner rectangle,
// which is never written; the band between the two is:
//
//   +--------------------------+   kEdgeFill: plane p's band becomes fill
//   |        top band          |   value p.
//   +-----+------------+-------+   kEdgeRepeat and kEdgeMirror (the same):
//   |left |   inner    | right |   pixel (x, y) takes the value of
//   |     |            |       |   (clamp(x, inner.left, inner.right - 1),
//   +-----+------------+-------+    clamp(y, inner.top, inner.bottom - 1)),
//   |       bottom band        |   so corners take the nearest inner corner.
//   +--------------------------+
//
// The top and bottom bands run the whole outer width; the side pieces cover
// the inner rows only.
enum EEdgeFill : int {
    kEdgeNone = 0,
    kEdgeFill = 1,
    kEdgeRepeat = 2,
    kEdgeMirror = 3,
};

// The fillers, a row run at a time. Entry p of the descriptor addresses the
// outer rectangle's top-left pixel in plane p, rows are its row bytes apart;
// planes 0 to its plane count - 1 are written and nothing else of it is
// read. Only the rectangles' differences matter. Samples are 1, 2 or 4 bytes
// by the suffix; 32-bit samples are opaque words, so float planes are
// filled bit for bit. The fill members take one value per plane; a null
// array fills with zeros.
//
// Any two rectangles are safe: the inner rectangle is first clipped to the
// outer one. When nothing of it is left, the constant fill fills the whole
// outer rectangle and the replicating fills, having no pixel to repeat,
// write nothing.
void EdgeFill_8(CPixels& pixels, CRectL const& outer, CRectL const& inner, unsigned char const* values);
void EdgeFill_16(CPixels& pixels, CRectL const& outer, CRectL const& inner, unsigned short const* values);
void EdgeFill_32(CPixels& pixels, CRectL const& outer, CRectL const& inner, unsigned int const* values);
void EdgeRepeat_8(CPixels& pixels, CRectL const& outer, CRectL const& inner);
void EdgeRepeat_16(CPixels& pixels, CRectL const& outer, CRectL const& inner);
void EdgeRepeat_32(CPixels& pixels, CRectL const& outer, CRectL const& inner);
// Edge pixels are replicated, not reflected: the same bytes as EdgeRepeat.
void EdgeMirror_8(CPixels& pixels, CRectL const& outer, CRectL const& inner);
void EdgeMirror_16(CPixels& pixels, CRectL const& outer, CRectL const& inner);
void EdgeMirror_32(CPixels& pixels, CRectL const& outer, CRectL const& inner);

// The member for an edge fill and a depth of 8, 16 or 32 bits; nothing for
// kEdgeNone or any other depth. `values` holds one sample of the depth per
// plane (the constant fill only).
void EdgeFillPixels(CPixels& pixels, CRectL const& outer, CRectL const& inner, EEdgeFill fill, int pixelBits,
                    void const* values);

} // namespace Dravon
