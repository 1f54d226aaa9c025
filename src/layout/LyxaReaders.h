#pragma once

#include "core/CFlags.h"
#include "core/CNumber.h"
#include "core/CObjID.h"
#include "core/CPointL.h"
#include "core/CRectL.h"
#include "core/CString.h"
#include "graphics/CColor.h"
#include "graphics/CFont.h"
#include "graphics/CIcon.h"
#include "graphics/CIconSet.h"
#include "graphics/TextOptions.h"
#include "controls/CButton.h"
#include "controls/CButtonControl.h"
#include "windows/CWindowState.h"

namespace Dravon {

class CExpressView;
class CView;

// Enumerations the readers return whose classes define their values (the
// "k..." constants of the layout language name them).
enum ETipPlacement : int;
enum EFrameStyle : int;
enum EPos : int;
enum EControlSize : int;
enum EControlOrient : int;
enum ESliderStyle : int;
enum ESliderOrient : int;
enum ESliderTicks : int;
enum ESliderFill : int;
enum ESliderEditPos : int;
enum EScrollbarStyle : int;
enum ETabStyle : int;

// The layout parameter readers: what the layout constructors of the view
// classes read, each by its fixed key or chain of keys (the first key found
// gives the value, else the default does). They read the statement's scope
// through the layout context's typed readers, except the geometry readers,
// which read its metrics. Outside an evaluation every reader answers its
// default (the option readers with their masks applied).

// Plain readers.
int LyxaBoundsWidth(CExpressView const& view, int defaultValue);
int LyxaBoundsHeight(CExpressView const& view, int defaultValue);
int LyxaWindowStyle(CExpressView const& view, int defaultValue);
int LyxaInteriorWidth(CExpressView const& view, int defaultValue);
int LyxaInteriorHeight(CExpressView const& view, int defaultValue);
int LyxaPadWidth(CExpressView const& view, int defaultValue);
int LyxaPadHeight(CExpressView const& view, int defaultValue);
int LyxaTextWidth(CExpressView const& view, int defaultValue);
int LyxaTextCharacters(CExpressView const& view, int defaultValue);
int LyxaTextDigits(CExpressView const& view, int defaultValue);
int LyxaTextLines(CExpressView const& view, int defaultValue);
int LyxaMaxCharacters(CExpressView const& view, int defaultValue);
int LyxaMinGrowWidth(CExpressView const& view, int defaultValue);
int LyxaMaxGrowWidth(CExpressView const& view, int defaultValue);
int LyxaMinGrowLines(CExpressView const& view, int defaultValue);
int LyxaMaxGrowLines(CExpressView const& view, int defaultValue);
int LyxaDecimalDigits(CExpressView const& view, int defaultValue);
int LyxaMaxItems(CExpressView const& view, int defaultValue);
int LyxaSliderPositions(CExpressView const& view, int defaultValue);
int LyxaFitInViewCushion(CExpressView const& view, int defaultValue);
int LyxaCellCount(CExpressView const& view, int defaultValue);
int LyxaToolFrame(CExpressView const& view, int defaultValue);
int LyxaEnclosureIndex(CExpressView const& view, int defaultValue);

bool LyxaWindowAutoOpen(CExpressView const& view, bool defaultValue);
bool LyxaCancelButton(CExpressView const& view, bool defaultValue);
bool LyxaTriState(CExpressView const& view, bool defaultValue);
bool LyxaFitInView(CExpressView const& view, bool defaultValue);
bool LyxaProgressAutoHide(CExpressView const& view, bool defaultValue);
bool LyxaInScrollGap(CExpressView const& view, bool defaultValue);
bool LyxaSizeLive(CExpressView const& view, bool defaultValue);
bool LyxaSizeFiller(CExpressView const& view, bool defaultValue);
bool LyxaDisableExpr(CExpressView const& view, bool defaultValue);
bool LyxaShiftButtonOnClick(CExpressView const& view, bool defaultValue);

CString LyxaText(CExpressView const& view, CString const& defaultValue);
CString LyxaTitle(CExpressView const& view, CString const& defaultValue);
CString LyxaLabel(CExpressView const& view, CString const& defaultValue);
CString LyxaButtonLabel(CExpressView const& view, CString const& defaultValue);

CNumber LyxaNumberValue(CExpressView const& view, CNumber const& defaultValue);
CNumber LyxaNumberMin(CExpressView const& view, CNumber const& defaultValue);
CNumber LyxaNumberMax(CExpressView const& view, CNumber const& defaultValue);
CNumber LyxaSliderTickLoc(CExpressView const& view, CNumber const& defaultValue);
CNumber LyxaScrollPage(CExpressView const& view, CNumber const& defaultValue);
CNumber LyxaScrollButtonInc(CExpressView const& view, CNumber const& defaultValue);
CNumber LyxaScrollPageInc(CExpressView const& view, CNumber const& defaultValue);

double LyxaPopupPosX(CExpressView const& view, double defaultValue);
double LyxaPopupPosY(CExpressView const& view, double defaultValue);
double LyxaMenuPosX(CExpressView const& view, double defaultValue);
double LyxaMenuPosY(CExpressView const& view, double defaultValue);
double LyxaAngleOffset(CExpressView const& view, double defaultValue);
double LyxaAngleRange(CExpressView const& view, double defaultValue);
double LyxaScale(CExpressView const& view, double defaultValue);
double LyxaZoom(CExpressView const& view, double defaultValue);
double LyxaZoomMin(CExpressView const& view, double defaultValue);
double LyxaZoomMax(CExpressView const& view, double defaultValue);

ETipPlacement LyxaTipPlacement(CExpressView const& view, ETipPlacement defaultValue);
EFrameStyle LyxaFrameStyle(CExpressView const& view, EFrameStyle defaultValue);
ETextAlign LyxaTextAlign(CExpressView const& view, ETextAlign defaultValue);
ETextAlign LyxaTextAlignY(CExpressView const& view, ETextAlign defaultValue);
ETextTrim LyxaTextTrim(CExpressView const& view, ETextTrim defaultValue);
EPos LyxaGrowAnchor(CExpressView const& view, EPos defaultValue);
EControlSize LyxaControlSize(CExpressView const& view, EControlSize defaultValue);
EControlOrient LyxaControlOrient(CExpressView const& view, EControlOrient defaultValue);
EButtonKind LyxaButtonKind(CExpressView const& view, EButtonKind defaultValue);
EButtonValue LyxaButtonValue(CExpressView const& view, EButtonValue defaultValue);
EButtonStyle LyxaButtonStyle(CExpressView const& view, EButtonStyle defaultValue);
ESliderStyle LyxaSliderStyle(CExpressView const& view, ESliderStyle defaultValue);
ESliderOrient LyxaSliderOrientation(CExpressView const& view, ESliderOrient defaultValue);
ESliderTicks LyxaSliderTicks(CExpressView const& view, ESliderTicks defaultValue);
ESliderFill LyxaSliderFill(CExpressView const& view, ESliderFill defaultValue);
ESliderEditPos LyxaSliderEditPosition(CExpressView const& view, ESliderEditPos defaultValue);
EScrollbarStyle LyxaScrollbarStyle(CExpressView const& view, EScrollbarStyle defaultValue);
ETabStyle LyxaTabStyle(CExpressView const& view, ETabStyle defaultValue);

// Readers with fallback chains. The side readers go from the side's key to
// the axis key to the key of all sides; a rectangle form reads the four
// sides at once, each defaulting to the same side of the default.
ETextAlign LyxaTextAlignX(CExpressView const& view, ETextAlign defaultValue);
int LyxaFrameSizeLeft(CExpressView const& view, int defaultValue);
int LyxaFrameSizeTop(CExpressView const& view, int defaultValue);
int LyxaFrameSizeRight(CExpressView const& view, int defaultValue);
int LyxaFrameSizeBottom(CExpressView const& view, int defaultValue);
CRectL LyxaFrameSize(CExpressView const& view, CRectL const& defaultValue);
int LyxaPadLeft(CExpressView const& view, int defaultValue);
int LyxaPadTop(CExpressView const& view, int defaultValue);
int LyxaPadRight(CExpressView const& view, int defaultValue);
int LyxaPadBottom(CExpressView const& view, int defaultValue);
CRectL LyxaPad(CExpressView const& view, CRectL const& defaultValue);
int LyxaWhiteSpaceLeft(CExpressView const& view, int defaultValue);
int LyxaWhiteSpaceTop(CExpressView const& view, int defaultValue);
int LyxaWhiteSpaceRight(CExpressView const& view, int defaultValue);
int LyxaWhiteSpaceBottom(CExpressView const& view, int defaultValue);
CRectL LyxaWhiteSpace(CExpressView const& view, CRectL const& defaultValue);
// Each side by its own key only.
CRectL LyxaScrollerGaps(CExpressView const& view, CRectL const& defaultValue);
CPointL LyxaIconOffset(CExpressView const& view, CPointL const& defaultValue);
int LyxaCellCountX(CExpressView const& view, int defaultValue);
int LyxaCellCountY(CExpressView const& view, int defaultValue);
CPointL LyxaCellCount(CExpressView const& view, CPointL const& defaultValue);
int LyxaCellSizeX(CExpressView const& view, int defaultValue);
int LyxaCellSizeY(CExpressView const& view, int defaultValue);
CPointL LyxaCellSize(CExpressView const& view, CPointL const& defaultValue);
int LyxaCellSpacingX(CExpressView const& view, int defaultValue);
int LyxaCellSpacingY(CExpressView const& view, int defaultValue);
CPointL LyxaCellSpacing(CExpressView const& view, CPointL const& defaultValue);
double LyxaScaleX(CExpressView const& view, double defaultValue);
double LyxaScaleY(CExpressView const& view, double defaultValue);
double LyxaResolutionX(CExpressView const& view, double defaultValue);
double LyxaResolutionY(CExpressView const& view, double defaultValue);
double LyxaBaseResolutionX(CExpressView const& view, double defaultValue);
double LyxaBaseResolutionY(CExpressView const& view, double defaultValue);
double LyxaLocalResolutionX(CExpressView const& view, double defaultValue);
double LyxaLocalResolutionY(CExpressView const& view, double defaultValue);
CNumber LyxaSliderValue(CExpressView const& view, CNumber const& defaultValue);
CNumber LyxaSliderMin(CExpressView const& view, CNumber const& defaultValue);
CNumber LyxaSliderMax(CExpressView const& view, CNumber const& defaultValue);
CNumber LyxaIncrement(CExpressView const& view, CNumber const& defaultValue);
CNumber LyxaMinorIncrement(CExpressView const& view, CNumber const& defaultValue);
// Without a key, 10 times the minor increment ("minor_increment", else
// "increment", else 1.0).
CNumber LyxaMajorIncrement(CExpressView const& view);
bool LyxaDefaultButton(CExpressView const& view, bool defaultValue);
bool LyxaOKButton(CExpressView const& view, bool defaultValue);
// Each channel found (red "color1_r", else "_c", else "_h"; green "_g",
// "_m", "_s"; blue "_b", "_y", "_v") is clamped to 0 ... 255 and replaces
// its 8 bits of the default.
CColor LyxaColor1(CExpressView const& view, CColor const& defaultValue);
CColor LyxaColor2(CExpressView const& view, CColor const& defaultValue);
CObjID LyxaViewID(CExpressView const& view, CObjID defaultValue);
CObjID LyxaObjectID(CExpressView const& view, CObjID defaultValue);
CObjID LyxaMessageID(CExpressView const& view, CObjID defaultValue);
CObjID LyxaToolID(CExpressView const& view, CObjID defaultValue);
CItemID LyxaItemID(CExpressView const& view, CItemID defaultValue);
CItemID LyxaCommandID(CExpressView const& view, CItemID defaultValue);
CMenuID LyxaMenuID(CExpressView const& view, CMenuID defaultValue);
CIcon LyxaIcon(CExpressView const& view);
CIconSet LyxaIconSet(CExpressView const& view);
// The drawing tools' font of the index the key holds, else the default.
CFont LyxaFont(CExpressView const& view, char const* key, CFont const& defaultValue);
// Default the tools' UI font (the bold UI font for the bold label font).
CFont LyxaTextFont(CExpressView const& view);
CFont LyxaLabelFont(CExpressView const& view);
CFont LyxaBoldLabelFont(CExpressView const& view);
CFont LyxaControlFont(CExpressView const& view);
CFont LyxaPushButtonFont(CExpressView const& view);
CFont LyxaMenuFont(CExpressView const& view);
CFont LyxaMenuBarFont(CExpressView const& view);
CWindowState LyxaWindowState(CExpressView const& view);
// Adds the layout's tips and help texts to the target (the "_mac" key of
// each kind before the plain one).
void LyxaViewTips(CExpressView const& view, CView& target);
// A builder that measures a width the layout left open notes so in the
// statement's scope, where the view's layout constructor reads it: a pane
// whose width comes from what it holds may widen when what it holds does
// (see CPane::IsWidthFromContent).
void LyxaNoteWidthFromContent(CExpressView& view);
bool LyxaWidthFromContent(CExpressView const& view);

// Option readers: the mask key (else the default), then each boolean key
// found sets or clears its bit, then the clear mask's bits go and the set
// mask's come.
using LyxaFlags = CFlags<unsigned int>;
LyxaFlags LyxaViewOptions(CExpressView const& view, LyxaFlags defaultValue, LyxaFlags set, LyxaFlags clear);
LyxaFlags LyxaViewBinding(CExpressView const& view, LyxaFlags defaultValue, LyxaFlags set, LyxaFlags clear);
LyxaFlags LyxaWindowFeatures(CExpressView const& view, LyxaFlags defaultValue, LyxaFlags set, LyxaFlags clear);
LyxaFlags LyxaTextOptions(CExpressView const& view, LyxaFlags defaultValue, LyxaFlags set, LyxaFlags clear);
LyxaFlags LyxaStaticOptions(CExpressView const& view, LyxaFlags defaultValue, LyxaFlags set, LyxaFlags clear);
LyxaFlags LyxaScrollerAttributes(CExpressView const& view, LyxaFlags defaultValue, LyxaFlags set, LyxaFlags clear);
LyxaFlags LyxaNumberFormat(CExpressView const& view, LyxaFlags defaultValue, LyxaFlags set, LyxaFlags clear);
LyxaFlags LyxaRadioOptions(CExpressView const& view, LyxaFlags defaultValue, LyxaFlags set, LyxaFlags clear);
LyxaFlags LyxaComboOptions(CExpressView const& view, LyxaFlags defaultValue, LyxaFlags set, LyxaFlags clear);
LyxaFlags LyxaListOptions(CExpressView const& view, LyxaFlags defaultValue, LyxaFlags set, LyxaFlags clear);
LyxaFlags LyxaAngleSliderOptions(CExpressView const& view, LyxaFlags defaultValue, LyxaFlags set, LyxaFlags clear);
LyxaFlags LyxaCellOptions(CExpressView const& view, LyxaFlags defaultValue, LyxaFlags set, LyxaFlags clear);

// Geometry readers, on the metrics. A cushion side goes from its own key to
// "cushion_x" or "cushion_y" to "cushion" to the default; margins likewise.
int LyxaCushionLeft(CExpressView const& view, int defaultValue);
int LyxaCushionTop(CExpressView const& view, int defaultValue);
int LyxaCushionRight(CExpressView const& view, int defaultValue);
int LyxaCushionBottom(CExpressView const& view, int defaultValue);
CRectL LyxaCushion(CExpressView const& view, CRectL const& defaultValue);
int LyxaMarginLeft(CExpressView const& view, int defaultValue);
int LyxaMarginTop(CExpressView const& view, int defaultValue);
int LyxaMarginRight(CExpressView const& view, int defaultValue);
int LyxaMarginBottom(CExpressView const& view, int defaultValue);
CRectL LyxaMargin(CExpressView const& view, CRectL const& defaultValue);
// With a parent and "frame_interior", from the parent's interior of that
// kind; else the size less the cushions (0 when undefined), the place plus
// its cushion (0 when undefined) in the parent's bounds.
int LyxaWidth(CExpressView const& view, CView const* parent = nullptr);
int LyxaHeight(CExpressView const& view, CView const* parent = nullptr);
int LyxaLeft(CExpressView const& view, CView const* parent = nullptr);
int LyxaTop(CExpressView const& view, CView const* parent = nullptr);
int LyxaRight(CExpressView const& view, CView const* parent = nullptr);
int LyxaBottom(CExpressView const& view, CView const* parent = nullptr);
CRectL LyxaFrame(CExpressView const& view, CView const* parent = nullptr);

} // namespace Dravon
