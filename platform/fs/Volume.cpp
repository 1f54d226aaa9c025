/*
 * Describes mounted volumes and finds the one that holds a path. Each real query reads the
 * kernel's mount table afresh, chooses mounts from it and fills in volume records with capacity
 * from statvfs and device properties from sysfs. When the shared state carries a list of fake
 * volumes, the public queries answer from that list and leave the mount table alone.
 */
#include "plat/fs/Volume.h"

#include "FsState.h"
#include "plat/fs/Entry.h"

#include <climits>
#include <cstdlib>
#include <fstream>
#include <set>
#include <string_view>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <utility>

namespace plat::fs {

namespace {

// One line of /proc/self/mountinfo:
//
//   36 35 98:0 /mnt1 /mnt/parent rw,noatime master:1 - ext3 /dev/root rw
//   (1)(2)(3)   (4)   (5)        (6)       (7...)    - (8)  (9)       (10)
//
// id, parent id, device major:minor, root of the mount inside its file
// system, mount point, per-mount options, optional fields ended by "-", file
// system type, source, super-block options. Paths escape space, tab, newline
// and backslash as three octal digits.
struct Mount {
    std::string point;
    std::string fsType;
    unsigned major = 0;
    unsigned minor = 0;
    bool readOnly = false;
};

// "\040" runs through the values 0, 4 and 32 and yields a space. A backslash without three octal
// digits after it, or with a value too big for a byte such as "\777" (511), is copied as it
// stands.
std::string unescapeOctal(std::string_view text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\') {
            bool octal = true;
            int value = 0;
            for (size_t k = 1; k <= 3; ++k) {
                if (i + k >= text.size() || text[i + k] < '0' || text[i + k] > '7') {
                    octal = false;
                    break;
                }
                value = value * 8 + (text[i + k] - '0');
            }
            if (octal && value < 256) {
                out += char(value);
                i += 3;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

// Returns false for a line that lacks the expected shape; `mount` may then be partly filled, so
// the caller must drop it.
bool parseMountLine(const std::string& line, Mount& mount)
{
    std::vector<std::string_view> fields;
    std::string_view rest = line;
    while (!rest.empty()) {
        size_t space = rest.find(' ');
        fields.push_back(rest.substr(0, space));
        if (space == std::string_view::npos)
            break;
        rest.remove_prefix(space + 1);
    }
    // The optional fields vary in number, so the type is found from the "-" that ends them: in the
    // sample above that is index 7, and the type is at 8. The check after the loop also guarantees
    // at least eight fields, which makes the fixed indexes below valid.
    size_t separator = 6;
    while (separator < fields.size() && fields[separator] != "-")
        ++separator;
    if (separator + 1 >= fields.size())
        return false;
    std::string_view device = fields[2];
    size_t colon = device.find(':');
    if (colon == std::string_view::npos)
        return false;
    mount.major = unsigned(std::strtoul(std::string(device.substr(0, colon)).c_str(), nullptr, 10));
    mount.minor = unsigned(std::strtoul(std::string(device.substr(colon + 1)).c_str(), nullptr, 10));
    mount.point = unescapeOctal(fields[4]);
    if (mount.point.empty() || mount.point.front() != '/')
        return false;
    // Commas at both ends let the search match "ro" as a whole option, be it first, last or alone,
    // and not as part of a longer word.
    std::string options(",");
    options.append(fields[5]).append(",");
    mount.readOnly = options.find(",ro,") != std::string::npos;
    mount.fsType = unescapeOctal(fields[separator + 1]);
    return true;
}

std::vector<Mount> readMountTable()
{
    std::vector<Mount> mounts;
    std::ifstream table("/proc/self/mountinfo");
    std::string line;
    while (std::getline(table, line)) {
        Mount mount;
        if (parseMountLine(line, mount))
            mounts.push_back(std::move(mount));
    }
    return mounts;
}

bool isOneOf(std::string_view value, std::initializer_list<std::string_view> set)
{
    for (std::string_view member : set) {
        if (member == value)
            return true;
    }
    return false;
}

// Kernel and memory file systems: nothing a user keeps files on.
bool isPseudoFileSystem(std::string_view type)
{
    return isOneOf(type, {"proc", "sysfs", "devtmpfs", "devpts", "tmpfs", "ramfs", "cgroup", "cgroup2",
                          "mqueue", "debugfs", "tracefs", "securityfs", "pstore", "bpf", "hugetlbfs",
                          "configfs", "fusectl", "autofs", "binfmt_misc", "efivarfs", "nsfs", "rpc_pipefs",
                          "selinuxfs"});
}

bool isNetworkFileSystem(std::string_view type)
{
    return isOneOf(type, {"nfs", "nfs4", "cifs", "smb3", "smbfs", "ncpfs", "afs", "ceph", "glusterfs", "9p",
                          "fuse.sshfs", "davfs", "fuse.glusterfs", "lustre"});
}

// Returns the first line without its newline, or an empty string when the file cannot be read.
std::string readSmallFile(const std::string& path)
{
    std::ifstream file(path);
    std::string text;
    std::getline(file, text);
    return text;
}

Volume volumeFromMount(const Mount& mount)
{
    Volume volume;
    volume.root = mount.point;
    volume.name = detail::nameOf(mount.point);
    volume.readOnly = mount.readOnly;
    struct statvfs capacity {};
    if (statvfs(mount.point.c_str(), &capacity) == 0) {
        // Widened before multiplying, so that the product is computed in 64 bits: 2,000,000 blocks
        // of 4096 bytes make 8,192,000,000, which 32 bits cannot hold.
        volume.totalBytes = std::uint64_t(capacity.f_blocks) * capacity.f_frsize;
        volume.availableBytes = std::uint64_t(capacity.f_bavail) * capacity.f_frsize;
        // Either source is enough, as a file system can be read-only while the options of its
        // mount say "rw".
        volume.readOnly = volume.readOnly || (capacity.f_flag & ST_RDONLY);
    }
    bool usb = false;
    // Linux gives major number 0 to file systems with no block device behind them, so sysfs has no
    // block entry to ask.
    if (mount.major != 0) {
        std::string device = "/sys/dev/block/" + std::to_string(mount.major) + ":" + std::to_string(mount.minor);
        // A partition answers through the disk it belongs to.
        std::string flag = readSmallFile(device + "/removable");
        // The entry under /sys/dev/block is a symbolic link, and the kernel follows it before
        // applying "..", which leads to the disk's directory. Shortening this path by text would
        // lose that.
        if (flag.empty())
            flag = readSmallFile(device + "/../removable");
        volume.removable = flag == "1";
        char resolved[PATH_MAX];
        // The link's target spells out the chain of buses down to the device, which is where a USB
        // connection shows.
        if (realpath(device.c_str(), resolved))
            usb = std::string_view(resolved).find("/usb") != std::string_view::npos;
    }
    volume.ejectable = volume.removable;
    volume.local = !isNetworkFileSystem(mount.fsType);
    // A USB disk that does not report itself removable is therefore neither ejectable nor
    // internal.
    volume.internal = volume.local && !volume.removable && !usb;
    volume.rootFileSystem = mount.point == "/";
    return volume;
}

// Where the entry at `path` really is: its parent with every link resolved,
// then its own name (a link in the last component is not followed).
std::string realLocation(const std::string& path)
{
    if (path == "/")
        return path;
    std::string parent = detail::parentOf(path);
    char resolved[PATH_MAX];
    // If the parent cannot be resolved, it is used as given.
    if (realpath(parent.c_str(), resolved))
        parent = resolved;
    return detail::joinPath(parent, detail::nameOf(path));
}

} // namespace

namespace detail {

// The result points into the state's own list, so it is valid only while that list is unchanged.
// Null means either that there are no fakes or that none holds the path.
const FakeVolumeEntry* fakeVolumeHolding(const std::string& path)
{
    const auto& fakes = state().fakeVolumes;
    if (!fakes)
        return nullptr;
    std::string location = realLocation(path);
    const FakeVolumeEntry* best = nullptr;
    for (const FakeVolumeEntry& fake : *fakes) {
        // The longest matching root wins, and the later entry wins a tie, the same rule that
        // volumeOf applies to real mounts.
        if (isPathPrefix(fake.volume.root, location)
            && (!best || fake.volume.root.size() >= best->volume.root.size()))
            best = &fake;
    }
    return best;
}

} // namespace detail

std::optional<Volume> volumeOf(const std::string& path)
{
    if (!status(path))
        return std::nullopt;
    if (detail::state().fakeVolumes) {
        if (const detail::FakeVolumeEntry* fake = detail::fakeVolumeHolding(path))
            return fake->volume;
        return std::nullopt;
    }
    std::string location = realLocation(path);
    std::vector<Mount> mounts = readMountTable();
    // Points into `mounts`, which must not change until the volume is built.
    const Mount* best = nullptr;
    // A later mount on the same point hides the earlier one.
    for (const Mount& mount : mounts) {
        // Both "/" and "/home" hold "/home/x"; the longer point is the closer mount. `>=` instead
        // of `>` is what lets the later of two equal points win.
        if (detail::isPathPrefix(mount.point, location) && (!best || mount.point.size() >= best->point.size()))
            best = &mount;
    }
    if (!best)
        return std::nullopt;
    return volumeFromMount(*best);
}

std::vector<Volume> mountedVolumes()
{
    std::vector<Volume> volumes;
    if (const auto& fakes = detail::state().fakeVolumes) {
        for (const detail::FakeVolumeEntry& fake : *fakes)
            volumes.push_back(fake.volume);
        return volumes;
    }
    std::set<std::pair<unsigned, unsigned>> devices;
    for (const Mount& mount : readMountTable()) {
        if (isPseudoFileSystem(mount.fsType))
            continue;
        struct stat s {};
        // Tested before the device is recorded, so that an unreachable mount, or one placed over a
        // single file, does not use up its device and hide a usable mount further on.
        if (stat(mount.point.c_str(), &s) != 0 || !S_ISDIR(s.st_mode))
            continue;
        // A device mounted in more than one place is reported once, at the first point that passed
        // the tests above.
        if (!devices.insert({mount.major, mount.minor}).second)
            continue;
        volumes.push_back(volumeFromMount(mount));
    }
    return volumes;
}

std::optional<Volume> rootVolume()
{
    if (const auto& fakes = detail::state().fakeVolumes) {
        for (const detail::FakeVolumeEntry& fake : *fakes) {
            if (fake.volume.rootFileSystem)
                return fake.volume;
        }
        return std::nullopt;
    }
    return volumeOf("/");
}

} // namespace plat::fs
