#pragma once

// Forward declarations of the drawing library's types, for headers of other
// libraries.
struct BRVRegion;
struct BRVRegionBox;
struct BRVRegionRect;
class CBRVRegion;

namespace Dravon {

class CGraphicsPort;
class CIcon;
class CIconData;
class CIconSet;
class CIconSetData;
class CImage;
class CImagePort;
class CMaskIcon;
class CPNGDecoder;
class CPNGFormat;
class CRegion;
class CSaveGraphicsPort;
class CSystemPort;
class CTemporaryClipContext;
enum EButtonState : int;
enum EImageFormat : int;

} // namespace Dravon
