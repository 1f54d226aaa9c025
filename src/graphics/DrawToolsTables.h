#pragma once

// The themed values of the drawing tools (CDrawTools), one list per kind.
// Each list is the one place its values are named: CDrawTools declares a
// virtual maker and an accessor for every row, in row order, and defines the
// makers from the rows, so the order of the makers, the accessors and the
// cache entries cannot drift apart.
//
// A row is X(name, ...): the name the maker Make_<Kind>_<name> and the
// accessor <Kind>_<name> are built from, then what the maker makes. The
// expressions are evaluated inside the maker, a member of CDrawTools, so
// they may read other values through their accessors; the helpers they call
// live beside the makers (CDrawTools<Kind>.cpp).

// Colours: X(name, value). ByTheme gives a value for themes 0, 1, 2 and 3
// and one for any other theme; ByHighlight two such rows, the first for
// highlight colour 1, the second for any other; a call of an accessor makes
// a copy of that colour. Two values carry 0xFF in the top byte, which the
// widget skins read as full transparency.
#define DRAVON_DRAW_TOOLS_COLORS(X)                                                                        \
    X(3DFace, ByTheme(0xF0F0F0, 0xB8B8B8, 0x535353, 0x323232, 0xDDDDDD))                                   \
    X(3DContent, ByTheme(0xE8E8E8, 0xB0B0B0, 0x4D4D4D, 0x2B2B2B, 0xFFFFFF))                                \
    X(3DWorkspace, ByTheme(0xAAAAAA, 0xAAAAAA, 0xAAAAAA, 0xAAAAAA, 0xAAAAAA))                              \
    X(3DDark, ByTheme(0x000000, 0x000000, 0x000000, 0x000000, 0x000000))                                   \
    X(3DDarkShadow, ByTheme(0x555555, 0x555555, 0x555555, 0x555555, 0x555555))                             \
    X(3DShadow, ByTheme(0x888888, 0x888888, 0x888888, 0x888888, 0x888888))                                 \
    X(3DHighlight, ByHighlight(0xB3CBE7, 0x8AA3C1, 0x50667C, 0x314960, 0xEEEEEE,                           \
                               0xBFBFBF, 0x8F8F8F, 0x333333, 0x474747, 0xEEEEEE))                          \
    X(3DLight, ByTheme(0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF))                                  \
    X(3DTextNormal, ByTheme(0x545454, 0x383838, 0xD6D6D6, 0xADADAD, 0x000000))                             \
    X(3DTextInvert, ByTheme(0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF))                             \
    X(3DTextDisabled, ByTheme(0xA8A8A8, 0x808080, 0x878787, 0x737373, 0x777777))                           \
    X(3DSelect, ByTheme(0x1E76E3, 0x1473E6, 0x1473E7, 0x0F64D2, 0xFF5075D4))                               \
    X(TextSelectedBackground, ByTheme(0xB1CCEE, 0xB7D3EA, 0x3A7AB8, 0x2871AF, 0xFF0000))                   \
    X(ActiveBorder, Color_Divider())                                                                       \
    X(DimBorder, ByTheme(0xFFB9B9B9, 0xFFB9B9B9, 0xFFB9B9B9, 0xFFB9B9B9, 0xFFB9B9B9))                      \
    X(TabLabelFront, ByTheme(0x4B4B4B, 0x424242, 0xF0F0F0, 0xE1E1E1, 0xFF0000))                            \
    X(TabLabelBack, ByTheme(0x4B4B4B, 0x424242, 0xA0A0A0, 0xE1E1E1, 0xFF0000))                             \
    X(TabLabelFrontClicked, Color_TabLabelFront())                                                         \
    X(TabLabelBackClicked, Color_TabLabelBack())                                                           \
    X(TabBorderFront, ByTheme(0xCCCCCC, 0x949494, 0x383838, 0x212121, 0xFF0000))                           \
    X(TabBackground, ByTheme(0xE3E3E3, 0xABABAB, 0x424242, 0x262626, 0xFF0000))                            \
    X(TabForeground, ByTheme(0xF0F0F0, 0xB8B8B8, 0x535353, 0x323232, 0xFF0000))                            \
    X(ButtonNormal, ByTheme(0xADADAD, 0x878787, 0x7D7D7D, 0x7D7D7D, 0xFF0000))                             \
    X(ButtonPressed, ByTheme(0xADADAD, 0x878787, 0x7D7D7D, 0x7D7D7D, 0xFF0000))                            \
    X(ButtonOKNormal, ByTheme(0x4B4B4B, 0x4B4B4B, 0xE1E1E1, 0xE1E1E1, 0xFF0000))                           \
    X(ButtonOKPressed, ByTheme(0x4B4B4B, 0x4B4B4B, 0xE1E1E1, 0xE1E1E1, 0xFF0000))                          \
    X(ButtonHover, ByTheme(0xE6E6E6, 0xADADAD, 0x9E9E9E, 0x3D3D3D, 0xFF0000))                              \
    X(ButtonFocus, ByTheme(0x1E76E3, 0x1473E6, 0x1473E7, 0x0F64D2, 0xFF0000))                              \
    X(ButtonDisabled, ByTheme(0xE0E0E0, 0xADADAD, 0x5E5E5E, 0x474747, 0xFF0000))                           \
    X(ButtonText, ByTheme(0x292929, 0x0F0F0F, 0xF0F0F0, 0xE1E1E1, 0xFF0000))                               \
    X(ButtonTextPressed, ByTheme(0xFAFAFA, 0xDCDCDC, 0x323232, 0x323232, 0xFF0000))                        \
    X(RadioCheckFill, ByTheme(0xFCFCFC, 0xD1D1D1, 0x454545, 0x323232, 0xFF0000))                           \
    X(RadioCheckBorder, ByTheme(0xB1B1B1, 0x9D9D9D, 0x808080, 0x707070, 0xFF0000))                         \
    X(RadioCheckPressFill, ByTheme(0x303030, 0x404040, 0x383838, 0x242424, 0xFF0000))                      \
    X(RadioCheckPressBorder, ByTheme(0x303030, 0x404040, 0x727272, 0x666666, 0xFF0000))                    \
    X(RadioCheckDisabledFill, ByTheme(0xF0F0F0, 0xB8B8B8, 0x4D4D4D, 0x323232, 0xFF0000))                   \
    X(RadioCheckDisabledBorder, ByTheme(0xB5B5B5, 0x858585, 0x6F6F6F, 0x707070, 0xFF0000))                 \
    X(RadioCheckONFill, ByTheme(0x6C6C6C, 0x535353, 0xB3B3B3, 0xCCCCCC, 0xFF0000))                         \
    X(RadioCheckONFillPressed, ByTheme(0x303030, 0x404040, 0x878787, 0x707070, 0xFF0000))                  \
    X(RadioCheckONFillDisabled, ByTheme(0xB5B5B5, 0x858585, 0x707070, 0x707070, 0xFF0000))                 \
    X(RadioCheckDotCheckFill, ByTheme(0xFFFFFF, 0xFFFFFF, 0x3F3F3F, 0x323232, 0xFF0000))                   \
    X(RadioCheckFocusBorder, ByTheme(0x1E76E3, 0x1473E6, 0x1473E7, 0x0F64D2, 0xFF0000))                    \
    X(DropDownFill, ByTheme(0xFCFCFC, 0xD1D1D1, 0x454545, 0x292929, 0xFF0000))                             \
    X(DropDownBorder, ByTheme(0xCCCCCC, 0x949494, 0x666666, 0x474747, 0xFF0000))                           \
    X(DropDownPressFill, ByTheme(0xBFBFBF, 0x808080, 0x363636, 0x1F1F1F, 0xFF0000))                        \
    X(DropDownPressBorder, ByTheme(0xB3B3B3, 0x7A7A7A, 0x636363, 0x3E3E3E, 0xFF0000))                      \
    X(DropDownDisabledFill, ByTheme(0xFAFAFA, 0xBDBDBD, 0x4D4D4D, 0x292929, 0xFF0000))                     \
    X(DropDownDisabledBorder, ByTheme(0xE0E0E0, 0x9E9E9E, 0x5E5E5E, 0x474747, 0xFF0000))                   \
    X(DropDownArrow, ByTheme(0x787878, 0x616161, 0xCCCCCC, 0xCCCCCC, 0xFF0000))                            \
    X(DropDownFocusBorder, ByTheme(0x1E76E3, 0x1473E6, 0x1473E7, 0x0F64D2, 0xFF0000))                      \
    X(ComboItemRollover, ByTheme(0xEEEEEE, 0xEEEEEE, 0xEEEEEE, 0xEEEEEE, 0xFF0000))                        \
    X(SliderBackground, ByTheme(0xCCCCCC, 0x8F8F8F, 0x757575, 0x575757, 0xFF0000))                         \
    X(SliderKnobFill, ByTheme(0xF0F0F0, 0xF0F0F0, 0xF0F0F0, 0xF0F0F0, 0xFF0000))                           \
    X(SliderKnobFillRollover, ByTheme(0xF0F0F0, 0xF0F0F0, 0xF0F0F0, 0xF0F0F0, 0xFF0000))                   \
    X(SliderKnobFillPressed, ByTheme(0xF0F0F0, 0xF0F0F0, 0xF0F0F0, 0xF0F0F0, 0xFF0000))                    \
    X(SliderKnobOuterStroke, ByTheme(0xA4A4A4, 0xA4A4A4, 0x212121, 0x212121, 0xFF0000))                    \
    X(Divider, ByTheme(0xD9D9D9, 0x999999, 0x3E3E3E, 0x262626, 0xFF0000))                                  \
    X(EditTextBorder, ByTheme(0xADADAD, 0x808080, 0x7A7A7A, 0x666666, 0xFF0000))                           \
    X(EditTextBorderDisabled, ByTheme(0xDEDEDE, 0xADADAD, 0x666666, 0x3E3E3E, 0xFF0000))                   \
    X(AnglePicker, ByTheme(0x787878, 0x787878, 0xCCCCCC, 0xADADAD, 0xFF0000))                              \
    X(ScrollBarBackground, ByTheme(0xF2F2F2, 0xBABABA, 0x4A4A4A, 0x262626, 0xFF0000))                      \
    X(ScrollBarBackgroundDisabled, ByTheme(0xF2F2F2, 0xBABABA, 0x505050, 0x2C2C2C, 0xFF0000))              \
    X(ScrollBarKnob, ByTheme(0xCCCCCC, 0x949494, 0x696969, 0x3E3E3E, 0xFF0000))                            \
    X(ScrollBarArrow, ByTheme(0x787878, 0x787878, 0xCCCCCC, 0xA1A1A1, 0xFF0000))                           \
    X(ScrollBarButtonPressed, ByTheme(0xBFBFBF, 0xA1A1A1, 0x3B3B3B, 0x1A1A1A, 0xFF0000))

// The twelve 3-D colours as solid values, in the same place among the
// brushes and the pens.
#define DRAVON_DRAW_TOOLS_SOLID_3D(X)                                                                      \
    X(3DFace, Solid(Color_3DFace()))                                                                       \
    X(3DContent, Solid(Color_3DContent()))                                                                 \
    X(3DWorkspace, Solid(Color_3DWorkspace()))                                                             \
    X(3DDark, Solid(Color_3DDark()))                                                                       \
    X(3DDarkShadow, Solid(Color_3DDarkShadow()))                                                           \
    X(3DShadow, Solid(Color_3DShadow()))                                                                   \
    X(3DHighlight, Solid(Color_3DHighlight()))                                                             \
    X(3DLight, Solid(Color_3DLight()))                                                                     \
    X(3DTextNormal, Solid(Color_3DTextNormal()))                                                           \
    X(3DTextInvert, Solid(Color_3DTextInvert()))                                                           \
    X(3DTextDisabled, Solid(Color_3DTextDisabled()))                                                       \
    X(3DSelect, Solid(Color_3DSelect()))

// Brushes: X(name, brush). Solid(colour) is that colour in the ordinary draw
// mode; a brush read through its accessor is copied, sharing its data.
#define DRAVON_DRAW_TOOLS_BRUSHES(X)                                                                       \
    X(Black, Solid(CColor(0x000000)))                                                                      \
    X(White, Solid(CColor(0xFFFFFF)))                                                                      \
    X(Invert, CBrush(kDrawMode_Invert))                                                                    \
    X(Invert50, CBrush(HalfPattern(), kDrawMode_Invert))                                                   \
    DRAVON_DRAW_TOOLS_SOLID_3D(X)                                                                          \
    X(WindowFace, Brush_3DFace())                                                                          \
    X(WindowContent, Brush_3DContent())                                                                    \
    X(Workspace, Brush_3DWorkspace())                                                                      \
    X(ActiveBorder, Solid(Color_ActiveBorder()))                                                           \
    X(DimBorder, Solid(Color_DimBorder()))                                                                 \
    X(TabFaceFront, Solid(Color_TabForeground()))                                                          \
    X(TabFaceBack, Solid(Color_TabBackground()))                                                           \
    X(TabFaceFrontClicked, Solid(Color_TabForeground()))                                                   \
    X(TabFaceBackClicked, Solid(Color_TabBackground()))                                                    \
    X(TabBorderFront, Solid(Color_TabBorderFront()))                                                       \
    X(TabBehind, Solid(Color_TabBackground()))                                                             \
    X(TabLabelFront, Solid(Color_TabLabelFront()))                                                         \
    X(TabLabelBack, Solid(Color_TabLabelBack()))                                                           \
    X(TabLabelFrontClicked, Solid(Color_TabLabelFrontClicked()))                                           \
    X(TabLabelBackClicked, Solid(Color_TabLabelBackClicked()))                                             \
    X(Divider, Solid(Color_Divider()))

// Pens: X(name, pen). Solid(colour) is a 1-pixel pen of that colour in the
// ordinary draw mode (made 1 x -1, which the pen takes as 1 x 1); a pen read
// through its accessor is copied, sharing its data. TabBodyShadow copies the
// light pen, as TabBodyLight does.
#define DRAVON_DRAW_TOOLS_PENS(X)                                                                          \
    X(Black, Solid(CColor(0x000000)))                                                                      \
    X(White, Solid(CColor(0xFFFFFF)))                                                                      \
    X(Invert, CPen(1, 1, kDrawMode_Invert))                                                                \
    X(Invert50, CPen(HalfPattern(), 1, 1, kDrawMode_Invert))                                               \
    DRAVON_DRAW_TOOLS_SOLID_3D(X)                                                                          \
    X(WindowFace, CPen(kDrawTheme_OSTheme, 5, 0, 1, -1, kDrawMode_Normal))                                 \
    X(WindowContent, Pen_3DContent())                                                                      \
    X(Workspace, Pen_3DWorkspace())                                                                        \
    X(ActiveBorder, Solid(Color_ActiveBorder()))                                                           \
    X(DimBorder, Solid(Color_DimBorder()))                                                                 \
    X(TabBorderFront, Solid(Color_TabBorderFront()))                                                       \
    X(TabBorderBack, Pen_TabBorderFront())                                                                 \
    X(TabBorderLight, Pen_3DLight())                                                                       \
    X(TabBorderShadow, Pen_3DShadow())                                                                     \
    X(TabBodyLight, Pen_3DLight())                                                                         \
    X(TabBodyShadow, Pen_3DLight())

// Fonts: X(name, key group, style flags, default font). The group names the
// two localisation keys "$$$/private/Dravon/Font/Mac/<group>/Name" and
// ".../Size"; the default is a platform theme font (ThemeFont) or a spec of
// one (Spec: theme font, size, style), which a translation of the keys may
// replace. The name is also the font's EFont (kFont_<name>).
#define DRAVON_DRAW_TOOLS_FONTS(X)                                                                         \
    X(System, System, 0, ThemeFont(0))                                                                     \
    X(Application, Application, 0, ThemeFont(5))                                                           \
    X(UI, UI, 0, Spec(0, 0, 0))                                                                            \
    X(UIBold, UI, 1, Spec(4, 0, 1))                                                                        \
    X(UIItalic, UI, 2, Spec(0, 0, 2))                                                                      \
    X(UIBoldItalic, UI, 3, Spec(4, 0, 3))                                                                  \
    X(UILarge, UILarge, 0, Spec(0, 0, 0))                                                                  \
    X(UILargeBold, UILarge, 1, Spec(4, 0, 1))                                                              \
    X(UILargeItalic, UILarge, 2, Spec(0, 0, 2))                                                            \
    X(UILargeBoldItalic, UILarge, 3, Spec(4, 0, 3))                                                        \
    X(UIMedium, UIMedium, 0, Spec(1, 0, 0))                                                                \
    X(UIMediumBold, UIMedium, 1, Spec(2, 0, 1))                                                            \
    X(UIMediumItalic, UIMedium, 2, Spec(1, 0, 2))                                                          \
    X(UIMediumBoldItalic, UIMedium, 3, Spec(2, 0, 3))                                                      \
    X(UISmall, UISmall, 0, Spec(1, MinSize(10), 0))                                                        \
    X(UISmallBold, UISmall, 1, Spec(2, MinSize(10), 1))                                                    \
    X(UISmallItalic, UISmall, 2, Spec(1, MinSize(10), 2))                                                  \
    X(UISmallBoldItalic, UISmall, 3, Spec(2, MinSize(10), 3))                                              \
    X(UIMicro, UIMicro, 0, Spec(1, MinSize(9), 0))                                                         \
    X(UIMicroBold, UIMicro, 1, Spec(2, MinSize(9), 1))                                                     \
    X(UIMicroItalic, UIMicro, 2, Spec(1, MinSize(9), 2))                                                   \
    X(UIMicroBoldItalic, UIMicro, 3, Spec(2, MinSize(9), 3))

// Icons: X(name, resource), the 'PNGf' image of that name in the bundle.
#define DRAVON_DRAW_TOOLS_ICONS(X)                                                                         \
    X(SliderGrooveLeft, "SliderGrooveLeft.png")                                                            \
    X(SliderGrooveHMid, "SliderGrooveHMid.png")                                                            \
    X(SliderGrooveRight, "SliderGrooveRight.png")                                                          \
    X(SliderGrooveTop, "SliderGrooveTop.png")                                                              \
    X(SliderGrooveVMid, "SliderGrooveVMid.png")                                                            \
    X(SliderGrooveBottom, "SliderGrooveBottom.png")                                                        \
    X(Slider2GrooveLeft, "Slider2GrooveLeft.png")                                                          \
    X(Slider2GrooveHMid, "Slider2GrooveHMid.png")                                                          \
    X(Slider2GrooveRight, "Slider2GrooveRight.png")                                                        \
    X(Slider2GrooveTop, "Slider2GrooveTop.png")                                                            \
    X(Slider2GrooveVMid, "Slider2GrooveVMid.png")                                                          \
    X(Slider2GrooveBottom, "Slider2GrooveBottom.png")                                                      \
    X(Slider3GrooveLeft, "Slider3GrooveLeft.png")                                                          \
    X(Slider3GrooveHMid, "Slider3GrooveHMid.png")                                                          \
    X(Slider3GrooveRight, "Slider3GrooveRight.png")                                                        \
    X(Slider3GrooveTop, "Slider3GrooveTop.png")                                                            \
    X(Slider3GrooveVMid, "Slider3GrooveVMid.png")                                                          \
    X(Slider3GrooveBottom, "Slider3GrooveBottom.png")                                                      \
    X(IconTabFillTop, "IconTabFillTop.png")                                                                \
    X(IconTabFillTopFront, "IconTabFillTopFront.png")                                                      \
    X(IconTabFillBottom, "IconTabFillBottom.png")

// Icon sets: X(name, resource), the image family of that name, whose six
// state pictures the set loads under the current colour theme. The tab sets
// load the "Tb2" artwork, the flyout "ZUBFlyout.png"; the popout sets exist
// only in the Aqua interface (AquaOnly: no resource, an empty set,
// elsewhere).
#define DRAVON_DRAW_TOOLS_ICON_SETS(X)                                                                     \
    X(Plus, "Plus.png")                                                                                    \
    X(Minus, "Minus.png")                                                                                  \
    X(ZoomInMtn, "ZoomInMtn.png")                                                                          \
    X(ZoomOutMtn, "ZoomOutMtn.png")                                                                        \
    X(Flyout, "ZUBFlyout.png")                                                                             \
    X(FlyoutX, "FlyoutX.png")                                                                              \
    X(UpDnPopupArrows, "UpDnPopupArrows.png")                                                              \
    X(FolderClose, "FolderClose.png")                                                                      \
    X(FolderOpen, "FolderOpen.png")                                                                        \
    X(DiscloseChevronDown, "DiscloseChevronDown.png")                                                      \
    X(DiscloseChevronUp, "DiscloseChevronUp.png")                                                          \
    X(DiscloseRight, "DiscloseRight.png")                                                                  \
    X(DiscloseLeft, "DiscloseLeft.png")                                                                    \
    X(DiscloseDown, "DiscloseDown.png")                                                                    \
    X(Eye, "Eye.png")                                                                                      \
    X(New, "New.png")                                                                                      \
    X(Trash, "Trash.png")                                                                                  \
    X(PopoutRightAqua, AquaOnly("PopoutRightAqua.png"))                                                    \
    X(PopoutRightGraphite, AquaOnly("PopoutRightGraphite.png"))                                            \
    X(TabFrontLeftNoGrip, "Tb2FrontLeftNoGrip.png")                                                        \
    X(TabFrontLeftFill, "Tb2FrontLeftFill.png")                                                            \
    X(TabFrontCenter, "Tb2FrontCenter.png")                                                                \
    X(TabFrontCenterFill, "Tb2FrontCenterFill.png")                                                        \
    X(TabFrontRight, "Tb2FrontRight.png")                                                                  \
    X(TabFrontRightFill, "Tb2FrontRightFill.png")                                                          \
    X(TabBackLeft, "Tb2BackLeft.png")                                                                      \
    X(TabBackLeftFill, "Tb2BackLeftFill.png")                                                              \
    X(TabBackCenter, "Tb2BackCenter.png")                                                                  \
    X(TabBackCenterFill, "Tb2BackCenterFill.png")                                                          \
    X(TabBackRight, "Tb2BackRight.png")                                                                    \
    X(TabBackRightFill, "Tb2BackRightFill.png")                                                            \
    X(TabCycle, "Tb2Cycle.png")                                                                            \
    X(TabFlyoutShape, "Tb2FlyoutShape.png")                                                                \
    X(TabFlyoutShapeFill, "Tb2FlyoutShapeFill.png")                                                        \
    X(TabOptionFlyout, "Tb2OptionFlyout.png")                                                              \
    X(PopupDnArrowLg, "PopupDnArrowLg.png")                                                                \
    X(PopupDnArrowMd, "PopupDnArrowMd.png")                                                                \
    X(PopupDnArrowSm, "PopupDnArrowSm.png")                                                                \
    X(PopupLfArrowLg, "PopupLfArrowLg.png")                                                                \
    X(PopupLfArrowMd, "PopupLfArrowMd.png")                                                                \
    X(PopupLfArrowSm, "PopupLfArrowSm.png")                                                                \
    X(PopupRtArrowLg, "PopupRtArrowLg.png")                                                                \
    X(PopupRtArrowMd, "PopupRtArrowMd.png")                                                                \
    X(PopupRtArrowSm, "PopupRtArrowSm.png")                                                                \
    X(PopupUpArrowLg, "PopupUpArrowLg.png")                                                                \
    X(PopupUpArrowMd, "PopupUpArrowMd.png")                                                                \
    X(PopupUpArrowSm, "PopupUpArrowSm.png")                                                                \
    X(SliderDnButtonLg, "SliderDnButtonLg.png")                                                            \
    X(SliderDnButtonSm, "SliderDnButtonSm.png")                                                            \
    X(SliderLfButtonLg, "SliderLfButtonLg.png")                                                            \
    X(SliderLfButtonSm, "SliderLfButtonSm.png")                                                            \
    X(SliderRtButtonLg, "SliderRtButtonLg.png")                                                            \
    X(SliderRtButtonSm, "SliderRtButtonSm.png")                                                            \
    X(SliderUpButtonLg, "SliderUpButtonLg.png")                                                            \
    X(SliderUpButtonSm, "SliderUpButtonSm.png")                                                            \
    X(Slider2DnButton, "Slider2DnButton.png")                                                              \
    X(Slider2LfButton, "Slider2LfButton.png")                                                              \
    X(Slider2RtButton, "Slider2RtButton.png")                                                              \
    X(Slider2UpButton, "Slider2UpButton.png")                                                              \
    X(Slider3DnButton, "Slider3DnButton.png")                                                              \
    X(Slider3LfButton, "Slider3LfButton.png")                                                              \
    X(Slider3RtButton, "Slider3RtButton.png")                                                              \
    X(Slider3UpButton, "Slider3UpButton.png")                                                              \
    X(Dial, "Dial.png")                                                                                    \
    X(DialHub, "DialHub.png")                                                                              \
    X(BSB1H_Track, "BSB1H_Track.png")                                                                      \
    X(BSB1H_ThumbLeft, "BSB1H_ThumbLeft.png")                                                              \
    X(BSB1H_ThumbMid, "BSB1H_ThumbMid.png")                                                                \
    X(BSB1H_ThumbRight, "BSB1H_ThumbRight.png")                                                            \
    X(BSB1H_Grip, "BSB1H_Grip.png")                                                                        \
    X(BSB1H_BtnLeft, "BSB1H_BtnLeft.png")                                                                  \
    X(BSB1H_BtnRight, "BSB1H_BtnRight.png")                                                                \
    X(BSB1V_Track, "BSB1V_Track.png")                                                                      \
    X(BSB1V_ThumbTop, "BSB1V_ThumbTop.png")                                                                \
    X(BSB1V_ThumbMid, "BSB1V_ThumbMid.png")                                                                \
    X(BSB1V_ThumbBottom, "BSB1V_ThumbBottom.png")                                                          \
    X(BSB1V_Grip, "BSB1V_Grip.png")                                                                        \
    X(BSB1V_BtnUp, "BSB1V_BtnUp.png")                                                                      \
    X(BSB1V_BtnDown, "BSB1V_BtnDown.png")                                                                  \
    X(SBH_Background, "SBH_Background.png")                                                                \
    X(SBH_ThumbLeft, "SBH_ThumbLeft.png")                                                                  \
    X(SBH_ThumbMid, "SBH_ThumbMid.png")                                                                    \
    X(SBH_ThumbRight, "SBH_ThumbRight.png")                                                                \
    X(SBH_BtnLeft, "SBH_BtnLeft.png")                                                                      \
    X(SBH_BtnRight, "SBH_BtnRight.png")                                                                    \
    X(SBV_Background, "SBV_Background.png")                                                                \
    X(SBV_ThumbTop, "SBV_ThumbTop.png")                                                                    \
    X(SBV_ThumbMid, "SBV_ThumbMid.png")                                                                    \
    X(SBV_ThumbBottom, "SBV_ThumbBottom.png")                                                              \
    X(SBV_BtnUp, "SBV_BtnUp.png")                                                                          \
    X(SBV_BtnDown, "SBV_BtnDown.png")                                                                      \
    X(IconTabBox, "IconTabBox.png")                                                                        \
    X(IconTabFlyout, "IconTabFlyout.png")                                                                  \
    X(ZubTabBackCont, "ZubTabBackCont.png")                                                                \
    X(ZubTabBackEdge, "ZubTabBackEdge.png")                                                                \
    X(ZubTabFrontCont, "ZubTabFrontCont.png")                                                              \
    X(ZubTabFrontEdge, "ZubTabFrontEdge.png")                                                              \
    X(ZubTabDivider, "ZubTabDivider.png")                                                                  \
    X(ZubTabFlyoutD, "ZubTabFlyoutD.png")                                                                  \
    X(ZubTabFlyoutL, "ZubTabFlyoutL.png")
