#pragma once

// What the slider tests share: a window root and a pane that record the
// value messages their sliders send, and the bundle's artwork.

#include <functional>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "core/CMessage.h"
#include "controls/BundleArtwork.h"
#include "core/CNumber.h"
#include "layout/CPaneBuilder.h"
#include "support/WindowEvents.h"
#include "support/WindowRoot.h"
#include "views/CPane.h"
#include "windows/CPopup.h"

namespace Dravon::test {

// One value message as the root heard it: numbers only when it carried them.
struct SentValue {
    int kind = 0;
    double value = 0;
    double previous = 0;
    double start = 0;
    CObjID id;
    bool numbers = false;

    friend bool operator==(SentValue const& a, SentValue const& b)
    {
        return a.kind == b.kind && a.numbers == b.numbers && a.id == b.id
            && (!a.numbers || (a.value == b.value && a.previous == b.previous && a.start == b.start));
    }
    friend void PrintTo(SentValue const& sent, std::ostream* out)
    {
        *out << "{kind " << sent.kind;
        if (sent.numbers)
            *out << ": " << sent.value << ", " << sent.previous << ", " << sent.start;
        *out << "}";
    }
};

inline SentValue Numbers(int kind, double value, double previous, double start, CObjID id)
{
    return {kind, value, previous, start, id, true};
}

// A value message as a listener writes it down.
inline SentValue Heard(CValueMessage const& message)
{
    SentValue sent {message.Value(), 0, 0, 0, message.ID(), false};
    if (auto const* numbers = dynamic_cast<CValMsg<CNumber> const*>(&message)) {
        sent.value = numbers->NewValue();
        sent.previous = numbers->PreviousValue();
        sent.start = numbers->StartValue();
        sent.numbers = true;
    }
    return sent;
}

// The messages of one sender's id, in order.
inline std::vector<SentValue> SentFrom(std::vector<SentValue> const& values, CObjID const& id)
{
    std::vector<SentValue> from;
    for (SentValue const& sent : values)
        if (sent.id == id)
            from.push_back(sent);
    return from;
}

class RecordingRoot : public WindowRoot {
public:
    using WindowRoot::WindowRoot;

    bool HandleValue(CValueMessage const& message) override
    {
        values.push_back(Heard(message));
        return true;
    }
    std::vector<SentValue> From(CObjID const& id) const { return SentFrom(values, id); }

    std::vector<SentValue> values;
};

// A pane that writes down the value messages reaching it; targetable, as
// the panes holding controls are.
class ListeningPane : public CPane {
public:
    ListeningPane(CView& parent, CRectL const& frame) : CPane(parent, frame, CView::kView_Target, 0, CObjID()) {}

    bool HandleValue(CValueMessage const& message) override
    {
        values.push_back(Heard(message));
        if (onValue)
            onValue(values.back());
        return true;
    }
    std::vector<SentValue> From(CObjID const& id) const { return SentFrom(values, id); }

    std::vector<SentValue> values;
    // What the pane does on each message besides (nothing when empty).
    std::function<void(SentValue const&)> onValue;
};

// The pane that holds the controls of a dialog built from a layout text
// ("TestValueSheet"): it writes down the value messages that reach it, in
// one list that outlives the dialog's panes.
class ValueSheet : public CPane {
public:
    using CPane::CPane;

    bool HandleValue(CValueMessage const& message) override
    {
        heard.push_back(Heard(message));
        return true;
    }

    inline static std::vector<SentValue> heard;
};

inline CPaneBuilder<ValueSheet> gValueSheetBuilder("TestValueSheet");

// Each test of such a dialog, driven by the scripted user: the sheet's list
// starts empty, the popups left open close before the framework goes, and
// the bundle's artwork is there.
class ValueSheetDialogTest : public ScriptedUserTest {
protected:
    void SetUp() override
    {
        ScriptedUserTest::SetUp();
        ValueSheet::heard.clear();
    }
    void TearDown() override
    {
        CPopup::CloseAllPopups(false);
        ScriptedUserTest::TearDown();
    }

    BundleArtwork artwork;
};

// Each test of a slider gets an active window root of the size it asks for,
// which goes before the test ends.
class SliderTest : public UITest {
protected:
    void MakeRoot(int width, int height)
    {
        root = std::make_unique<RecordingRoot>(width, height, 100, 100);
        root->Activate();
    }
    void TearDown() override
    {
        root.reset();
        UITest::TearDown();
    }

    std::unique_ptr<RecordingRoot> root;
};

} // namespace Dravon::test
