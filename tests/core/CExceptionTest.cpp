/*
 * Pins down the texts and the two flags, silent and show alert, that the exception classes answer
 * with. The base class answers with fixed defaults, CSystemError picks its error text from a code,
 * CAbort has fixed texts with flags of its own, and CError stores texts or takes them over from
 * another exception. CDebugError builds its error text from a file name and a line. Most cases sit
 * in tables whose rows are traced by name or value, so a failure tells which row broke.
 */
#include "core/CException.h"

#include <stdexcept>

#include <gtest/gtest.h>

#include "support/Text.h"

namespace Dravon {
namespace {

using test::Text;

// The expected strings hold the key before the equals sign as well as the text after it, so a
// change to either one fails the comparison.
constexpr char kDefaultTask[] = "$$$/Dravon/Exception/Task=The operation could not be completed.";
constexpr char kAbortTask[] = "$$$/Dravon/Abort/Task=The operation was not completed.";
constexpr char kAbortError[] = "$$$/Dravon/Abort/Error=The operation has been canceled.";

TEST(CException, BaseAnswersTheDefaultTask)
{
    CException const e;
    EXPECT_FALSE(e.IsSilent());
    EXPECT_TRUE(e.ShowAlert());
    EXPECT_EQ(Text(e.Task()), kDefaultTask);
    EXPECT_TRUE(e.Error().IsEmpty());
}

TEST(CException, SettersOfTheBaseChangeNothing)
{
    CException e;
    // The base accepts both calls and drops the texts; CError, further down, is the class that
    // keeps them.
    e.SetTask(CString("task"));
    e.SetError(CString("error"));
    EXPECT_EQ(Text(e.Task()), kDefaultTask);
    EXPECT_TRUE(e.Error().IsEmpty());
}

TEST(CSystemError, ErrorTextByCode)
{
    // Two codes may share one text, as -61 and -5000 do. Codes are matched exactly, not by range:
    // -108 has its own text, while its neighbour -109 falls back to the unknown error, and so does
    // 0.
    struct Case {
        int code;
        char const* key;
    } const cases[] = {
        {-108, "$$$/Dravon/SystemError/Mac/memFullErr=There is not enough memory."},
        {-43, "$$$/Dravon/SystemError/Mac/fnfErr=The file or directory could not be found."},
        {-61, "$$$/Dravon/SystemError/Mac/wrPermErr=A write permissions error has occurred."},
        {-5000, "$$$/Dravon/SystemError/Mac/wrPermErr=A write permissions error has occurred."},
        {-193, "$$$/Dravon/SystemError/Mac/resFNotFound=The resource file could not be found."},
        {-23, "$$$/Dravon/SystemError/Mac/openErr=The requested read or write permission is not allowed."},
        {0, "$$$/Dravon/SystemError/Mac/Unknown=An unknown operating system error has occurred."},
        {-109, "$$$/Dravon/SystemError/Mac/Unknown=An unknown operating system error has occurred."},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.code);
        CSystemError const e(c.code);
        // The code is kept as given even when no text is known for it.
        EXPECT_EQ(e.GetCode(), c.code);
        EXPECT_EQ(Text(e.Error()), c.key);
        EXPECT_EQ(Text(e.Task()), kDefaultTask);
    }
    CSystemError e;
    // A plain int can be assigned to an existing error, and GetCode then answers with it.
    e = -36;
    EXPECT_EQ(e.GetCode(), -36);
    // Caught by reference to the base, so the text for -34 shows that Error() is dispatched to the
    // thrown class. Catching by value would slice the object.
    try {
        throw CSystemError(-34);
    } catch (CException const& caught) {
        EXPECT_EQ(Text(caught.Error()), "$$$/Dravon/SystemError/Mac/dskFulErr=The disk is full.");
    }
}

TEST(CAbort, FlagsAndTexts)
{
    struct Case {
        bool silent, showAlert;
    } const cases[] = {{false, false}, {false, true}, {true, false}, {true, true}};
    for (auto const& c : cases) {
        SCOPED_TRACE(testing::Message() << c.silent << c.showAlert);
        CAbort const made(c.silent, c.showAlert);
        // The target starts with both flags inverted, so an assignment that missed one of them
        // would be noticed.
        CAbort copy(!c.silent, !c.showAlert);
        copy = made;
        // The cast gives both list elements one type, CAbort const*, which the braced list needs
        // to be deduced.
        for (CAbort const* e : {&made, static_cast<CAbort const*>(&copy)}) {
            EXPECT_EQ(e->IsSilent(), c.silent);
            EXPECT_EQ(e->ShowAlert(), c.showAlert);
            EXPECT_EQ(Text(e->Task()), kAbortTask);
            EXPECT_EQ(Text(e->Error()), kAbortError);
        }
    }
}

TEST(CError, Constructors)
{
    // Its what() text must not turn up in the CError made from it: the rows using it expect an
    // empty error text.
    std::runtime_error const standard("not kept");
    CSystemError const system(-43);
    CAbort const silentAbort(true, false);
    // Made from another of these exceptions, a CError takes over its texts and flags, and a task
    // given beside it replaces only the task. So "t" with the silent abort yields task "t", the
    // abort's error text, silent true and alert false.
    struct Case {
        char const* name;
        CError error;
        char const* task;
        char const* detail;
        bool silent, showAlert;
    } const cases[] = {
        {"flags", CError(true, false), "", "", true, false},
        {"error text", CError("e", false, true), "", "e", false, true},
        {"both texts", CError("t", "e", true, true), "t", "e", true, true},
        {"error string", CError(CString("e"), false, false), "", "e", false, false},
        {"both strings", CError(CString("t"), CString("e"), false, true), "t", "e", false, true},
        {"standard exception", CError(standard), "", "", false, true},
        {"task and standard exception", CError(CString("t"), standard), "t", "", false, true},
        {"system error", CError(system), kDefaultTask,
         "$$$/Dravon/SystemError/Mac/fnfErr=The file or directory could not be found.", false, true},
        {"silent abort", CError(silentAbort), kAbortTask, kAbortError, true, false},
        {"task and abort", CError(CString("t"), silentAbort), "t", kAbortError, true, false},
        {"copy", CError(CError("t", "e", true, false)), "t", "e", true, false},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Text(c.error.Task()), c.task);
        EXPECT_EQ(Text(c.error.Error()), c.detail);
        EXPECT_EQ(c.error.IsSilent(), c.silent);
        EXPECT_EQ(c.error.ShowAlert(), c.showAlert);
    }
}

TEST(CError, SettersReplaceTheTexts)
{
    CError e("t", "e", false, true);
    e.SetTask(CString("task"));
    e.SetError(CString("error"));
    EXPECT_EQ(Text(e.Task()), "task");
    EXPECT_EQ(Text(e.Error()), "error");
    // Starts out silent, so the last check shows that assignment brings the flags along with the
    // texts.
    CError other(true, true);
    other = e;
    EXPECT_EQ(Text(other.Task()), "task");
    EXPECT_FALSE(other.IsSilent());
}

TEST(CDebugError, Texts)
{
    struct Case {
        char const* name;
        CDebugError error;
        char const* task;
        char const* detail;
    } const cases[] = {
        {"default", CDebugError(), "An unknown debugging error was generated.", "File not specified."},
        {"all given", CDebugError("bad state", "main", 12), "bad state", "File main, Line 12."},
        {"negative line", CDebugError("m", "f.cpp", -3), "m", "File f.cpp, Line -3."},
        {"no file", CDebugError("m", nullptr, 7), "m", "File not specified."},
        {"UTF-8 file", CDebugError(nullptr, "D\xC3\xA9j\xC3\xA0.cpp", 1), "An unknown debugging error was generated.",
         "File D\xC3\xA9j\xC3\xA0.cpp, Line 1."},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Text(c.error.Task()), c.task);
        EXPECT_EQ(Text(c.error.Error()), c.detail);
        EXPECT_FALSE(c.error.IsSilent());
        EXPECT_TRUE(c.error.ShowAlert());
    }
}

} // namespace
} // namespace Dravon
