#pragma once

// What the combo box tests share: a window root that writes down the value
// messages and commands reaching it, and boxes filled from a list of item
// texts ("-" a divider, a leading "!" a disabled item).

#include <ostream>
#include <string>
#include <vector>

#include "controls/CComboBox.h"
#include "controls/CComboItem.h"
#include "core/CMessage.h"
#include "support/WindowRoot.h"

namespace Dravon::test {

// A value message as heard: a station message carries its three numbers.
struct HeardCombo {
    CObjID id;
    int kind;
    bool station;
    unsigned int now = 0, old = 0, atOpen = 0;
    friend bool operator==(HeardCombo const&, HeardCombo const&) = default;
};

inline void PrintTo(HeardCombo const& heard, std::ostream* out)
{
    *out << "{kind " << heard.kind;
    if (heard.station)
        *out << " station " << heard.now << " from " << heard.old << " at open " << heard.atOpen;
    *out << "}";
}

inline HeardCombo Plain(CObjID id, int kind) { return {id, kind, false}; }
inline HeardCombo Station(CObjID id, int kind, unsigned int now, unsigned int old, unsigned int atOpen)
{
    return {id, kind, true, now, old, atOpen};
}

// An active window root, a target, that hears the boxes' messages.
class ComboRoot : public WindowRoot {
public:
    ComboRoot(int width = 320, int height = 200) : WindowRoot(width, height, 100, 100, CView::kView_Target)
    {
        Activate();
    }
    bool HandleValue(CValueMessage const& message) override
    {
        if (auto const* station = dynamic_cast<CValMsg<unsigned int> const*>(&message))
            values.push_back(Station(message.ID(), message.Value(), station->NewValue(), station->PreviousValue(),
                                     station->StartValue()));
        else
            values.push_back(Plain(message.ID(), message.Value()));
        return true;
    }
    bool HandleCommand(CCommandMessage const& message) override
    {
        commands.push_back(message.ID());
        return true;
    }
    // Only the station messages.
    std::vector<HeardCombo> Stations() const
    {
        std::vector<HeardCombo> stations;
        for (HeardCombo const& heard : values)
            if (heard.station)
                stations.push_back(heard);
        return stations;
    }

    std::vector<HeardCombo> values;
    std::vector<CObjID> commands;
};

// Appends the items: "-" a divider, "!text" a disabled item.
inline void Fill(CComboBox& box, std::vector<std::string> const& items)
{
    for (std::string const& text : items) {
        if (text == "-")
            box.AppendDivider(false, false);
        else if (!text.empty() && text[0] == '!')
            box.AppendItem(new CComboItem(&box, CString(text.substr(1).c_str()), CComboItem::kDisabled, 0, nullptr),
                           false, false);
        else
            box.AppendTextItem(CString(text.c_str()), false, false);
    }
}

// The items' texts, dividers as "-".
inline std::vector<std::string> Texts(CComboBox const& box)
{
    std::vector<std::string> texts;
    for (unsigned int position = 1; position <= box.ItemCount(); ++position)
        texts.push_back(box.IsItemDivider(position) ? "-" : box.GetItemText(position).AsUTF8());
    return texts;
}

} // namespace Dravon::test
