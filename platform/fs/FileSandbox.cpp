/*
 * Makes a fresh temporary directory and records it as the shared sandbox root. Destruction
 * restores the earlier root, then deletes the directory with all it holds, so nested sandboxes
 * must end in reverse order.
 */
#include "plat/testing/FileSandbox.h"

#include "FsState.h"
#include "plat/fs/Items.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace plat::testing {

FileSandbox::FileSandbox()
{
    const char* temporary = std::getenv("TMPDIR");
    // A relative TMPDIR is ignored in favour of /tmp. mkdtemp overwrites the six X characters in
    // place, so `pattern` then holds the real name.
    std::string pattern = std::string(temporary && temporary[0] == '/' ? temporary : "/tmp") + "/plat-sandbox-XXXXXX";
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a sandbox directory in " + pattern);
    char resolved[PATH_MAX];
    m_root = realpath(pattern.c_str(), resolved) ? resolved : pattern;

    auto& root = fs::detail::state().sandboxRoot;
    m_hadPrevious = root.has_value();
    if (m_hadPrevious)
        m_previous = *root;
    root = m_root;
}

FileSandbox::~FileSandbox()
{
    auto& root = fs::detail::state().sandboxRoot;
    if (m_hadPrevious)
        root = m_previous;
    else
        root.reset();
    if (fs::Error error = fs::removeItem(m_root))
        std::fprintf(stderr, "sandbox %s not removed (errno %d)\n", m_root.c_str(), error.posixCode);
}

std::string FileSandbox::path(std::string_view relative) const
{
    return m_root + "/" + std::string(relative);
}

} // namespace plat::testing
