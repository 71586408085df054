/*
 * Copies a trace's first-launch block into the caller's list, from the begin marker through the
 * first end marker after it.
 */
#include "FirstLaunch.h"

#include <cstdio>
#include <fstream>

namespace levels {

bool ReadFirstLaunch(const std::filesystem::path& file, std::vector<std::string>& lines) {
    std::ifstream in(file);
    if (!in) {
        std::fprintf(stderr, "cannot read the first-launch block %s\n", file.string().c_str());
        return false;
    }
    bool inside = false, ended = false;
    for (std::string line; std::getline(in, line);) {
        if (line == "# first launch: begin") inside = true;
        if (inside) lines.push_back(line);
        if (line == "# first launch: end") {
            // An end marker met before any begin marker stops the reading and counts as no block.
            ended = inside;
            break;
        }
    }
    if (!ended) std::fprintf(stderr, "%s has no first-launch block\n", file.string().c_str());
    return ended;
}

}  // namespace levels
