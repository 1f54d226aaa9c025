/*
 * Names the drawing types without their definitions, so that a header can declare pointers,
 * references and function parameters of them without including the full headers. Code that creates
 * one of the classes, takes its size or calls its members still needs its definition.
 */
#pragma once

// Forward declarations of the drawing library's types, for headers of other
// libraries.
struct BRVRegion;
struct BRVRegionBox;
struct BRVRegionRect;
class CBRVRegion;

namespace Dravon {

class CBevelButtonGraphic;
class CBrush;
class CBrushData;
class CButtonGraphic;
class CButtonStyleRegistration;
class CCursor;
class CCustomCursor;
class CColor;
class CDesktopPort;
class CDisclosureButtonGraphic;
class CDrawState;
class CDrawTools;
class CDrawToolData;
class CEmptyButtonGraphic;
class CFlyoutGraphic;
class CFont;
class CFontData;
class CFontMetrics;
class CFontSpec;
class CFrameGraphic;
class CGraphic;
class CGraphicsPort;
class CIcon;
class CIconCursor;
class CIconData;
class CIconSet;
class CIconSetData;
class CImage;
class CImagePort;
class CMaskIcon;
class CPen;
class CPenData;
class CPNGDecoder;
class CPNGFormat;
class CPicture;
class CRegion;
class CSaveGraphicsPort;
class CScreenPort;
class CSystemPort;
class CTemporaryClipContext;
class CTexture;
class CToolButtonGraphic;
class CWaitCursor;
class CWidgetSkin;
class CWindowPort;
class CWrapperPort;
// The fixed underlying type makes an enum complete here, so it can be held and passed by value,
// though its enumerators stay unknown. It must match the definition's type, or the two
// declarations conflict.
enum CB_STATE : int;
enum EButtonState : int;
enum EButtonStyle : int;
enum EButtonValue : int;
enum EControlSize : int;
enum EDrawMode : int;
enum EDrawTheme : int;
enum EFont : int;
enum EFrameStyle : int;
struct ARGBColor;
struct CUIWidgetMetrics;
enum EImageFormat : int;
enum ETextAlign : int;
enum ETextMode : int;
enum ETextPos : int;
enum ETextTrim : int;
enum EThemeFrame : int;

} // namespace Dravon
