#pragma once
// Runs the built game as a separate process and collects its driver answers.
#include <sys/wait.h>

#include <cstdio>
#include <string>
#include <vector>

namespace ov::test {

struct RunResult {
    std::vector<std::string> lines;  // standard output, one answer a line
    int exitStatus = -1;
};

/// Runs COMMAND through the shell and reads its standard output line by line.
inline RunResult RunCommand(const std::string& command) {
    RunResult result;
    FILE* out = popen(command.c_str(), "r");
    if (!out) return result;
    std::string line;
    for (int ch; (ch = std::fgetc(out)) != EOF;) {
        if (ch == '\n') {
            result.lines.push_back(line);
            line.clear();
        } else {
            line += static_cast<char>(ch);
        }
    }
    if (!line.empty()) result.lines.push_back(line);
    const int status = pclose(out);
    result.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

}  // namespace ov::test
