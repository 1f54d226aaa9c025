#pragma once

#include "plat/ui/TextField.h"

namespace plat::ui {

// A password field: a text field that shows a bullet for each character of
// its text and edits itself (no shared field editor sees its text).
class SecureTextField : public TextField {
public:
    static constexpr char16_t kBullet = u'\u2022';

    SecureTextField(Rect frame, std::u16string text, bool editable) : TextField(frame, std::move(text), editable) {}

    TextView* fieldEditor() final { return nullptr; }

protected:
    std::u16string shownText() const override;
};

} // namespace plat::ui
