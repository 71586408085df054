#pragma once
// Driver subcommands of the identity and anti-addiction service and its clock:
//   identity login adult|minor|guest [AGE]   identity logout
//   antiaddiction instruction TYPE "TITLE" "MSG" ["CONTENT" "TRACEID" "RULE"]
//   antiaddiction kickoff "TRACEID" "RULE"   antiaddiction message "TITLE" "MSG" "CONTEXT"
//   antiaddiction judge-time S               antiaddiction judge-pay AGE
//   clock YYYY-MM-DDTHH:MM:SS+HH:MM          (and the identity part of `service state`)
// Each takes the words after its first word and answers as a driver command does.
#include <string>

#include "engine/Driver.h"

namespace ov {

class IdentityService;

class IdentityCommands {
public:
    static Driver::Reply Identity(IdentityService& service, const std::string& args);
    static Driver::Reply AntiAddiction(IdentityService& service, const std::string& args);
    static Driver::Reply Clock(IdentityService& service, const std::string& args);
};

}  // namespace ov
