/*
 * Describes a plug-in's window and its whole tree of views as nested action descriptors, in answer
 * to a host event. AnswerViewInfo recognises the event, finds the window and makes the root
 * descriptor; the window's entries and then those of its views go into that same descriptor.
 * Writing passes through Writer, which resolves keys and leaves out what it cannot write, so a
 * missing suite thins the answer instead of failing it. Child views recurse through lists of
 * nested descriptors, and a failure that throws frees the root before 0 is returned.
 */
#include "host/ViewInfo.h"

#include <iterator>

#include "controls/CButton.h"
#include "controls/CEditNumber.h"
#include "core/CString.h"
#include "core/NumericUtilities.h"
#include "host/CImagrixPlugin.h"
#include "views/CPane.h"
#include "windows/CWindow.h"
#include "windows/CWindowState.h"

namespace Dravon {

namespace {

// A key: a four-character code, or a string identifier that the host's
// action control turns into one.
struct Key {
    // Both constructors are implicit, so a call can pass a four-character code or a string literal
    // directly. A null id marks the key as a ready code.
    constexpr Key(std::uint32_t code) : code(code) {}
    constexpr Key(char const* id) : id(id) {}
    std::uint32_t code = 0;
    char const* id = nullptr;
};

// The texts of a number, and the text of any number without one.
struct Names {
    char const* const* names;
    int count;
    char const* unexpected;

    // The range test keeps an unknown value from indexing past the table: with four names, 4 and
    // -1 both give the fallback text.
    char const* operator()(int value) const { return value >= 0 && value < count ? names[value] : unexpected; }
};

// Taking the array by reference lets the compiler count its entries, so a name added to a table
// needs no separate count.
template <std::size_t N>
constexpr Names Named(char const* const (&names)[N], char const* unexpected)
{
    return Names {names, static_cast<int>(N), unexpected};
}

// Position is meaning in these four tables: the number a control reports is the index, so kind 1
// is written as "checkButton". Reordering or inserting a name changes the text for existing
// values.
char const* const kKindNames[] = {"pushButton", "checkButton", "radioButton", "ctaGroupButton"};
char const* const kValueNames[] = {"off", "on", "neutral"};
char const* const kStateNames[] = {"normal", "press", "rollover", "inactive", "disabled", "disactive"};
char const* const kStyleNames[] = {"default", "bevel",      "push",       "check",      "radio", "round",
                                   "smallCheck", "smallRadio", "smallRound", "disclosure", "tool",  "none"};

// Writes entries into one descriptor through the plug-in's suites. An entry
// whose key cannot be made, or whose suite is missing, is left out.
class Writer {
public:
    // The suites may be null and are tested at the point of use. Without the descriptor suite
    // nothing is written, without the list suite only lists are lost, and without the control
    // suite only entries with string keys.
    Writer(CImagrixPlugin& plugin, QZActionDescriptor descriptor)
        : mPlugin(plugin)
        , mDescriptors(plugin.GetQZActionDescriptorProcs())
        , mControl(plugin.GetQZBasicActionControlProcs())
        , mLists(plugin.GetQZActionListProcs())
        , mDescriptor(descriptor)
    {
    }

    CImagrixPlugin& Plugin() const { return mPlugin; }
    bool CanWrite() const { return mDescriptors != nullptr && mDescriptor != nullptr; }

    void Integer(Key key, std::int32_t value)
    {
        // The code is set only when Code succeeds, and the && order ensures that it is read only
        // then. The other simple writers work the same way.
        std::uint32_t code;
        if (CanWrite() && Code(key, code))
            mDescriptors->PutInteger(mDescriptor, code, value);
    }
    void Float(Key key, double value)
    {
        std::uint32_t code;
        if (CanWrite() && Code(key, code))
            mDescriptors->PutFloat(mDescriptor, code, value);
    }
    void Boolean(Key key, bool value)
    {
        std::uint32_t code;
        if (CanWrite() && Code(key, code))
            mDescriptors->PutBoolean(mDescriptor, code, value ? 1 : 0);
    }
    void String(Key key, char const* value)
    {
        std::uint32_t code;
        if (CanWrite() && Code(key, code))
            mDescriptors->PutString(mDescriptor, code, value);
    }
    void String(Key key, CString const& value) { String(key, value.AsUTF8()); }
    void Yarlet(Key key, YarletRef value)
    {
        std::uint32_t code;
        if (CanWrite() && Code(key, code))
            mDescriptors->PutYarletString(mDescriptor, code, value);
    }
    // A nested descriptor of class 'null', filled by `fill` with a writer of
    // its own, put under the key and freed.
    template <class Fill>
    void Object(Key key, Fill fill)
    {
        // The key is resolved before anything is made, so an entry that has to be left out leaves
        // no nested descriptor to free.
        std::uint32_t code;
        if (!CanWrite() || !Code(key, code))
            return;
        QZActionDescriptor nested = nullptr;
        if (mDescriptors->Make(&nested) != kSPNoError || nested == nullptr)
            return;
        // The inner writer has the same plug-in but its own target, so `fill` can use the same
        // calls, nested objects included, without touching the outer descriptor.
        Writer inner(mPlugin, nested);
        fill(inner);
        mDescriptors->PutObject(mDescriptor, code, kClassNull, nested);
        mDescriptors->Free(nested);
    }
    void Rectangle(Key key, CRectL const& rect)
    {
        // Capturing by reference works because Object calls the function before it returns and
        // does not keep it.
        Object(key, [&rect](Writer& inner) {
            inner.Integer(FourCharCode("Top "), rect.top);
            inner.Integer(FourCharCode("Left"), rect.left);
            inner.Integer(FourCharCode("Rght"), rect.right);
            inner.Integer(FourCharCode("Btom"), rect.bottom);
        });
    }
    // A list of nested descriptors of class 'null', one for each item that
    // `fill` is given, put under the key and freed.
    template <class Fill>
    void List(Key key, unsigned int count, Fill fill)
    {
        std::uint32_t code;
        if (!CanWrite() || mLists == nullptr || !Code(key, code))
            return;
        QZActionList list = nullptr;
        if (mLists->Make(&list) != kSPNoError || list == nullptr)
            return;
        for (unsigned int index = 0; index < count; ++index) {
            QZActionDescriptor item = nullptr;
            // An item that cannot be made is passed over without calling `fill`, so the list can
            // be shorter than `count` and later items move up a place.
            if (mDescriptors->Make(&item) != kSPNoError || item == nullptr)
                continue;
            fill(index, item);
            mLists->PutObject(list, kClassNull, item);
            mDescriptors->Free(item);
        }
        mDescriptors->PutList(mDescriptor, code, list);
        mLists->Free(list);
    }

private:
    // Four-character keys pass straight through and need no suite; string keys depend on the
    // host's lookup, and a failed lookup drops just that entry.
    bool Code(Key key, std::uint32_t& code) const
    {
        if (key.id == nullptr) {
            code = key.code;
            return true;
        }
        return mControl != nullptr && mControl->StringIDToTypeID(key.id, &code) == kSPNoError;
    }

    CImagrixPlugin& mPlugin;
    QZActionDescriptorProcs const* mDescriptors;
    QZBasicActionControlProcs const* mControl;
    QZActionListProcs const* mLists;
    QZActionDescriptor mDescriptor;
};

void WriteButton(Writer& out, CButtonControl& button)
{
    out.String(FourCharCode("Type"), "button");
    out.String(FourCharCode("Knd "), Named(kKindNames, "unexpected button kind")(button.Kind()));
    out.String(FourCharCode("Vl  "), Named(kValueNames, "unexpected button value")(button.Value()));
    // State and style exist only on custom buttons; any other button ends with type, kind and
    // value.
    auto* const custom = dynamic_cast<CCustomButton*>(&button);
    if (custom == nullptr)
        return;
    out.String(FourCharCode("Stte"), Named(kStateNames, "unexpected button state")(custom->ButtonState()));
    // A custom button without a skin of its own has the default style.
    auto const* const skinned = dynamic_cast<CButton const*>(custom);
    int const style = skinned != nullptr ? skinned->GetStyle() : kButtonStyle_Default;
    out.String(FourCharCode("Styl"), Named(kStyleNames, "unexpected button style")(style));
}

void WriteEditString(Writer& out, CEditString& field)
{
    out.String(FourCharCode("Type"), "editString");
    out.Boolean("isEditable", field.IsEditable());
    out.String("string", field.GetString());
    bool const selection = field.HasSelection();
    out.Boolean("hasSelection", selection);
    // The range is written only when there is a selection, so a reader should test "hasSelection"
    // before looking for it.
    if (selection) {
        int start = 0;
        int end = 0;
        field.GetSelection(start, end);
        out.Object(FourCharCode("fsel"), [start, end](Writer& inner) {
            inner.Integer("start", start);
            inner.Integer("end", end);
        });
    }
    out.Boolean("hasFrame", field.IsFramed());
    out.Boolean("canUndo", field.CanUndo());
    out.Boolean("canPaste", field.CanPaste());
}

void WriteEditNumber(Writer& out, CEditNumber& field)
{
    out.String(FourCharCode("Type"), "editNumber");
    out.String("string", field.GetString());
    double const value = field.GetValue();
    double const minimum = field.GetMinimum();
    double const maximum = field.GetMaximum();
    // The value and both limits are each written twice, once through RoundF as a 32-bit integer
    // and once unrounded, so a fraction survives only in the float entries.
    out.Integer("integerValue", static_cast<std::int32_t>(RoundF(value)));
    out.Float("floatValue", value);
    out.Integer("integerMinimum", static_cast<std::int32_t>(RoundF(minimum)));
    out.Float("floatMinimum", minimum);
    out.Integer("integerMaximum", static_cast<std::int32_t>(RoundF(maximum)));
    out.Float("floatMaximum", maximum);
    out.Boolean("mixed", field.GetMixed());
    out.Boolean("canScrub", field.CanScrub());
    out.Boolean("valueInRange", field.IsValueInRange());
}

// Writes one view and then its descendants, depth first. The common entries come before those of
// the particular control class.
void WriteView(Writer& out, CView& view)
{
    out.String(FourCharCode("Nm  "), view.ID().GetNameString());
    CRectL bounds;
    view.GetView(bounds);
    // Converts the rectangle in place, so views at any depth report their bounds in one shared
    // coordinate system.
    view.LocalToGlobal(bounds);
    out.Rectangle("globalBounds", bounds);
    out.Boolean(FourCharCode("Vsbl"), view.IsVisible());
    out.Boolean(FourCharCode("enab"), view.IsEnabled());
    out.Boolean("minimized", view.IsMinimized());
    out.Boolean("maximized", view.IsMaximized());
    out.Boolean("isCapable", view.IsCapable());
    out.Boolean("isTarget", view.IsTargetView());
    out.Boolean(FourCharCode("Fcs "), view.IsBullseyeView());

    // These are separate tests, not an else chain: a view that matches more than one class gets
    // the entries of each, and the later ones reuse keys such as "string".
    if (auto* const button = dynamic_cast<CButtonControl*>(&view))
        WriteButton(out, *button);
    if (auto* const field = dynamic_cast<CEditString*>(&view))
        WriteEditString(out, *field);
    if (auto* const number = dynamic_cast<CEditNumber*>(&view))
        WriteEditNumber(out, *number);

    unsigned int const children = view.ChildCount();
    // A view without children gets no "subViews" entry at all, rather than an empty list.
    if (children == 0)
        return;
    // Each child gets a descriptor and a writer of its own, so the same keys can repeat at every
    // level without colliding.
    out.List("subViews", children, [&](unsigned int index, QZActionDescriptor item) {
        Writer inner(out.Plugin(), item);
        WriteView(inner, *view.GetChild(index));
    });
}

} // namespace

// The plug-in and window are used without a null test, so the caller must check them first. The
// result is true even when entries were left out.
bool GetWindowInfo(CImagrixPlugin* plugin, CWindow* window, QZActionDescriptor& descriptor)
{
    Writer out(*plugin, descriptor);
    UIHooksSuite4 const* const hooks = plugin->GetUIHooksSuite4();
    VQYarletSuite1 const* const yarlets = plugin->GetVQYarletSuite();
    // The name is released through the Yarlet suite: without it the name is
    // not asked for.
    if (hooks != nullptr && hooks->GetPluginName != nullptr && yarlets != nullptr && yarlets->Release != nullptr) {
        YarletRef name = nullptr;
        // The name is released only after it has been written, and only when the host really gave
        // one.
        if (hooks->GetPluginName(plugin->GetSPRef(), &name) == kSPNoError && name != nullptr) {
            out.Yarlet("filter", name);
            yarlets->Release(name);
        }
    }
    CWindowState state;
    window->GetWindowState(state);
    // These bounds come from the window state, apart from the "globalBounds" that the view pass
    // adds for the same window.
    out.Rectangle("bounds", state.UserBounds());
    return true;
}

bool GetViewInfo(CImagrixPlugin* plugin, CView* view, QZActionDescriptor& descriptor)
{
    Writer out(*plugin, descriptor);
    WriteView(out, *view);
    return true;
}

// Returns 1 with a filled descriptor, which then passes to the caller because it is not freed
// here, or 0 when there is no answer.
std::int32_t AnswerViewInfo(CImagrixPlugin* plugin, QZActionDescriptor* descriptor, std::uint32_t event,
                            CWindow* (*findWindow)(CImagrixPlugin& plugin))
{
    if (descriptor == nullptr || plugin == nullptr)
        return 0;
    QZActionDescriptorProcs const* const descriptors = plugin->GetQZActionDescriptorProcs();
    QZBasicActionControlProcs const* const control = plugin->GetQZBasicActionControlProcs();
    if (descriptors == nullptr || control == nullptr)
        return 0;
    bool made = false;
    try {
        std::uint32_t eventID = 0;
        std::uint32_t viewInfoID = 0;
        control->StringIDToTypeID("event", &eventID);
        // Another event leaves here before the caller's descriptor variable is touched.
        if (control->StringIDToTypeID("getViewInfo", &viewInfoID) != kSPNoError || viewInfoID != event)
            return 0;
        *descriptor = nullptr;
        CWindow* const window = findWindow(*plugin);
        if (window == nullptr)
            return 0;
        if (descriptors->Make(descriptor) != kSPNoError || *descriptor == nullptr) {
            *descriptor = nullptr;
            return 0;
        }
        // From here on the descriptor is this function's to free if something throws.
        made = true;
        // Both passes fill the same root; the window goes in again as a view, so it is the top of
        // the view tree.
        bool const answered = GetWindowInfo(plugin, window, *descriptor) && GetViewInfo(plugin, window, *descriptor);
        return answered ? 1 : 0;
    } catch (...) {
        // The exception stops here. Freeing and then clearing the descriptor means that the caller
        // is not left with a stale handle beside the 0.
        if (made && *descriptor != nullptr)
            descriptors->Free(*descriptor);
        *descriptor = nullptr;
        return 0;
    }
}

} // namespace Dravon
