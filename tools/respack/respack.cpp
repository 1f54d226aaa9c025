// respack: packs the resources a manifest lists into one resource file.
//
//   respack MANIFEST OUTPUT [DEPFILE]
//
// The manifest has one resource per line: its type (four characters), its
// identifier (-32768 to 32767), its name ("-" for none) and its source file,
// relative to the manifest's folder. Fields are separated by blanks; a field
// that holds blanks is written in double quotes. Blank lines and lines whose
// first non-blank character is "#" are ignored. The source's bytes become the
// resource's data unchanged, and the resources keep the manifest's order.
//
// With DEPFILE, a make-style dependency file names the manifest and every
// source, so the build packs again when any of them changes.

#include <charconv>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "plat/res/ResourceWriter.h"

namespace {

namespace fs = std::filesystem;

struct Line {
    std::string type;
    std::int16_t id = 0;
    std::string name;
    fs::path source;
};

std::runtime_error Error(const fs::path& manifest, int number, const std::string& what)
{
    return std::runtime_error(manifest.string() + ":" + std::to_string(number) + ": " + what);
}

// Splits a manifest line into blank-separated fields, honouring quotes.
std::vector<std::string> Fields(const std::string& text, const fs::path& manifest, int number)
{
    std::vector<std::string> fields;
    std::size_t at = 0;
    for (;;) {
        while (at < text.size() && (text[at] == ' ' || text[at] == '\t' || text[at] == '\r'))
            ++at;
        if (at == text.size() || (fields.empty() && text[at] == '#'))
            return fields;
        std::string field;
        if (text[at] == '"') {
            const std::size_t close = text.find('"', at + 1);
            if (close == std::string::npos)
                throw Error(manifest, number, "unterminated quote");
            field = text.substr(at + 1, close - at - 1);
            at = close + 1;
        } else {
            while (at < text.size() && text[at] != ' ' && text[at] != '\t' && text[at] != '\r')
                field += text[at++];
        }
        fields.push_back(std::move(field));
    }
}

std::vector<Line> ReadManifest(const fs::path& manifest)
{
    std::ifstream in(manifest);
    if (!in)
        throw std::runtime_error("cannot read " + manifest.string());
    std::vector<Line> lines;
    std::string text;
    for (int number = 1; std::getline(in, text); ++number) {
        const std::vector<std::string> fields = Fields(text, manifest, number);
        if (fields.empty())
            continue;
        if (fields.size() != 4)
            throw Error(manifest, number, "expected type, identifier, name and source");
        Line line;
        line.type = fields[0];
        if (line.type.size() != 4)
            throw Error(manifest, number, "the type must be four characters: " + line.type);
        int id = 0;
        const std::string& idText = fields[1];
        const auto [end, error] = std::from_chars(idText.data(), idText.data() + idText.size(), id);
        if (error != std::errc() || end != idText.data() + idText.size() || id < -32768 || id > 32767)
            throw Error(manifest, number, "the identifier must be a number from -32768 to 32767: " + idText);
        line.id = std::int16_t(id);
        line.name = fields[2] == "-" ? std::string() : fields[2];
        line.source = manifest.parent_path() / fields[3];
        lines.push_back(std::move(line));
    }
    return lines;
}

std::vector<std::uint8_t> ReadSource(const fs::path& source)
{
    std::ifstream in(source, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + source.string());
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        throw std::runtime_error("cannot read " + source.string());
    return bytes;
}

// A path as make and ninja read it in a dependency file.
std::string DepPath(const fs::path& path)
{
    std::string out;
    for (const char c : fs::absolute(path).lexically_normal().string()) {
        if (c == ' ' || c == '#' || c == '\\')
            out += '\\';
        else if (c == '$')
            out += '$';
        out += c;
    }
    return out;
}

void WriteDepfile(const fs::path& depfile, const fs::path& output, const fs::path& manifest,
                  const std::vector<Line>& lines)
{
    std::ostringstream text;
    text << DepPath(output) << ":";
    text << " \\\n  " << DepPath(manifest);
    for (const Line& line : lines)
        text << " \\\n  " << DepPath(line.source);
    text << "\n";
    std::ofstream out(depfile);
    out << text.str();
    if (!out)
        throw std::runtime_error("cannot write " + depfile.string());
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: respack MANIFEST OUTPUT [DEPFILE]\n");
        return 2;
    }
    try {
        const fs::path manifest = argv[1];
        const fs::path output = argv[2];
        const std::vector<Line> lines = ReadManifest(manifest);
        plat::res::ResourceWriter writer;
        for (const Line& line : lines) {
            try {
                writer.Add(plat::res::MakeResType(line.type), line.id, line.name, ReadSource(line.source));
            } catch (const std::invalid_argument& error) {
                throw std::runtime_error(line.type + " " + std::to_string(line.id) + ": " + error.what());
            }
        }
        if (output.has_parent_path())
            fs::create_directories(output.parent_path());
        writer.WriteFile(output.string());
        if (argc == 4)
            WriteDepfile(argv[3], output, manifest, lines);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "respack: %s\n", error.what());
        return 1;
    }
    return 0;
}
