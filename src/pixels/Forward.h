#pragma once

// Forward declarations of the pixel library's types, for headers of other
// libraries.
namespace Dravon {

class CBasicPixmap;
class CBlendTable;
class CDisplayPixmap;
class CMemoryPixmap;
class CPixBufPool;
class CPixels;
class CPixmap;

} // namespace Dravon
