/*
 * Keeps named numbers in one map for the whole process, which the testing functions change and
 * UserDefaultNumber reads. Each of them holds the mutex stored beside the map while it uses it, so
 * calls from several threads do not overlap.
 */
#include "plat/sys/UserDefaults.h"

#include <map>
#include <mutex>
#include <string>

#include "plat/testing/UserDefaults.h"

namespace plat::sys {
namespace {

struct Defaults {
    std::mutex mutex;
    // The transparent std::less<> lets find take a string_view without building a std::string.
    std::map<std::string, double, std::less<>> values;
};

Defaults& TheDefaults()
{
    static Defaults defaults;
    return defaults;
}

} // namespace

std::optional<double> UserDefaultNumber(std::string_view key)
{
    Defaults& defaults = TheDefaults();
    std::lock_guard lock(defaults.mutex);
    auto const found = defaults.values.find(key);
    if (found == defaults.values.end())
        return std::nullopt;
    return found->second;
}

} // namespace plat::sys

namespace plat::testing {

void SetUserDefault(std::string_view key, double value)
{
    sys::Defaults& defaults = sys::TheDefaults();
    std::lock_guard lock(defaults.mutex);
    // The key is copied, so the caller's buffer may go; an existing value is replaced.
    defaults.values.insert_or_assign(std::string(key), value);
}

void RemoveUserDefault(std::string_view key)
{
    sys::Defaults& defaults = sys::TheDefaults();
    std::lock_guard lock(defaults.mutex);
    if (auto const found = defaults.values.find(key); found != defaults.values.end())
        defaults.values.erase(found);
}

void ClearUserDefaults()
{
    sys::Defaults& defaults = sys::TheDefaults();
    std::lock_guard lock(defaults.mutex);
    defaults.values.clear();
}

} // namespace plat::testing
