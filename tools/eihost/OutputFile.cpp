#include "OutputFile.h"

#include "ImageFileNames.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <random>

namespace eihost {

namespace {

// The temporary a signal removes: a process writes one output at a time.
// Only these two are touched from the handler.
char gTemporary[PATH_MAX + 64];
volatile sig_atomic_t gArmed = 0;

void OnSignal(int signal)
{
    if (gArmed)
        ::unlink(gTemporary);
    ::signal(signal, SIG_DFL);
    ::raise(signal);
}

// SIGINT and SIGTERM held back while the temporary is made, renamed or
// removed, so that the handler never sees it half made or already gone.
class SignalsHeld {
public:
    SignalsHeld()
    {
        sigset_t held;
        sigemptyset(&held);
        sigaddset(&held, SIGINT);
        sigaddset(&held, SIGTERM);
        sigprocmask(SIG_BLOCK, &held, &mOld);
    }
    ~SignalsHeld() { sigprocmask(SIG_SETMASK, &mOld, nullptr); }
    SignalsHeld(SignalsHeld const&) = delete;
    SignalsHeld& operator=(SignalsHeld const&) = delete;

private:
    sigset_t mOld;
};

void Arm(std::string const& temporary)
{
    if (temporary.size() < sizeof gTemporary) {
        std::memcpy(gTemporary, temporary.c_str(), temporary.size() + 1);
        gArmed = 1;
    }
}

std::string RandomName()
{
    std::uint64_t bits = 0;
    if (::getrandom(&bits, sizeof bits, 0) != sizeof bits)
        bits = (std::uint64_t(std::random_device {}()) << 32) ^ std::random_device {}();
    char name[17];
    std::snprintf(name, sizeof name, "%016llx", static_cast<unsigned long long>(bits));
    return name;
}

} // namespace

OutputFile::OutputFile(std::string path)
    : mPath(std::move(path))
{
    struct stat existing {};
    bool const exists = ::stat(mPath.c_str(), &existing) == 0;
    if (exists) {
        if (S_ISDIR(existing.st_mode))
            throw Failure(SystemMessage(mPath, EISDIR));
        if (!S_ISREG(existing.st_mode))
            throw Failure(mPath + ": not a regular file");
    } else if (errno != ENOENT) {
        throw Failure(SystemMessage(mPath, errno));
    }
    std::size_t const slash = mPath.rfind('/');
    std::string const folder = slash == std::string::npos ? "." : slash == 0 ? "/" : mPath.substr(0, slash);
    // The output's name, shortened so the temporary's name stays a legal one.
    std::string const name = mPath.substr(slash == std::string::npos ? 0 : slash + 1).substr(0, 100);
    for (int attempt = 0; mDescriptor < 0; ++attempt) {
        std::string const temporary = folder + "/." + name + "." + RandomName() + ".partial";
        SignalsHeld held;
        mDescriptor = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (mDescriptor >= 0) {
            mTemporary = temporary;
            Arm(mTemporary);
        } else if (errno != EEXIST || attempt >= 100) {
            throw Failure(SystemMessage(mPath, errno));
        }
    }
    if (exists)
        ::fchmod(mDescriptor, existing.st_mode & 0777);
}

OutputFile::~OutputFile()
{
    if (mDescriptor >= 0)
        ::close(mDescriptor);
    if (!mTemporary.empty()) {
        SignalsHeld held;
        ::unlink(mTemporary.c_str());
        gArmed = 0;
    }
}

void OutputFile::Publish()
{
    int const descriptor = mDescriptor;
    mDescriptor = -1;
    if (::close(descriptor) != 0)
        throw Failure(SystemMessage(mPath, errno));
    SignalsHeld held;
    if (::rename(mTemporary.c_str(), mPath.c_str()) != 0)
        throw Failure(SystemMessage(mPath, errno));
    gArmed = 0;
    mTemporary.clear();
}

void OutputFile::RemoveOnSignals()
{
    for (int signal : { SIGINT, SIGTERM }) {
        struct sigaction old {};
        sigaction(signal, nullptr, &old);
        if (old.sa_handler == SIG_IGN)
            continue; // a signal the caller asked to be ignored stays ignored
        struct sigaction action {};
        action.sa_handler = OnSignal;
        sigemptyset(&action.sa_mask);
        sigaction(signal, &action, nullptr);
    }
}

} // namespace eihost
