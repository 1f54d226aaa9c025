#pragma once

// Forward declarations of the pixel library's types, for headers of other
// libraries.
namespace Dravon {

class CBasicPixmap;
class CBlendTable;
class CDisplayPixmap;
class CMemoryPixmap;
class CPixBufPool;
class CPixGrid;
class CPixIterator;
class CPixScanner;
class CPixels;
class CPixmap;
class CScannerPixop;
class CVirtualPixmap;

struct FScaleHint;

} // namespace Dravon
