#pragma once

#include <gtest/gtest.h>

#include "support/TempDir.h"

#include <functional>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace CropPhotos {

// The diagnostics log belongs to a process: its first line empties the
// file. Each run here is a new process (a child forked before this process
// ever logs) in the sandbox, so runs follow one another as separate launches
// would. A child that exits with a non-zero status fails the test.
inline void RunAsProcess(std::string const& directory, std::function<void()> const& body)
{
    pid_t const child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        int status = chdir(directory.c_str()) == 0 ? 0 : 2;
        if (status == 0)
            body();
        _exit(status);
    }
    int status = -1;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child failed: " << status;
}

inline std::string Log(dravon_test::TempDir const& sandbox)
{
    return dravon_test::ReadFile(sandbox.File("GenPrintf.txt"));
}

} // namespace CropPhotos
