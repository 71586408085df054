/*
 * Keeps levels as files in one data folder, each holding a single line of share code. Export,
 * Import and List all pass names through Resolve, which alone decides which names are allowed and
 * where they lie. The contents are left to MadeLevelCode, so a file is judged by the same rules as
 * a pasted code.
 */
#include "editor/MadeLevelFile.h"

#include <algorithm>
#include <fstream>
#include <system_error>

#include "base/Log.h"
#include "editor/MadeLevelCode.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kBadName = "A level file is a name in the game's data folder: letters, digits, spaces, - and _.";

// Slashes, backslashes and colons are missing, so a name cannot spell a path. The dot is let
// through for the extension; Resolve limits where it may stand.
bool NameCharacter(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' || c == '-' ||
           c == '_' || c == '.';
}

}  // namespace

std::optional<fs::path> MadeLevelFile::Resolve(const fs::path& dataDir, std::string_view name, std::string& error) {
    std::string file(name);
    while (!file.empty() && file.back() == ' ') file.pop_back();
    while (!file.empty() && file.front() == ' ') file.erase(file.begin());
    if (file.empty() || file.size() > kMaxNameBytes || !std::all_of(file.begin(), file.end(), NameCharacter) ||
        file.front() == '.') {
        error = kBadName;
        return std::nullopt;
    }
    const size_t dot = file.find('.');
    if (dot == std::string::npos) file += kExtension;
    // The first dot must be the one that starts the extension: "my level" has had it added and
    // passes, "a.orv" passes as it is, "a.b.orv" does not.
    if (file.find('.') != file.size() - kExtension.size() || !file.ends_with(kExtension)) {
        error = "A level file in the game's data folder has a name ending in .orv.";
        return std::nullopt;
    }
    std::error_code ec;
    // Links in the folder's own path are resolved too, since the parent comparison below needs
    // both sides in the same form.
    const fs::path folder = fs::weakly_canonical(dataDir, ec);
    if (ec) {
        error = "The game's data folder cannot be reached.";
        return std::nullopt;
    }
    // A name of the folder may still be a link to somewhere else.
    const fs::path at = fs::weakly_canonical(folder / file, ec);
    if (ec || at.parent_path() != folder) {
        error = kBadName;
        return std::nullopt;
    }
    return at;
}

// Writes to a side file and then renames it over the real one, so a failed write leaves an earlier
// level of that name as it was.
bool MadeLevelFile::Export(const fs::path& dataDir, std::string_view name, const MadeLevel& level, std::string& error) {
    const std::optional<fs::path> at = Resolve(dataDir, name, error);
    if (!at) return false;
    fs::path side = *at;
    side += ".part";
    {
        std::ofstream out(side, std::ios::binary | std::ios::trunc);
        out << MadeLevelCode::Encode(level) << '\n';
        // Pushes the buffered text out now, so that a write error shows in the stream's state
        // before the rename.
        out.flush();
        if (!out) {
            error = "The level file could not be written (is the disk full?).";
            out.close();
            std::error_code ignored;
            fs::remove(side, ignored);
            return false;
        }
    }
    std::error_code ec;
    fs::rename(side, *at, ec);
    if (ec) {
        // The message is built first because the remove below reuses ec.
        error = "The level file could not be written: " + ec.message() + ".";
        fs::remove(side, ec);
        return false;
    }
    return true;
}

std::optional<MadeLevel> MadeLevelFile::Import(const fs::path& dataDir, std::string_view name, std::string& error) {
    const std::optional<fs::path> at = Resolve(dataDir, name, error);
    if (!at) return std::nullopt;
    std::error_code ec;
    if (!fs::is_regular_file(*at, ec)) {
        error = "There is no level file of that name in the game's data folder.";
        return std::nullopt;
    }
    // Only what a code can hold is read: a huge file is refused without filling memory with it.
    std::ifstream in(*at, std::ios::binary);
    // Room for the longest code, a line break of two characters and one more: a longer code still
    // exceeds the limit once trimmed, and Decode refuses it.
    std::string text(MadeLevelCode::kMaxCodeBytes + 3, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // A file shorter than the buffer sets the stream's fail state, so the count of characters read
    // is what matters.
    text.resize(static_cast<size_t>(in.gcount()));
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    std::optional<MadeLevel> level = MadeLevelCode::Decode(text, error);
    if (!level) ov::Log::Info("level file " + at->filename().string() + " refused: " + error);
    return level;
}

std::vector<std::string> MadeLevelFile::List(const fs::path& dataDir) {
    std::vector<std::string> names;
    std::error_code ec;
    // An error on opening or moving on ends the loop and keeps the names found so far. One from
    // is_regular_file skips only that entry, as increment sets ec afresh before it is tested.
    for (fs::directory_iterator it(dataDir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        std::string ignored;
        // Resolve is asked as well, so each name listed is one that Import accepts.
        if (it->is_regular_file(ec) && name.ends_with(kExtension) && Resolve(dataDir, name, ignored))
            names.push_back(name);
    }
    // A directory is walked in no particular order.
    std::sort(names.begin(), names.end());
    return names;
}
