#pragma once
// The service's command line.
#include <filesystem>
#include <string>
#include <vector>

#include "HttpApi.h"

namespace board {

struct ServerOptions {
    std::string mode;  // serve, verify, record, replay
    std::string db;    // libpq connection string
    std::string host = "127.0.0.1";
    int port = 8090;
    int workers = 1;
    std::filesystem::path assets;
    std::filesystem::path schema;
    std::filesystem::path scratch;
    ApiLimits limits;
    bool shield = false;
    std::vector<std::string> rest;  // the mode's own words
    std::string error;

    static ServerOptions Parse(const std::vector<std::string>& args);
    static std::string Usage();
};

}  // namespace board
