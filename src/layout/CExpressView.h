#pragma once

#include <array>
#include <functional>

#include "core/CFlags.h"
#include "core/CNumber.h"
#include "core/CObjID.h"
#include "core/CPointL.h"
#include "core/CString.h"
#include "core/Forward.h"
#include "graphics/CIcon.h"
#include "graphics/CIconSet.h"
#include "layout/Forward.h"

namespace Dravon {

class CContext;
class CLyxaGenerator;
class CPane;
class CView;
class CWindow;

// How a view places its children, as the layout metrics hold it: 0 when the
// layout gave nothing, else column, row or offscreen.
enum ELyxaPlacement : int {
    kLyxaPlacement_None = 0,
    kLyxaPlacement_Column = 1,
    kLyxaPlacement_Row = 2,
    kLyxaPlacement_Offscreen = 3,
};

// An alignment as the layout metrics hold it: 0 when the layout gave
// nothing. The language's own codes (align_fill 1 ... align_right 5) map
// onto these.
enum ELyxaAlignment : int {
    kLyxaAlignment_None = 0,
    kLyxaAlignment_Start = 1, // left or top
    kLyxaAlignment_End = 2,   // right or bottom
    kLyxaAlignment_Center = 3,
    kLyxaAlignment_Fill = 4,
    kLyxaAlignment_Proportional = 5,
};

// The layout context: what turns a layout text into live views, and what
// builders and layout constructors read the statement they build through.
//
// It holds the 37 layout metrics of the statement being built (the codes
// 0 to 4 are 0 when not given, the others kUndefinedMetric), the places the
// builders need (owner, parent view, the window being built or filled, the
// context) and, while an evaluation runs, the generator that moves values
// between the parser's scopes and the metrics.
//
// The building operations each come four times: from a NUL-terminated text,
// from a block (copied and terminated), and from a 'LYXf' resource of the
// module's resource file by id or by name; a missing resource builds
// nothing. Every operation sets the fields it needs, evaluates, and clears
// them again, also when an exception passes.
//
// Parameter readers (Find, Get, Set and their global forms) work on the
// current read or write scope of the evaluation, or its global scope; with
// no evaluation running, Find answers false, Get the default and Set does
// nothing. Numbers are read from text in the C locale, whatever the
// process locale.
class CExpressView {
public:
    static constexpr int kMetricCount = 37;
    static constexpr int kUndefinedMetric = static_cast<int>(0x80000000u);

    // Indexes of the metrics.
    enum EMetric : int {
        kPlacement = 0,
        kHorizontal,
        kVertical,
        kChildHorizontal,
        kChildVertical,
        kWidth,
        kHeight,
        kLeft,
        kTop,
        kRight,
        kBottom,
        kLeftOffset,
        kTopOffset,
        kMargin,
        kMarginWidth,
        kMarginHeight,
        kMarginLeft,
        kMarginTop,
        kMarginRight,
        kMarginBottom,
        kOutset,
        kOutsetWidth,
        kOutsetHeight,
        kOutsetLeft,
        kOutsetTop,
        kOutsetRight,
        kOutsetBottom,
        kCushion,
        kCushionX,
        kCushionY,
        kCushionLeft,
        kCushionTop,
        kCushionRight,
        kCushionBottom,
        kSpacing,
        kInset,
        kTopInset,
    };

    CExpressView();
    CExpressView(CExpressView const&) = delete;
    CExpressView& operator=(CExpressView const&) = delete;
    ~CExpressView();

    // Codes 0, the rest undefined, every place null.
    void SetDefaultMetrics();

    int GetMetric(EMetric index) const { return mMetrics[index]; }
    void SetMetric(EMetric index, int value) { mMetrics[index] = value; }
    static bool IsDefined(int metric) { return metric != kUndefinedMetric; }
    // Reads the metrics from a scope (all reset first; nothing more without
    // one) and writes the defined ones into a scope (nothing without one).
    void ReadMetrics(CExpressionScope const* scope);
    void WriteMetrics(CExpressionScope* scope) const;

    // Code conversions between the language's codes and the metrics'.
    static ELyxaPlacement IntToPlacement(int value);
    static int PlacementToInt(ELyxaPlacement placement);
    static ELyxaAlignment IntToAlignment(int value, bool horizontal);
    static int AlignmentToInt(ELyxaAlignment alignment, bool horizontal);

    // Places.
    CLyxaGenerator* GetGenerator() const { return mGenerator; }
    CExecutable* GetOwner() const { return mOwner; }
    CView* GetParentView() const { return mParentView; }
    CWindow* GetTargetWindow() const { return mTargetWindow; }
    CWindow* GetWindow() const { return mWindow; }
    CContext* GetContext() const { return mContext; }
    void* GetClientData() const { return mClientData; }
    bool IsMeasuring() const { return mMeasureResult != nullptr; }
    void SetWindow(CWindow* window) { mWindow = window; }
    void SetContext(CContext* context) { mContext = context; }

    // Building. Make evaluates and answers the root view (null for a null
    // text); the others place it.
    CView* Make(char const* text);
    CView* MakeFromBlock(CBlock const& block);
    CView* MakeFromResourceID(short id);
    CView* MakeFromResourceName(char const* name);
    // A new window (owner null: the process); null, with nothing left
    // behind, when the root is not a window.
    CWindow* MakeWindow(char const* text, CExecutable* owner);
    CWindow* MakeWindowFromBlock(CBlock const& block, CExecutable* owner);
    CWindow* MakeWindowFromResourceID(short id, CExecutable* owner);
    CWindow* MakeWindowFromResourceName(char const* name, CExecutable* owner);
    // Fills an existing window; a root that is another view is deleted.
    void BuildWindow(char const* text, CWindow& window);
    void BuildWindowFromBlock(CBlock const& block, CWindow& window);
    void BuildWindowFromResourceID(short id, CWindow& window);
    void BuildWindowFromResourceName(char const* name, CWindow& window);
    // MakeWindow, then runs the window and deletes it, also when the run
    // throws.
    void RunWindow(char const* text, CExecutable* owner);
    void RunWindowFromBlock(CBlock const& block, CExecutable* owner);
    void RunWindowFromResourceID(short id, CExecutable* owner);
    void RunWindowFromResourceName(char const* name, CExecutable* owner);
    // Panes into an existing view; null when the root is not a pane.
    CPane* MakePane(char const* text, CView& parent, void* clientData);
    CPane* MakePaneFromBlock(CBlock const& block, CView& parent, void* clientData);
    CPane* MakePaneFromResourceID(short id, CView& parent, void* clientData);
    CPane* MakePaneFromResourceName(char const* name, CView& parent, void* clientData);
    // The root view's width and height, without creating views; what was
    // recorded when the evaluation throws (the exception goes no further).
    CPointL MeasurePane(char const* text, CWindow& window, void* clientData);
    CPointL MeasurePaneFromBlock(CBlock const& block, CWindow& window, void* clientData);
    CPointL MeasurePaneFromResourceID(short id, CWindow& window, void* clientData);
    CPointL MeasurePaneFromResourceName(char const* name, CWindow& window, void* clientData);

    // The builder dispatch of the generator's Calculate and Create.
    void DoCalculate(char const* className);
    CView* DoCreate(char const* className, CView* parent);
    void DoRecordMeasure();

    // Readers of the current read scope.
    bool Find_bool(char const* key, bool& value) const;
    bool Find_num32(char const* key, int& value) const;
    bool Find_unum32(char const* key, unsigned int& value) const;
    bool Find_floatT(char const* key, double& value) const;
    bool Find_TObjID(char const* key, CObjID& value) const;
    bool Find_TItemID(char const* key, CItemID& value) const;
    bool Find_TMenuID(char const* key, CMenuID& value) const;
    bool Find_CFlags8(char const* key, CFlags<unsigned char>& value) const;
    bool Find_CFlags16(char const* key, CFlags<unsigned short>& value) const;
    bool Find_CFlags32(char const* key, CFlags<unsigned int>& value) const;
    bool Find_CNumber(char const* key, CNumber& value) const;
    bool Find_CString(char const* key, CString& value) const;
    bool Find_CIcon(char const* key, CIcon& value) const;
    bool Find_CIconSet(char const* key, CIconSet& value) const;

    bool Get_bool(char const* key, bool defaultValue) const;
    int Get_num32(char const* key, int defaultValue) const;
    unsigned int Get_unum32(char const* key, unsigned int defaultValue) const;
    double Get_floatT(char const* key, double defaultValue) const;
    CObjID Get_TObjID(char const* key, CObjID defaultValue) const;
    CItemID Get_TItemID(char const* key, CItemID defaultValue) const;
    CMenuID Get_TMenuID(char const* key, CMenuID defaultValue) const;
    CFlags<unsigned char> Get_CFlags8(char const* key, CFlags<unsigned char> defaultValue) const;
    CFlags<unsigned short> Get_CFlags16(char const* key, CFlags<unsigned short> defaultValue) const;
    CFlags<unsigned int> Get_CFlags32(char const* key, CFlags<unsigned int> defaultValue) const;
    CNumber Get_CNumber(char const* key, CNumber const& defaultValue) const;
    CNumber Get_CNumber(char const* key) const;
    CString Get_CString(char const* key, CString const& defaultValue) const;
    CString Get_CString(char const* key) const;
    CIcon Get_CIcon(char const* key, CIcon const& defaultValue) const;
    CIcon Get_CIcon(char const* key) const;
    CIconSet Get_CIconSet(char const* key, CIconSet const& defaultValue) const;
    CIconSet Get_CIconSet(char const* key) const;

    // Hears the key of every integer read of the current read scope
    // (Find_num32, Find_unum32 and their Get_ forms, found or not): the
    // integer keys a builder asks of its statement. None by default.
    void SetIntegerKeyListener(std::function<void(char const* key)> listener)
    {
        mIntegerKeyListener = std::move(listener);
    }

    // Writers of the current write scope.
    void Set_bool(char const* key, bool value);
    void Set_num32(char const* key, int value);
    void Set_unum32(char const* key, unsigned int value);
    void Set_TObjID(char const* key, CObjID value);
    void Set_CFlags8(char const* key, CFlags<unsigned char> value);
    void Set_CFlags16(char const* key, CFlags<unsigned short> value);
    void Set_CFlags32(char const* key, CFlags<unsigned int> value);

    // The same on the evaluation's global scope.
    bool FindGlobal_bool(char const* key, bool& value) const;
    bool FindGlobal_num32(char const* key, int& value) const;
    bool FindGlobal_unum32(char const* key, unsigned int& value) const;
    bool FindGlobal_floatT(char const* key, double& value) const;
    bool FindGlobal_TObjID(char const* key, CObjID& value) const;
    bool FindGlobal_TItemID(char const* key, CItemID& value) const;
    bool FindGlobal_TMenuID(char const* key, CMenuID& value) const;
    bool FindGlobal_CFlags8(char const* key, CFlags<unsigned char>& value) const;
    bool FindGlobal_CFlags16(char const* key, CFlags<unsigned short>& value) const;
    bool FindGlobal_CFlags32(char const* key, CFlags<unsigned int>& value) const;
    bool FindGlobal_CNumber(char const* key, CNumber& value) const;
    bool FindGlobal_CString(char const* key, CString& value) const;
    bool FindGlobal_CIcon(char const* key, CIcon& value) const;
    bool FindGlobal_CIconSet(char const* key, CIconSet& value) const;

    bool GetGlobal_bool(char const* key, bool defaultValue) const;
    int GetGlobal_num32(char const* key, int defaultValue) const;
    unsigned int GetGlobal_unum32(char const* key, unsigned int defaultValue) const;
    double GetGlobal_floatT(char const* key, double defaultValue) const;
    CObjID GetGlobal_TObjID(char const* key, CObjID defaultValue) const;
    CItemID GetGlobal_TItemID(char const* key, CItemID defaultValue) const;
    CMenuID GetGlobal_TMenuID(char const* key, CMenuID defaultValue) const;
    CFlags<unsigned char> GetGlobal_CFlags8(char const* key, CFlags<unsigned char> defaultValue) const;
    CFlags<unsigned short> GetGlobal_CFlags16(char const* key, CFlags<unsigned short> defaultValue) const;
    CFlags<unsigned int> GetGlobal_CFlags32(char const* key, CFlags<unsigned int> defaultValue) const;
    CNumber GetGlobal_CNumber(char const* key, CNumber const& defaultValue) const;
    CNumber GetGlobal_CNumber(char const* key) const;
    CString GetGlobal_CString(char const* key, CString const& defaultValue) const;
    CString GetGlobal_CString(char const* key) const;
    CIcon GetGlobal_CIcon(char const* key, CIcon const& defaultValue) const;
    CIcon GetGlobal_CIcon(char const* key) const;
    CIconSet GetGlobal_CIconSet(char const* key, CIconSet const& defaultValue) const;
    CIconSet GetGlobal_CIconSet(char const* key) const;

    void SetGlobal_bool(char const* key, bool value);
    void SetGlobal_num32(char const* key, int value);
    void SetGlobal_unum32(char const* key, unsigned int value);
    void SetGlobal_TObjID(char const* key, CObjID value);
    void SetGlobal_CFlags8(char const* key, CFlags<unsigned char> value);
    void SetGlobal_CFlags16(char const* key, CFlags<unsigned short> value);
    void SetGlobal_CFlags32(char const* key, CFlags<unsigned int> value);

private:
    CExpressionScope const* ReadScope() const;
    CExpressionScope* WriteScope() const;
    CExpressionScope* GlobalScope() const;
    // Tells the listener the key when T is an integer type.
    template <class T>
    void HearKey(char const* key) const;
    // Clears every place, the client data and the measure result.
    void ClearPlaces();

    std::array<int, kMetricCount> mMetrics{};
    CLyxaGenerator* mGenerator = nullptr;
    CExecutable* mOwner = nullptr;
    CView* mParentView = nullptr;
    CWindow* mTargetWindow = nullptr;
    CWindow* mWindow = nullptr;
    CContext* mContext = nullptr;
    CPointL* mMeasureResult = nullptr;
    void* mClientData = nullptr;
    std::function<void(char const* key)> mIntegerKeyListener;
};

// Each makes a layout context on the stack and calls its member of the same
// form.
CPane* MakeLyxaPane(char const* text, CView& parent, void* clientData);
CPane* MakeLyxaPaneFromBlock(CBlock const& block, CView& parent, void* clientData);
CPane* MakeLyxaPaneFromResourceID(short id, CView& parent, void* clientData);
CPane* MakeLyxaPaneFromResourceName(char const* name, CView& parent, void* clientData);
CPointL MeasureLyxaPane(char const* text, CWindow& window, void* clientData);
CPointL MeasureLyxaPaneFromBlock(CBlock const& block, CWindow& window, void* clientData);
CPointL MeasureLyxaPaneFromResourceID(short id, CWindow& window, void* clientData);
CPointL MeasureLyxaPaneFromResourceName(char const* name, CWindow& window, void* clientData);

} // namespace Dravon
