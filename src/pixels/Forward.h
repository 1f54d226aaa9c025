#pragma once

// Forward declarations of the pixel library's types, for headers of other
// libraries.
namespace Dravon {

class CBasicPixmap;
class CBlendTable;
class CDisplayPixmap;
class CMemoryPixmap;
class CPixBufPool;
class CPixBuffer;
class CPixGrid;
class CPixIterator;
class CPixProcess;
class CPixScaler;
class CPixScanner;
class CPixState;
class CPixWindow;
class CPixels;
class CPixmap;
class CPixmapScaler;
class CScannerPixop;
class CVirtualPixmap;

struct FScaleHint;

enum EEdgeFill : int;
enum EPixSample : int;

} // namespace Dravon
