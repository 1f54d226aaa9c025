/*
 * Runs an application through launch, Apple events, document changes and shutdown, and compares
 * the steps it took with an expected list. Some tests go through RunMain, where the application
 * comes from gMakeApplication by way of CApplication::Create; others build a TestApplication as a
 * local and hand it events with Deliver or ask it directly. The overridden hooks append a word to
 * the fixture's log, so the order of the log is the order of the calls. Where a test expects the
 * event loop to run, a quit event is queued beforehand or requested during the start step.
 */
#include "core/CApplication.h"

#include <fstream>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/CAppleEvent.h"
#include "core/CDocument.h"
#include "core/CFile.h"
#include "core/CMessage.h"
#include "core/CReporter.h"
#include "core/CService.h"
#include "core/CommandIDs.h"
#include "plat/testing/AppleEvents.h"
#include "plat/testing/FileSandbox.h"
#include "plat/testing/Processes.h"
#include "plat/testing/Resources.h"
#include "plat/ui/AppleEvent.h"
#include "plat/ui/Application.h"
#include "plat/ui/ApplicationDelegate.h"
#include "support/Text.h"

namespace Dravon {
namespace {

using Log = std::vector<std::string>;
using plat::testing::AppleEvents;
using plat::ui::AEDesc;

// What the test program's factory makes; nothing unless a test says.
std::function<CApplication*()> gMakeApplication;

} // namespace

// Main gets its application from this factory. With no function set it answers null, because
// calling an empty std::function would throw std::bad_function_call. The definition stands between
// two unnamed namespaces since a member of a Dravon class cannot be defined inside one of them.
CApplication* CApplication::Create() { return gMakeApplication ? gMakeApplication() : nullptr; }

namespace {

// An application that notes each step of its life and each request.
class TestApplication : public CApplication {
public:
    // Keeps a reference to the caller's log, so the log must outlive the application.
    explicit TestApplication(Log& log) : mLog(log) {}

    // Runs after a step has been logged. Tests use it to throw or to ask for quit at a chosen
    // step.
    std::function<void(std::string const&)> onStep;
    // The answer InitInstance gives; false makes main stop before Initialize.
    bool initInstance = true;

    // The comma operator logs the step first and then yields initInstance as the result.
    bool InitInstance() override { return Note("init instance"), initInstance; }
    void Initialize() override { Note("initialize"); }
    void Start() override
    {
        Note("start");
        // The base runs after the note, so whatever onStep does at "start" comes before it. An
        // exception thrown there means the base Start is not reached.
        CApplication::Start();
    }
    void Exit() override
    {
        Note("exit");
        // The fixture resets the main result to 0 and this is the one place that sets 7, so a 7
        // from main proves that Exit ran and that its result was read afterwards.
        SetMainResult(7);
    }
    void HandleOpenApplication() override { Note("open application"); }
    void HandleReopenApplication() override { Note("reopen"); }
    bool HandleQuitApplication() override
    {
        Note("quit");
        // The answer is left to the base class, so the tests exercise its own decision about
        // quitting.
        return CApplication::HandleQuitApplication();
    }
    void HandleOpenFile(CFile const& file) override { Note("open " + test::Text(file.Name())); }
    void HandlePrintFile(CFile const& file) override { Note("print " + test::Text(file.Name())); }
    void CurrentDocumentChanged(CDocument* newDocument, CDocument* oldDocument) override
    {
        // Logs only whether each side is null, such as "current document from none" when the first
        // document becomes current. Which document it was does not show.
        Note(std::string("current ") + (newDocument ? "document" : "none") + " from "
             + (oldDocument ? "document" : "none"));
    }

private:
    void Note(std::string const& step)
    {
        // The step is stored before onStep runs, so it stays in the log even when onStep throws.
        mLog.push_back(step);
        if (onStep)
            onStep(step);
    }

    // Belongs to the fixture, which reads it after main has finished with the application.
    Log& mLog;
};

// Overrides nothing, so the tests see the behaviour of CDocument itself.
class TestDocument : public CDocument {
public:
    using CDocument::CDocument;
};

// Makes an event of the core class addressed to this process, without parameters; callers add a
// direct object where the case needs one.
AEDesc CoreEvent(plat::ui::AEEventID id)
{
    return AEDesc::makeAppleEvent(plat::ui::kCoreEventClass, id, plat::ui::ProcessManager::currentProcess());
}

// Packs the items into one list and makes that list the event's direct object. Index 0 appends:
// the tests expect files to be opened in the order in which the items were given.
AEDesc DocumentsEvent(plat::ui::AEEventID id, std::vector<AEDesc> const& items)
{
    AEDesc list = AEDesc::makeList();
    for (AEDesc const& item : items)
        list.putItem(0, item);
    AEDesc event = CoreEvent(id);
    event.putParamDesc(plat::ui::kKeyDirectObject, list);
    return event;
}

// Hands an event to the application as the process's delegate does.
bool Deliver(CApplication& application, AEDesc const& event)
{
    // The reply starts empty and is dropped on return. The wrappers are given addresses, so both
    // descriptors have to stay alive until HandleApple has returned. The result tells whether the
    // application handled the event, not whether it found anything to do.
    AEDesc reply;
    CAppleEvent wrapped(&event);
    CAppleEvent wrappedReply(&reply);
    return application.HandleApple(CAppleEventMessage(event.eventClass(), event.eventID(), &wrapped, &wrappedReply));
}

class CApplicationTest : public testing::Test {
protected:
    CApplicationTest()
    {
        // The main result is static and would otherwise carry over from an earlier test, such as
        // the 7 set by Exit.
        CApplication::SetMainResult(0);
        // Each call makes a new application that writes to this fixture's log. The fixture keeps
        // no pointer to it and does not delete it.
        gMakeApplication = [this] { return new TestApplication(log); };
    }
    // The function holds the fixture's this pointer, so it must not be left set once the fixture
    // is gone.
    ~CApplicationTest() override { gMakeApplication = nullptr; }

    // A file in the sandbox, as a file URL item.
    AEDesc FileItem(std::string const& name)
    {
        // The file's content is its own name. The stream is a temporary and closes at the end of
        // the statement, so the file is complete before its URL is handed out.
        std::ofstream(sandbox.path(name)) << name;
        return AEDesc(plat::ui::kDescFileURL, "file://" + sandbox.path(name));
    }

    // The command line lives as long as the test: main keeps it.
    int RunMain() { return ApplicationMain(2, argv); }

    plat::testing::FileSandbox sandbox;
    Log log;
    // These are arrays rather than string literals because argv takes pointers to writable
    // characters. The sizes count the terminator: "app" needs 4 and "--test" needs 7.
    char program[4] = "app";
    char option[7] = "--test";
    // Ends with a null pointer as main's argv does. RunMain passes 2, which leaves that entry out
    // of the count.
    char* argv[3] = { program, option, nullptr };
};

// Both events wait in the queue before main starts. No open-application event is posted, so the
// log goes straight from "start" to the three files, and "quit" comes before "exit".
TEST_F(CApplicationTest, MainOpensTheDocumentsOfAnEventInOrderAndQuits)
{
    AppleEvents::post(DocumentsEvent(plat::ui::kOpenDocuments,
                                     { FileItem("first.ei"), FileItem("second.ei"), FileItem("third.ei") }));
    AppleEvents::post(CoreEvent(plat::ui::kQuitApplication));

    EXPECT_EQ(RunMain(), 7);

    EXPECT_EQ(log, (Log { "init instance", "initialize", "start", "open first.ei", "open second.ei",
                          "open third.ei", "quit", "exit" }));
    // Once main has returned, neither singleton may still point to the application. The argument
    // count and vector are static and can still be read.
    EXPECT_EQ(CApplication::Get(), nullptr);
    EXPECT_EQ(CProcess::Get(), nullptr);
    EXPECT_EQ(CApplication::GetArgc(), 2);
    EXPECT_STREQ(CApplication::GetArgv()[1], "--test");
}

// Two good files enclose six items that cannot be opened: a path that is too long, another scheme,
// bytes that are not UTF-8, an empty URL, a text item and a list. The good file at the end shows
// that a bad item is skipped without ending the loop.
TEST_F(CApplicationTest, UnreadableItemsAreSkippedAndNeverReadPast)
{
    std::string const longPath = "/" + std::string(5000, 'x');
    AEDesc const items[] = {
        FileItem("kept.ei"),
        // Larger than the item buffer: it would be read past it.
        AEDesc(plat::ui::kDescFileURL, "file://" + longPath),
        AEDesc(plat::ui::kDescFileURL, "http://example.invalid/a.ei"),
        AEDesc(plat::ui::kDescFileURL, std::string("file:///bad\xff\xfe.ei")),
        AEDesc(plat::ui::kDescFileURL, ""),
        AEDesc(plat::ui::kDescUTF8Text, "file:///not-a-url-item.ei"),
        AEDesc::makeList(),
        FileItem("also kept.ei"),
    };
    AppleEvents::post(DocumentsEvent(plat::ui::kOpenDocuments, std::vector<AEDesc>(std::begin(items), std::end(items))));
    AppleEvents::post(CoreEvent(plat::ui::kQuitApplication));

    RunMain();

    EXPECT_EQ(log, (Log { "init instance", "initialize", "start", "open kept.ei", "open also kept.ei", "quit",
                          "exit" }));
}

// Next to its direct object this event carries a second parameter that the open-documents handler
// does not read. The whole event is then passed over, so not even a.ei is opened, yet it counts as
// handled.
TEST_F(CApplicationTest, AMissedKeywordOpensNothingAndIsStillHandled)
{
    TestApplication application(log);
    AEDesc event = DocumentsEvent(plat::ui::kOpenDocuments, { FileItem("a.ei") });
    event.putParamDesc('prdt', FileItem("b.ei"));

    EXPECT_TRUE(Deliver(application, event));
    EXPECT_TRUE(log.empty());

    // Through the process's delegate and the bullseye as well.
    AppleEvents::post(event);
    AppleEvents::post(CoreEvent(plat::ui::kQuitApplication));
    // The application exists already and Run is called directly. Main's steps are therefore
    // missing from the log, which holds nothing but the quit.
    gMakeApplication = nullptr;
    // The event handlers are registered in this call and not in the constructor, so it has to come
    // before Run for the queued events to reach the application.
    plat::ui::Application::shared().delegate()->applicationWillFinishLaunching();
    application.Run();
    EXPECT_EQ(log, (Log { "quit" }));
    // Stops the test on a wrong count, because the next line reads the first element.
    ASSERT_EQ(AppleEvents::delivered().size(), 2u);
    EXPECT_TRUE(AppleEvents::delivered()[0].handled);
}

TEST_F(CApplicationTest, TheCoreEventsReachTheirHandlers)
{
    // The handled field is what HandleApple should return and steps is what it should log. True
    // with no steps means that the event was recognised but gave nothing to do; false is left for
    // another event class or an unknown id.
    struct Case {
        char const* name;
        AEDesc event;
        bool handled;
        Log steps;
    };
    // The handler does not read this parameter, so "open application" is not logged although the
    // event is still handled.
    AEDesc openWithParameter = CoreEvent(plat::ui::kOpenApplication);
    openWithParameter.putParamDesc(plat::ui::kKeyDirectObject, AEDesc(plat::ui::kDescUTF8Text, "unread"));
    AEDesc notAList = CoreEvent(plat::ui::kOpenDocuments);
    // The direct object is an event record where a list is expected, so no documents are found in
    // it.
    notAList.putParamDesc(plat::ui::kKeyDirectObject, CoreEvent(plat::ui::kOpenApplication));
    Case const cases[] = {
        { "open application", CoreEvent(plat::ui::kOpenApplication), true, { "open application" } },
        { "open application with a parameter it does not read", openWithParameter, true, {} },
        { "reopen", CoreEvent(plat::ui::kReopenApplication), true, { "reopen" } },
        { "print", DocumentsEvent(plat::ui::kPrintDocuments, { FileItem("p.ei"), FileItem("q.ei") }), true,
          { "print p.ei", "print q.ei" } },
        { "open documents without documents", CoreEvent(plat::ui::kOpenDocuments), true, {} },
        { "a direct parameter that is no list", notAList, true, {} },
        { "quit", CoreEvent(plat::ui::kQuitApplication), true, { "quit" } },
        { "a core event of another id", CoreEvent('abcd'), false, {} },
        { "an event of another class",
          AEDesc::makeAppleEvent(plat::ui::kInternetEventClass, plat::ui::kGetURL,
                                 plat::ui::ProcessManager::currentProcess()),
          false, {} },
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        TestApplication application(log);
        // The cases share the fixture's log, so it is emptied to compare the steps of one case
        // alone.
        log.clear();
        EXPECT_EQ(Deliver(application, c.event), c.handled);
        EXPECT_EQ(log, c.steps);
    }
    // Here both record pointers are null, so the handler has only the class and the id to go by.
    TestApplication application(log);
    EXPECT_TRUE(application.HandleApple(
        CAppleEventMessage(plat::ui::kCoreEventClass, plat::ui::kOpenDocuments, nullptr, nullptr)))
        << "an event without its record is handled, with nothing to do";
}

// When the factory answers null, main returns the result set earlier. Setting 3 rather than 0
// tells that value apart from the fixture's default.
TEST_F(CApplicationTest, MainWithoutAnApplicationAnswersTheMainResult)
{
    gMakeApplication = nullptr;
    CApplication::SetMainResult(3);
    EXPECT_EQ(RunMain(), 3);
    EXPECT_TRUE(log.empty());
}

// The result stays 0 because Exit, which would set 7, does not run after a refusal.
TEST_F(CApplicationTest, MainStopsWhereInitInstanceSaysNo)
{
    // Replaces the fixture's factory so that the flag is already false when main asks
    // InitInstance.
    gMakeApplication = [this] {
        auto* application = new TestApplication(log);
        application->initInstance = false;
        return application;
    };
    EXPECT_EQ(RunMain(), 0);
    EXPECT_EQ(log, (Log { "init instance" }));
}

// Record is a static function with no object to keep state in, so the alerts are static too. They
// last from one test to the next, and a test must clear them before use.
struct Reported {
    static inline std::vector<std::string> alerts;
    static void Record(CString const& message, CString const& detail, CString const&)
    {
        alerts.push_back(test::Text(message) + "|" + test::Text(detail));
    }
};

// The hook throws from inside Start. Main catches the exception, reports it once and returns 0,
// since Exit did not run to set 7. "start" is still in the log because Note stores a step before
// it calls the hook.
TEST_F(CApplicationTest, AnExceptionInStartIsReportedAndSkipsExit)
{
    CService::DisposeAll();
    Reported::alerts.clear();
    // The runner is global state, so the previous one is kept and put back before the expectations
    // are checked.
    CReporter::AlertRunner const previous = CReporter::SetAlertRunner(&Reported::Record);
    gMakeApplication = [this] {
        auto* application = new TestApplication(log);
        application->onStep = [](std::string const& step) {
            if (step == "start")
                throw std::runtime_error("no display");
        };
        return application;
    };

    EXPECT_EQ(RunMain(), 0);

    CReporter::SetAlertRunner(previous);
    EXPECT_EQ(log, (Log { "init instance", "initialize", "start" }));
    EXPECT_EQ(Reported::alerts.size(), 1u);
}

// A quit request is not carried out on the spot. It sends a quit event to the process, and the
// loop delivers that event later, which is why "quit" follows "start" as a step of its own.
TEST_F(CApplicationTest, TheQuitRequestComesBackAsAQuitEvent)
{
    gMakeApplication = [this] {
        auto* application = new TestApplication(log);
        application->onStep = [](std::string const& step) {
            if (step == "start")
                plat::ui::Application::shared().requestQuit();
        };
        return application;
    };
    EXPECT_EQ(RunMain(), 7);
    EXPECT_EQ(log, (Log { "init instance", "initialize", "start", "quit", "exit" }));
    ASSERT_EQ(AppleEvents::sent().size(), 1u);
    EXPECT_EQ(AppleEvents::sent()[0].eventID, plat::ui::kQuitApplication);
}

// The event goes to whichever process is in front. With another one there, the single event sent
// is addressed to that process and nothing is queued for this one.
TEST_F(CApplicationTest, TheQuitRequestGoesToTheActiveProcess)
{
    TestApplication application(log);
    plat::ui::ProcessSerialNumber const other = plat::testing::Processes::launch();
    plat::ui::ProcessManager::setFrontProcess(other);
    plat::ui::Application::shared().requestQuit();
    ASSERT_EQ(AppleEvents::sent().size(), 1u);
    EXPECT_EQ(AppleEvents::sent()[0].target, other);
    EXPECT_EQ(AppleEvents::pending(), 0u);
}

// Before the launch call there is no handler for opening documents; after it all six events have
// one. Destroying the application must remove them again, or the manager would keep handlers that
// lead to an object that is gone.
TEST_F(CApplicationTest, TheDelegateRegistersAtLaunchAndTakesItsHandlersAlong)
{
    plat::ui::AppleEventManager& manager = plat::ui::AppleEventManager::shared();
    std::pair<plat::ui::AEEventClass, plat::ui::AEEventID> const events[] = {
        { 'aevt', 'odoc' }, { 'aevt', 'oapp' }, { 'aevt', 'rapp' }, { 'aevt', 'pdoc' },
        { 'aevt', 'quit' }, { 'GURL', 'GURL' },
    };
    {
        // The inner block ends the application's life before the handlers are checked again.
        TestApplication application(log);
        EXPECT_FALSE(manager.hasEventHandler('aevt', 'odoc'));
        plat::ui::Application::shared().delegate()->applicationWillFinishLaunching();
        for (auto const& [eventClass, eventID] : events)
            EXPECT_TRUE(manager.hasEventHandler(eventClass, eventID));
    }
    for (auto const& [eventClass, eventID] : events)
        EXPECT_FALSE(manager.hasEventHandler(eventClass, eventID));
    // No delegate was set before the application was built, so none is left after it.
    EXPECT_EQ(plat::ui::Application::shared().delegate(), nullptr);
}

// Building the application puts its own delegate in place of the previous one, passes these three
// notices on to it, and puts it back on destruction. The previous delegate is declared outside the
// inner block so that it outlives the application.
TEST_F(CApplicationTest, HidingAndScreenChangesGoOnToThePreviousDelegate)
{
    struct Previous : plat::ui::ApplicationDelegate {
        Log heard;
        void applicationWillHide() override { heard.push_back("hide"); }
        void applicationWillUnhide() override { heard.push_back("unhide"); }
        void applicationDidChangeScreenParameters() override { heard.push_back("screens"); }
    } previous;
    plat::ui::Application& platform = plat::ui::Application::shared();
    platform.setDelegate(&previous);
    {
        TestApplication application(log);
        ASSERT_NE(platform.delegate(), &previous);
        platform.hide();
        platform.unhide();
        platform.delegate()->applicationDidChangeScreenParameters();
    }
    EXPECT_EQ(previous.heard, (Log { "hide", "unhide", "screens" }));
    EXPECT_EQ(platform.delegate(), &previous);
}

// The document is given no owner, and the application becomes its owner. While the document is
// current, new windows and document-modal dialogs default to it, but new documents still default
// to the application.
TEST_F(CApplicationTest, TheCurrentDocumentFollowsTheTargetAndGoesWithTheDocument)
{
    TestApplication application(log);
    auto document = std::make_unique<TestDocument>(CObjID(), false);
    EXPECT_EQ(document->GetOwnerExecutable(), &application);
    EXPECT_EQ(application.GetCurrentDocument(), nullptr);

    // The document's window takes the keyboard, which makes the document
    // the target on the way.
    CExecutable window(document.get(), CObjID(), true, true, false, false);
    ASSERT_TRUE(window.BecomeBullseye(true));
    EXPECT_TRUE(document->IsTarget());
    EXPECT_EQ(application.GetCurrentDocument(), document.get());
    EXPECT_EQ(application.DefaultWindowOwner(), document.get());
    EXPECT_EQ(application.DefaultDocModalOwner(), document.get());
    EXPECT_EQ(application.DefaultDocumentOwner(), &application);

    // The document goes while it is current. The application must drop its pointer, log the change
    // to none, and become the default owner again.
    document.reset();
    EXPECT_EQ(application.GetCurrentDocument(), nullptr);
    EXPECT_EQ(log, (Log { "current document from none", "current none from document" }));
    EXPECT_EQ(application.DefaultWindowOwner(), &application);
    EXPECT_EQ(application.DefaultDocModalOwner(), &application);
}

// The close command is offered in the menu and handled, while undo is refused. Closing only marks
// the document: it is a local, and IsClosing is asked after the command has returned.
TEST_F(CApplicationTest, ADocumentClosesOnTheCloseCommand)
{
    TestApplication application(log);
    TestDocument document(&application, CObjID(), false);
    document.Open();
    CMenuMessage menu;
    menu.SetID(kCmnd_Close);
    EXPECT_TRUE(document.HandleMenu(menu));
    EXPECT_FALSE(document.HandleCommand(CCommandMessage(kCmnd_Undo)));
    EXPECT_TRUE(document.HandleCommand(CCommandMessage(kCmnd_Close)));
    EXPECT_TRUE(document.IsClosing());
    // A document neither takes the keyboard nor goes with its owner.
    EXPECT_TRUE(document.CanTarget());
    EXPECT_FALSE(document.CanBullseye());
    EXPECT_FALSE(document.AutoDelete());
}

TEST_F(CApplicationTest, WindowClassesAndSignaturesOfTheApplication)
{
    TestApplication application(log);
    // Indexed by the value of EWindowClass, so the order of the enumerators matters. Values 0, 1
    // and 8 share the plain window class.
    char const* const names[] = { "DravonApp_WindowClass", "DravonApp_WindowClass", "DravonApp_ModalClass",
                                  "DravonApp_FloatingClass", "DravonApp_PopupClass", "DravonApp_LayeredClass",
                                  "DravonApp_MDIFrameClass", "DravonApp_MDIChildClass", "DravonApp_WindowClass" };
    for (int kind = 0; kind < 9; ++kind)
        EXPECT_STREQ(application.GetWindowClassName(static_cast<EWindowClass>(kind)), names[kind]) << kind;
    // Indexed by the value of EWindowSignature in the same way; values 0 and 5 share a signature.
    // The loop bounds repeat the array sizes and have to change with them.
    unsigned int const signatures[] = { 'DaWi', 'DaVw', 'DaCo', 'DaRp', 'DaCb', 'DaWi' };
    for (int kind = 0; kind < 6; ++kind)
        EXPECT_EQ(application.GetWindowSignature(static_cast<EWindowSignature>(kind)), signatures[kind]) << kind;
    EXPECT_EQ(application.GetFontTheme(), 1);
}

// The bundle executable is pointed at a library inside another bundle while the application looks
// up its bundle. The answer must still be the main program's bundle.
TEST_F(CApplicationTest, TheBundleIsTheProgramsOwn)
{
    // Where a plug-in's framework would find itself in a bundle of its own.
    plat::testing::SetBundleExecutable("/plug-ins/Some.bundle/Contents/Linux/libSome.so");
    TestApplication application(log);
    plat::res::Bundle const* const bundle = application.GetBundleRef();
    // Put back before the checks, so that a failed assertion cannot leave the changed path to
    // later tests.
    plat::testing::SetBundleExecutable(std::nullopt);
    ASSERT_NE(bundle, nullptr);
    EXPECT_EQ(bundle->Executable(), plat::res::Bundle::Main()->Executable());
    EXPECT_EQ(application.GetBundleRef(), bundle);
}

// The return value tells whether the command was decided and the flag tells how. The flag starts
// as false, so true can only come from the call; for 'abou' the call answers false and the flag
// stays as it was.
TEST_F(CApplicationTest, QuitAndPreferencesAreAlwaysEnabled)
{
    TestApplication application(log);
    for (unsigned int const command : { unsigned('quit'), unsigned('pref') }) {
        bool enabled = false;
        EXPECT_TRUE(application.UpdateHICommand({ 0, command }, enabled));
        EXPECT_TRUE(enabled);
    }
    bool enabled = false;
    EXPECT_FALSE(application.UpdateHICommand({ 0, 'abou' }, enabled));
    EXPECT_FALSE(enabled);

    // This goes through HandleQuitApplication, which is where the logged "quit" comes from.
    EXPECT_EQ(application.HandleAppQuit({}), 0);
    EXPECT_EQ(log, (Log { "quit" }));
    EXPECT_EQ(CApplication::GetCmndLine(), nullptr);
}

} // namespace
} // namespace Dravon
