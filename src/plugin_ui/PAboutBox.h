#pragma once

#include <vector>

#include "core/CString.h"
#include "graphics/CIcon.h"
#include "windows/CDialog.h"

namespace Dravon {
class CStaticText;
}

namespace Project {

// The About window of a filter plug-in: a fixed 400 x 350 dialog that shows
// the picture "About.png" over its whole area, with the filter's title, its
// lines and its version written over it, and closes on any click, OK key
// or cancel key.
class PAboutBox : public Dravon::CDialog {
public:
    explicit PAboutBox(Dravon::CExecutable* owner);
    ~PAboutBox() override;

    // The current filter plug-in's title, three lines (appended to `lines`)
    // and version; left as they are without a filter plug-in.
    virtual void GetAboutInfo(Dravon::CString& title, std::vector<Dravon::CString>& lines, Dravon::CString& version);

    // The texts, once built; null before.
    Dravon::CStaticText* GetTitleText() const { return mTitle; }
    Dravon::CStaticText* GetLinesText() const { return mLines; }
    Dravon::CStaticText* GetVersionText() const { return mVersion; }
    Dravon::CIcon const& GetPicture() const { return mPicture; }

    void Draw(Dravon::CViewState const& state) override;
    void ClickView(Dravon::CMouseClick const& click) override;
    void Click(Dravon::CMouseClick const& click) override;
    bool HandleKeyboard(Dravon::CKeyboardMessage const& message) override;

protected:
    // The title, lines and version texts over the picture.
    void DoBuild() override;
    void DoDispose() override;

private:
    Dravon::CIcon mPicture;
    Dravon::CStaticText* mTitle = nullptr;
    Dravon::CStaticText* mLines = nullptr;
    Dravon::CStaticText* mVersion = nullptr;
};

} // namespace Project
