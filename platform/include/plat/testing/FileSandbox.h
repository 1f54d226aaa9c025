#ifndef PLAT_TESTING
#error "plat/testing/ is for tests, the test host and tools only"
#endif
#pragma once

#include <string>
#include <string_view>

namespace plat::testing {

// A fresh, private directory under $TMPDIR (else /tmp), made the files
// layer's sandbox root for the object's lifetime: the special directories lie
// under it (plat/fs/SpecialDirectory.h), never in the user's home. The
// destructor removes it with everything in it (links are removed, never
// followed) and puts back the root that was in force before.
class FileSandbox {
public:
    FileSandbox();
    ~FileSandbox();
    FileSandbox(const FileSandbox&) = delete;
    FileSandbox& operator=(const FileSandbox&) = delete;

    // Absolute path of the sandbox root, without links in it.
    const std::string& root() const { return m_root; }

    // `relative` under the root.
    std::string path(std::string_view relative) const;

private:
    std::string m_root;
    bool m_hadPrevious = false;
    std::string m_previous;
};

} // namespace plat::testing
