#pragma once

// Forward declarations of the pixel library's types, for headers of other
// libraries.
namespace Dravon {

class CBasicPixmap;
class CBlendTable;
class CMemoryPixmap;
class CPixBufPool;
class CPixels;
class CPixmap;
struct FScaleHint;

} // namespace Dravon
