#pragma once

// Forward declarations of the drawing library's types, for headers of other
// libraries.
struct BRVRegion;
struct BRVRegionBox;
struct BRVRegionRect;
class CBRVRegion;

namespace Dravon {

class CBrush;
class CBrushData;
class CColor;
class CDrawState;
class CDrawToolData;
class CFont;
class CFontData;
class CFontMetrics;
class CFontSpec;
class CGraphic;
class CGraphicsPort;
class CImage;
class CImagePort;
class CPen;
class CPenData;
class CPNGDecoder;
class CPNGFormat;
class CRegion;
class CSaveGraphicsPort;
class CSystemPort;
class CTemporaryClipContext;
class CTexture;
struct ARGBColor;
struct CUIWidgetMetrics;
enum EDrawMode : int;
enum EDrawTheme : int;
enum EFont : int;
enum EImageFormat : int;
enum ETextMode : int;
enum EThemeFrame : int;

} // namespace Dravon
