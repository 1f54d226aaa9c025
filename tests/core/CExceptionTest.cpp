#include <stdexcept>

#include <gtest/gtest.h>

#include "core/CException.h"

namespace Dravon {
namespace {

std::string Text(CString const& s)
{
    CArray<unsigned char, CObjectBlock> bytes;
    s.GetUTF8(bytes);
    return std::string(reinterpret_cast<char const*>(bytes.Data()), bytes.Size());
}

TEST(CException, BaseAnswersTheDefaultTask)
{
    CException const e;
    EXPECT_FALSE(e.IsSilent());
    EXPECT_TRUE(e.ShowAlert());
    EXPECT_EQ(Text(e.Task()), "$$$/Dravon/Exception/Task=The operation could not be completed.");
    EXPECT_TRUE(e.Error().IsEmpty());
}

TEST(CSystemError, ErrorTextByCode)
{
    struct Case {
        int code;
        char const* key;
    } const cases[] = {
        {-108, "$$$/Dravon/SystemError/Mac/memFullErr=There is not enough memory."},
        {-43, "$$$/Dravon/SystemError/Mac/fnfErr=The file or directory could not be found."},
        {-61, "$$$/Dravon/SystemError/Mac/wrPermErr=A write permissions error has occurred."},
        {-5000, "$$$/Dravon/SystemError/Mac/wrPermErr=A write permissions error has occurred."},
        {0, "$$$/Dravon/SystemError/Mac/Unknown=An unknown operating system error has occurred."},
        {-109, "$$$/Dravon/SystemError/Mac/Unknown=An unknown operating system error has occurred."},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.code);
        CSystemError const e(c.code);
        EXPECT_EQ(e.GetCode(), c.code);
        EXPECT_EQ(Text(e.Error()), c.key);
        EXPECT_EQ(Text(e.Task()), "$$$/Dravon/Exception/Task=The operation could not be completed.");
    }
    CSystemError e;
    e = -36;
    EXPECT_EQ(e.GetCode(), -36);
    try {
        throw CSystemError(-34);
    } catch (CException const& caught) {
        EXPECT_EQ(Text(caught.Error()), "$$$/Dravon/SystemError/Mac/dskFulErr=The disk is full.");
    }
}

TEST(CError, CarriesItsTextsAndFlags)
{
    struct Case {
        char const* name;
        CError error;
        char const* task;
        char const* text;
        bool silent;
        bool showAlert;
    };
    CError const frozenSource(CString("t"), CString("e"), true, false);
    Case const cases[] = {
        {"flags only", CError(true, false), "", "", true, false},
        {"error text", CError("$$$/a=b", false, true), "", "$$$/a=b", false, true},
        {"task and error texts", CError("task", "error", false, false), "task", "error", false, false},
        {"error string", CError(CString("e"), true, true), "", "e", true, true},
        {"task and error strings", CError(CString("t"), CString("e"), false, true), "t", "e", false, true},
        {"standard exception keeps no text", CError(std::exception()), "", "", false, true},
        {"task over a standard exception", CError(CString("t"), std::runtime_error("lost")), "t", "", false, true},
        {"frozen system error", CError(CSystemError(-108)),
         "$$$/Dravon/Exception/Task=The operation could not be completed.",
         "$$$/Dravon/SystemError/Mac/memFullErr=There is not enough memory.", false, true},
        {"frozen with a task of its own", CError(CString("mine"), static_cast<CException const&>(frozenSource)),
         "mine", "e", true, false},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Text(c.error.Task()), c.task);
        EXPECT_EQ(Text(c.error.Error()), c.text);
        EXPECT_EQ(c.error.IsSilent(), c.silent);
        EXPECT_EQ(c.error.ShowAlert(), c.showAlert);
    }

    CError changed(false, true);
    changed.SetTask(CString("t2"));
    changed.SetError(CString("e2"));
    CError const copy(changed);
    EXPECT_EQ(Text(copy.Task()), "t2");
    EXPECT_EQ(Text(copy.Error()), "e2");
}

} // namespace
} // namespace Dravon
