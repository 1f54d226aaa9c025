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

} // namespace
} // namespace Dravon
