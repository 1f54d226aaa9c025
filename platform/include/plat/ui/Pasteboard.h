#pragma once

#include <string>

namespace plat::ui {

// The pasteboard that cut, copy and paste share within the process: plain
// text in UTF-8, empty until something is copied. Each change counts up, so
// a reader can tell that the contents changed even to the same text.
class Pasteboard {
public:
    static Pasteboard& general();

    std::string const& string() const { return m_text; }
    void setString(std::string text);
    void clearContents();
    long changeCount() const { return m_changeCount; }

private:
    std::string m_text;
    long m_changeCount { 0 };
};

} // namespace plat::ui
