// Named system values from Linux's own sources: /proc/cpuinfo and the
// processor tree under /sys/devices. Each query reads the files afresh.

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "plat/sys/Processor.h"
#include "plat/testing/Processor.h"

namespace plat::sys {
namespace {

// Settings shared by all queries and guarded by the mutex. A name missing from replaced is looked
// up on the machine, while a name present with nullopt is reported as unknown. The root is put in
// front of the system paths, so a test can supply its own tree.
struct ValuesState {
    std::mutex mutex;
    std::map<std::string, std::optional<std::string>, std::less<>> replaced;
    std::string root;
};

ValuesState& TheValues()
{
    static ValuesState state;
    return state;
}

std::string Root()
{
    // Returns a copy made under the lock, so a query keeps one root throughout even if another
    // thread changes it.
    ValuesState& values = TheValues();
    std::lock_guard lock(values.mutex);
    return values.root;
}

std::optional<std::string> ReadText(std::string const& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    // Reads until the stream ends instead of asking for a size first, because files under /proc
    // and /sys do not report their real length. An empty file gives an empty string, not nullopt.
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string_view Trim(std::string_view text)
{
    // A fixed set of characters, independent of the locale. The result is a view into the caller's
    // text and must not outlive it.
    auto const blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

// A whole decimal number, nothing else around it but blanks.
std::optional<std::uint64_t> Number(std::string_view text)
{
    text = Trim(text);
    std::uint64_t value = 0;
    // from_chars skips no blanks and takes no sign for an unsigned value, and it reports overflow.
    // " 42\n" gives 42 after trimming; "-1", "12K" and an empty text give nullopt, the second
    // because end stops before the K.
    auto const [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty())
        return std::nullopt;
    return value;
}

std::optional<std::uint64_t> ReadNumber(std::string const& path)
{
    std::optional<std::string> const text = ReadText(path);
    // A missing file and a malformed one look the same to callers, who then move on to their next
    // source.
    return text ? Number(*text) : std::nullopt;
}

// /proc/cpuinfo: one record per processor, "key<tabs>: value" lines,
// records separated by blank lines.
using CpuRecord = std::map<std::string, std::string, std::less<>>;

std::vector<CpuRecord> ReadCpuInfo(std::string const& root)
{
    std::vector<CpuRecord> records;
    std::optional<std::string> const text = ReadText(root + "/proc/cpuinfo");
    if (!text)
        return records;
    std::istringstream lines(*text);
    std::string line;
    // True while the last record still takes lines. Records are added only at a line with a colon,
    // so several blank lines in a row create no empty ones.
    bool open = false;
    while (std::getline(lines, line)) {
        // The split is at the first colon, so a value may contain further ones.
        std::size_t const colon = line.find(':');
        if (Trim(line).empty() || colon == std::string::npos) {
            open = false;
            continue;
        }
        if (!open) {
            records.emplace_back();
            open = true;
        }
        // emplace keeps the first value when a key is repeated within a record.
        records.back().emplace(std::string(Trim(std::string_view(line).substr(0, colon))),
                               std::string(Trim(std::string_view(line).substr(colon + 1))));
    }
    return records;
}

std::optional<std::string> Field(CpuRecord const& record, std::string_view key)
{
    // The map's transparent comparison lets a string_view be looked up without building a string.
    auto const found = record.find(key);
    return found == record.end() ? std::nullopt : std::optional<std::string>(found->second);
}

// A processor list such as "0-3,8,10-11".
std::optional<std::vector<unsigned>> ReadCpuList(std::string const& path)
{
    std::optional<std::string> const text = ReadText(path);
    if (!text)
        return std::nullopt;
    std::vector<unsigned> cpus;
    // An empty file gives a list that is present but empty, which differs from nullopt for an
    // unreadable or malformed one.
    std::istringstream parts{std::string(Trim(*text))};
    std::string part;
    while (std::getline(parts, part, ',')) {
        std::size_t const dash = part.find('-');
        // Without a dash, substr takes the whole part and last equals first. "0-3,8" thus gives 0,
        // 1, 2, 3 and 8.
        std::optional<std::uint64_t> const first = Number(part.substr(0, dash));
        std::optional<std::uint64_t> const last = dash == std::string::npos ? first : Number(part.substr(dash + 1));
        // One bad range rejects the whole list. The limit on the span keeps a nonsensical range
        // from filling memory.
        if (!first || !last || *last < *first || *last - *first > 65536)
            return std::nullopt;
        for (std::uint64_t cpu = *first; cpu <= *last; ++cpu)
            cpus.push_back(static_cast<unsigned>(cpu));
    }
    return cpus;
}

// Answers one query from a snapshot: the root and the cpuinfo records are read on construction,
// the files under /sys only when a value needs them. Lookup builds a new one for each name it does
// not find replaced, which is how changes on the machine show up.
class Machine {
public:
    Machine() : mRoot(Root()), mCpuInfo(ReadCpuInfo(mRoot)) {}

    // The result is the value's raw bytes, in the host's byte order for numbers. An unknown name
    // and a value whose sources are missing both give nullopt.
    std::optional<std::string> Value(std::string_view name) const
    {
        if (name == "hw.cpufrequency")
            return Bytes<std::uint64_t>(FrequencyHertz());
        // Counts distinct cores, where hw.logicalcpu counts processors: four cores with two
        // threads each give 4 here and 8 there.
        if (name == "hw.physicalcpu")
            return Bytes32(CountCores(OnlineCpus()));
        if (name == "hw.logicalcpu") {
            std::optional<std::vector<unsigned>> const cpus = OnlineCpus();
            // An empty list is reported as absent, not as zero processors.
            return Bytes32(cpus && !cpus->empty() ? std::optional<std::uint64_t>(cpus->size()) : std::nullopt);
        }
        if (name == "hw.l2cachesize")
            return Bytes32(LevelTwoCacheSize());
        if (name == "hw.cachelinesize")
            return Bytes32(CacheLineSize());
        if (name == "machdep.cpu.brand_string") {
            if (mCpuInfo.empty())
                return std::nullopt;
            // The terminating null is part of the value, so the size reported to the caller
            // includes it.
            std::optional<std::string> model = Field(mCpuInfo.front(), "model name");
            if (model)
                model->push_back('\0');
            return model;
        }
        // Read only once the simpler names have been ruled out, as the remaining names depend on
        // it.
        std::vector<std::optional<std::vector<unsigned>>> const levels = PerformanceLevels();
        if (name == "hw.nperflevels")
            return Bytes32(levels.empty() ? std::nullopt : std::optional<std::uint64_t>(levels.size()));
        constexpr std::string_view kLevel = "hw.perflevel";
        constexpr std::string_view kCores = ".physicalcpu";
        // The strict size test requires at least one character between prefix and suffix.
        // "hw.perflevel0.physicalcpu" leaves "0" as the level.
        if (name.starts_with(kLevel) && name.ends_with(kCores) && name.size() > kLevel.size() + kCores.size()) {
            std::optional<std::uint64_t> const level
                = Number(name.substr(kLevel.size(), name.size() - kLevel.size() - kCores.size()));
            if (level && *level < levels.size())
                return Bytes32(CountCores(levels[*level]));
        }
        return std::nullopt;
    }

private:
    std::string Cpu(unsigned cpu, std::string_view tail) const
    {
        return mRoot + "/sys/devices/system/cpu/cpu" + std::to_string(cpu) + "/" + std::string(tail);
    }

    template <class T>
    static std::optional<std::string> Bytes(std::optional<std::uint64_t> value)
    {
        if (!value)
            return std::nullopt;
        T const narrow = static_cast<T>(*value);
        // Copies the object representation, so 4 as a 32-bit value becomes the bytes 4, 0, 0, 0 on
        // a little-endian machine.
        return std::string(reinterpret_cast<char const*>(&narrow), sizeof narrow);
    }

    static std::optional<std::string> Bytes32(std::optional<std::uint64_t> value)
    {
        // A value that does not fit is reported as absent instead of being cut to its low 32 bits.
        if (value && *value > 0xFFFFFFFFu)
            return std::nullopt;
        return Bytes<std::uint32_t>(value);
    }

    std::optional<std::uint64_t> FrequencyHertz() const
    {
        // Both files hold kilohertz, and the base frequency wins over the maximum: 2400000 becomes
        // 2400000000 hertz. Processor 0 stands for the whole machine.
        for (char const* file : {"cpufreq/base_frequency", "cpufreq/cpuinfo_max_freq"})
            if (std::optional<std::uint64_t> const kilohertz = ReadNumber(Cpu(0, file)))
                return *kilohertz * 1000;
        if (mCpuInfo.empty())
            return std::nullopt;
        std::optional<std::string> const text = Field(mCpuInfo.front(), "cpu MHz");
        if (!text)
            return std::nullopt;
        // from_chars reads the C locale's decimal point, whatever the process's.
        double megahertz = 0;
        auto const [end, error] = std::from_chars(text->data(), text->data() + text->size(), megahertz);
        // Written as !(megahertz > 0) so that NaN is rejected too. The upper bound keeps the
        // product within 1e13, which llround can return. "2400.5" gives 2400500000.
        if (error != std::errc() || end != text->data() + text->size() || !(megahertz > 0) || megahertz > 1e7)
            return std::nullopt;
        return static_cast<std::uint64_t>(std::llround(megahertz * 1e6));
    }

    // The online processors, else every processor cpuinfo lists.
    std::optional<std::vector<unsigned>> OnlineCpus() const
    {
        // An empty online list is still returned as such; cpuinfo is used only when the file
        // cannot be read or parsed.
        if (std::optional<std::vector<unsigned>> cpus = ReadCpuList(mRoot + "/sys/devices/system/cpu/online"))
            return cpus;
        std::vector<unsigned> cpus;
        for (CpuRecord const& record : mCpuInfo) {
            std::optional<std::string> const number = Field(record, "processor");
            std::optional<std::uint64_t> const cpu = number ? Number(*number) : std::nullopt;
            // One record without a usable number voids the list, since leaving it out would give a
            // count that is too low.
            if (!cpu)
                return std::nullopt;
            cpus.push_back(static_cast<unsigned>(*cpu));
        }
        return cpus.empty() ? std::nullopt : std::optional(cpus);
    }

    // The core a processor belongs to: its package and core numbers.
    std::optional<std::pair<std::uint64_t, std::uint64_t>> CoreOf(unsigned cpu) const
    {
        for (CpuRecord const& record : mCpuInfo) {
            std::optional<std::string> const number = Field(record, "processor");
            // Number returns an optional, and an empty one compares unequal to any processor, so
            // unparsable records are skipped as well.
            if (!number || Number(*number) != cpu)
                continue;
            // Both numbers are needed because core numbers may repeat from one package to the
            // next.
            std::optional<std::string> const package = Field(record, "physical id");
            std::optional<std::string> const core = Field(record, "core id");
            if (package && core && Number(*package) && Number(*core))
                return std::pair(*Number(*package), *Number(*core));
        }
        // Reached when cpuinfo has no complete pair for this processor; the topology files then
        // have to supply both numbers.
        std::optional<std::uint64_t> const package = ReadNumber(Cpu(cpu, "topology/physical_package_id"));
        std::optional<std::uint64_t> const core = ReadNumber(Cpu(cpu, "topology/core_id"));
        if (package && core)
            return std::pair(*package, *core);
        return std::nullopt;
    }

    // Distinct cores among the processors; absent when one is unknown.
    std::optional<std::uint64_t> CountCores(std::optional<std::vector<unsigned>> const& cpus) const
    {
        if (!cpus || cpus->empty())
            return std::nullopt;
        // Threads of one core share a pair, so the set merges them: four processors with the pairs
        // (0,0), (0,0), (0,1), (0,1) count as 2.
        std::set<std::pair<std::uint64_t, std::uint64_t>> cores;
        for (unsigned const cpu : *cpus) {
            // A processor of unknown core makes the whole count absent, because it could not be
            // told whether it shares a core already counted.
            std::optional<std::pair<std::uint64_t, std::uint64_t>> const core = CoreOf(cpu);
            if (!core)
                return std::nullopt;
            cores.insert(*core);
        }
        return cores.size();
    }

    // "512K", "2M" or a plain byte count.
    static std::optional<std::uint64_t> CacheBytes(std::string_view text)
    {
        text = Trim(text);
        std::uint64_t scale = 1;
        // The suffix is removed before parsing, as Number accepts digits only. "512K" gives 512 *
        // 1024 = 524288.
        if (!text.empty() && (text.back() == 'K' || text.back() == 'M')) {
            scale = text.back() == 'K' ? 1024 : 1024 * 1024;
            text.remove_suffix(1);
        }
        std::optional<std::uint64_t> const count = Number(text);
        return count ? std::optional(*count * scale) : std::nullopt;
    }

    std::optional<std::uint64_t> LevelTwoCacheSize() const
    {
        for (unsigned index = 0; index < 16; ++index) {
            std::string const cache = "cache/index" + std::to_string(index) + "/";
            // The cache folders are numbered from 0, so the first one without a readable level
            // ends the search.
            std::optional<std::uint64_t> const level = ReadNumber(Cpu(0, cache + "level"));
            if (!level)
                break;
            std::optional<std::string> const type = ReadText(Cpu(0, cache + "type"));
            // A level may have separate instruction and data caches, so instruction caches are
            // passed over. Once a size file has been read its result is final, even if it does not
            // parse.
            if (*level == 2 && type && Trim(*type) != "Instruction")
                if (std::optional<std::string> const size = ReadText(Cpu(0, cache + "size")))
                    return CacheBytes(*size);
        }
        return std::nullopt;
    }

    std::optional<std::uint64_t> CacheLineSize() const
    {
        // The line size of processor 0's first listed cache stands for all; the alignment from
        // cpuinfo is the fallback.
        if (std::optional<std::uint64_t> const line = ReadNumber(Cpu(0, "cache/index0/coherency_line_size")))
            return line;
        if (mCpuInfo.empty())
            return std::nullopt;
        std::optional<std::string> const alignment = Field(mCpuInfo.front(), "cache_alignment");
        return alignment ? Number(*alignment) : std::nullopt;
    }

    // A hybrid processor lists its kinds of core apart: performance cores
    // first, then efficiency cores. Empty for a processor of one kind.
    std::vector<std::optional<std::vector<unsigned>>> PerformanceLevels() const
    {
        std::optional<std::vector<unsigned>> performance = ReadCpuList(mRoot + "/sys/devices/cpu_core/cpus");
        std::optional<std::vector<unsigned>> efficiency = ReadCpuList(mRoot + "/sys/devices/cpu_atom/cpus");
        if (!performance && !efficiency)
            return {};
        // Positions carry the meaning, 0 for performance and 1 for efficiency. If only one list
        // could be read, the other keeps its empty slot, so the numbering holds and its core count
        // is absent.
        return {std::move(performance), std::move(efficiency)};
    }

    // Must stay declared before mCpuInfo: members are initialized in declaration order, and
    // reading the records needs the root.
    std::string mRoot;
    std::vector<CpuRecord> mCpuInfo;
};

std::optional<std::string> Lookup(std::string_view name)
{
    {
        // The lock has to end with this block. The Machine constructor calls Root, which takes the
        // same mutex, and a std::mutex locked twice by one thread can deadlock.
        ValuesState& values = TheValues();
        std::lock_guard lock(values.mutex);
        // A replacement of nullopt is returned as it is, so a test can make a name unknown even
        // where the machine has it.
        if (auto const found = values.replaced.find(name); found != values.replaced.end())
            return found->second;
    }
    return Machine().Value(name);
}

} // namespace

int SystemValueByName(char const* name, void* value, std::size_t* size)
{
    // A null name or a null size is treated like an unknown name.
    std::optional<std::string> const bytes = name && size ? Lookup(name) : std::nullopt;
    if (!bytes) {
        errno = ENOENT;
        return -1;
    }
    // With a null value only the size is reported, so a caller can ask for it, allocate, and call
    // again. The incoming *size is not looked at then.
    if (value) {
        // When the buffer is too small, neither it nor *size is changed. On success *size becomes
        // the number of bytes written, which may be less than was offered.
        if (*size < bytes->size()) {
            errno = ENOMEM;
            return -1;
        }
        std::memcpy(value, bytes->data(), bytes->size());
    }
    *size = bytes->size();
    return 0;
}

} // namespace plat::sys

namespace plat::testing {

void SetSystemValue(std::string const& name, std::optional<std::string> bytes)
{
    sys::ValuesState& values = sys::TheValues();
    std::lock_guard lock(values.mutex);
    // Setting a name again replaces its earlier value. The bytes are handed out exactly as given,
    // so they must already have the width and byte order the caller expects.
    values.replaced.insert_or_assign(name, std::move(bytes));
}

void ClearSystemValues()
{
    sys::ValuesState& values = sys::TheValues();
    std::lock_guard lock(values.mutex);
    // Only the replaced values go; the root set by SetSystemFilesRoot stays in force.
    values.replaced.clear();
}

void SetSystemFilesRoot(std::optional<std::string> root)
{
    sys::ValuesState& values = sys::TheValues();
    std::lock_guard lock(values.mutex);
    // Takes effect with the next query, since each Machine copies the root when it is built. Paths
    // are appended directly and begin with a slash, so the root needs none at its end.
    values.root = root ? *root : std::string();
}

} // namespace plat::testing
