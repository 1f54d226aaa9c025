#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "plat/loop/Clock.h"
#include "plat/loop/RunLoop.h"
#include "plat/testing/KeyboardLayouts.h"
#include "plat/testing/User.h"
#include "plat/ui/Application.h"
#include "plat/ui/KeyboardLayout.h"
#include "support/XkbData.h"

namespace {

using namespace plat::ui;
using plat::testing::KeyboardLayoutOverride;
using plat::testing::User;

// The letters a French keyboard moves, on their US key codes.
KeyboardLayout const& Azerty()
{
    static KeyboardLayout const layout("French",
        {
            { kKeyQ, u'a', u'A' }, { kKeyW, u'z', u'Z' }, { kKeyA, u'q', u'Q' }, { kKeyZ, u'w', u'W' },
            { kKeySemicolon, u'm', u'M' }, { kKeyM, u',', u'?' },
        });
    return layout;
}

// The US layout's keys against what xkb-data's US layout types on the keys
// with those codes (by the key codes of an Apple keyboard): the same keys,
// the same characters.
TEST(KeyboardLayout, TheUSLayoutTypesWhatXkbDataSays)
{
    std::map<std::string, int> const codes = Dravon::test::PlatformKeyCodesByXkbName();
    auto const symbols = Dravon::test::XkbSymbols("us", "basic");
    ASSERT_FALSE(codes.empty() || symbols.empty())
        << "xkb-data is missing under '" << Dravon::test::XkbDirectory() << "' (scripts/setup.sh installs it)";

    std::map<int, std::pair<char16_t, char16_t>> expected;
    for (auto const& [name, typed] : symbols) {
        auto const code = codes.find(name);
        ASSERT_NE(code, codes.end()) << name;
        expected[code->second] = typed;
    }
    std::map<int, std::pair<char16_t, char16_t>> ours;
    for (KeyboardLayout::Key const& key : KeyboardLayout::us().keys())
        ours[key.code] = { key.plain, key.shifted };
    EXPECT_EQ(ours, expected);
}

TEST(KeyboardLayout, TranslatesEveryKeyCode)
{
    struct Row {
        char const* name;
        KeyCode code;
        bool shift;
        std::optional<std::u16string> typed;
    } const rows[] = {
        { "a letter", kKeyA, false, u"a" },
        { "a letter with shift", kKeyA, true, u"A" },
        { "a shifted sign", kKey2, true, u"@" },
        { "Return, which every layout shares", kKeyReturn, false, u"\r" },
        { "a keypad digit", kKeyKeypad5, false, u"5" },
        { "a function key's private character", kKeyF1, false, u"\xF704" },
        { "a modifier key types nothing", kKeyCommand, false, u"" },
        { "a code no key has", 110, false, u"" },
        { "a code past the keyboard", 128, false, std::nullopt },
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(KeyboardLayout::us().translate(row.code, row.shift), row.typed);
    }
}

// Takes the key-down events a program would see, until none comes.
std::vector<std::pair<KeyCode, std::u16string>> KeysDown()
{
    std::vector<std::pair<KeyCode, std::u16string>> keys;
    while (EventPtr const e = Application::shared().nextEvent(kEventMaskAny, plat::loop::Clock::now() + 1.0,
                                                              plat::loop::kDefaultMode, true)) {
        if (e->type == EventType::KeyDown)
            keys.emplace_back(e->keyCode, e->characters);
    }
    return keys;
}

TEST(KeyboardLayout, TheCurrentLayoutIsReplaceable)
{
    using Keys = std::vector<std::pair<KeyCode, std::u16string>>;
    EXPECT_EQ(KeyboardLayout::current(), &KeyboardLayout::us());
    {
        KeyboardLayoutOverride const french(&Azerty());
        EXPECT_EQ(KeyboardLayout::current(), &Azerty());
        // The French keys type the letters they carry; the rest is as ever.
        EXPECT_EQ(KeyboardLayout::current()->translate(kKeyQ, false), u"a");
        EXPECT_EQ(KeyboardLayout::current()->translate(kKeyReturn, false), u"\r");
        User::typeText("aq,");
        EXPECT_EQ(KeysDown(), (Keys { { kKeyQ, u"a" }, { kKeyA, u"q" }, { kKeyM, u"," } }));
        {
            KeyboardLayoutOverride const none(nullptr);
            EXPECT_EQ(KeyboardLayout::current(), nullptr);
            // Without a layout the keyboard still types, on the US places.
            User::typeText("aq");
            EXPECT_EQ(KeysDown(), (Keys { { kKeyA, u"a" }, { kKeyQ, u"q" } }));
        }
        EXPECT_EQ(KeyboardLayout::current(), &Azerty());
    }
    EXPECT_EQ(KeyboardLayout::current(), &KeyboardLayout::us());
}

} // namespace
