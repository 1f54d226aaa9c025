#pragma once

#include <string>

namespace plat::ui {

// A menu of the platform, as far as the framework's desktop asks of one so
// far: the application's main menu lays itself out and updates its items,
// and tells the height of the menu bar it makes.
class Menu {
public:
    explicit Menu(std::string title = std::string()) : m_title(std::move(title)) {}
    Menu(Menu const&) = delete;
    Menu& operator=(Menu const&) = delete;

    std::string const& title() const { return m_title; }
    // The menu bar's height while this is the application's main menu and
    // there is a screen; 0 otherwise.
    double menuBarHeight() const;
    void sizeToFit() { ++m_layouts; }
    void update() { ++m_updates; }
    // How often each was asked.
    int layoutCount() const { return m_layouts; }
    int updateCount() const { return m_updates; }

private:
    std::string m_title;
    int m_layouts { 0 };
    int m_updates { 0 };
};

} // namespace plat::ui
