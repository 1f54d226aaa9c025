/*
 * Shows a picture with the current filter's title, description lines and version laid over it, and
 * closes on a click or on the OK or cancel key. DoBuild gathers the texts and creates the three
 * text controls, DoDispose deletes them, and Draw paints only the picture. Every way out goes
 * through SetClosing.
 */
#include "plugin_ui/PAboutBox.h"

#include "controls/CStaticText.h"
#include "graphics/CDrawTools.h"
#include "graphics/CFont.h"
#include "graphics/CSystemPort.h"
#include "graphics/TextOptions.h"
#include "host/PFilter.h"
#include "windows/CKeyboardMessage.h"
#include "windows/CWindowState.h"

namespace Project {
namespace {

// No title-bar controls. The box can take the focus, so that the OK and
// cancel keys reach it while it shows.
constexpr unsigned int kAboutFeatures = Dravon::kWin_CanTabStop | Dravon::kWin_CanTarget | Dravon::kWin_CanBullseye;

Dravon::CWindowState AboutState()
{
    return Dravon::CWindowState(Dravon::EMonitor(0), Dravon::CPointL(400, 350), Dravon::CPointL(-50, -33),
                                Dravon::CPointS(2, 2));
}

// The caller keeps the returned pointer, and DoDispose deletes it.
Dravon::CStaticText* MakeText(Dravon::CView& parent, Dravon::CRectL const& frame, Dravon::CString const& text,
                              Dravon::EFont font, Dravon::ETextAlign align, bool wrap)
{
    return new Dravon::CStaticText(parent, frame, 0, 0, Dravon::kID_NULL, text, Dravon::GetDrawToolsFont(font),
                                   align, Dravon::kAlign_Top, wrap, false);
}

} // namespace

PAboutBox::PAboutBox(Dravon::CExecutable* owner)
    : CDialog(owner, kAboutFeatures, AboutState(), Dravon::CObjID()),
      mPicture('PICn', "About.png")
{
}

PAboutBox::~PAboutBox() = default;

void PAboutBox::GetAboutInfo(Dravon::CString& title, std::vector<Dravon::CString>& lines, Dravon::CString& version)
{
    // With no current filter the arguments stay untouched, so the caller's default version
    // survives.
    PFilter* const filter = PFilter::Current();
    if (filter == nullptr)
        return;
    Dravon::CString line[3];
    filter->GetAboutInfo(title, line[0], line[1], line[2], version);
    // All three lines are appended, blank or not; DoBuild does the trimming.
    lines.insert(lines.end(), std::begin(line), std::end(line));
}

void PAboutBox::DoBuild()
{
    Dravon::CString title;
    std::vector<Dravon::CString> lines;
    Dravon::CString version("$$$/VeltranoPlugin/VersionString/Version23=Version 23.2.2");
    GetAboutInfo(title, lines, version);

    Dravon::CRectL bounds;
    GetBounds(bounds);
    title.ConvertYarlet();
    // The lines joined by line breaks; blank lines at the end say nothing.
    std::size_t count = lines.size();
    // Only trailing blanks go: "A", "", "B" keeps all three lines, while "A", "", "" leaves just
    // "A".
    while (count > 0 && lines[count - 1].IsEmpty())
        --count;
    Dravon::CString text;
    for (std::size_t i = 0; i < count; ++i) {
        // The break goes before each line but the first, so the text never ends in one.
        if (i > 0)
            text.Append(Dravon::CString("\n"));
        text.Append(Dravon::CString(lines[i]).ConvertYarlet());
    }
    version.ConvertYarlet();

    mTitle = MakeText(*this, Dravon::CRectL(bounds.left + 13, bounds.bottom - 130, bounds.right - 13, bounds.bottom - 110),
                      title, Dravon::kFont_UILargeBold, Dravon::kAlign_Center, false);
    mLines = MakeText(*this, Dravon::CRectL(bounds.left + 13, bounds.bottom - 100, bounds.right - 13, bounds.bottom - 8),
                      text, Dravon::kFont_UISmall, Dravon::kAlign_Center, true);
    mVersion = MakeText(*this, Dravon::CRectL(bounds.right - 300, bounds.top + 190, bounds.right - 13, bounds.top + 210),
                        version, Dravon::kFont_UISmall, Dravon::kAlign_Right, false);
}

void PAboutBox::DoDispose()
{
    // Each pointer is nulled after its delete, so a repeated call deletes nothing.
    delete mVersion;
    mVersion = nullptr;
    delete mLines;
    mLines = nullptr;
    delete mTitle;
    mTitle = nullptr;
}

void PAboutBox::Draw(Dravon::CViewState const& state)
{
    Dravon::CSystemPort* const port = GetPort();
    if (port == nullptr)
        return;
    Dravon::CRectL bounds;
    GetBounds(bounds);
    port->Plot(mPicture, bounds);
}

void PAboutBox::ClickView(Dravon::CMouseClick const& click)
{
    SetClosing(true);
    // Naming CView bypasses any override in the classes between.
    CView::ClickView(click);
}

void PAboutBox::Click(Dravon::CMouseClick const& click) { SetClosing(true); }

bool PAboutBox::HandleKeyboard(Dravon::CKeyboardMessage const& message)
{
    // Other keys, and keys arriving while the box is hidden, inactive or disabled, go on to
    // CWindow.
    if (IsVisible() && IsActive() && IsAble() && (message.IsOK() || message.IsCancel())) {
        SetClosing(true);
        return true;
    }
    return CWindow::HandleKeyboard(message);
}

} // namespace Project
