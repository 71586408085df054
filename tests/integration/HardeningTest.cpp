// The release binary carries the usual hardening: a stack protector, checked libc calls, and a
// relocation table bound at start and then read-only.
#include <gtest/gtest.h>

#include <string>

#include "RunGame.h"

namespace ov::test {
namespace {

[[maybe_unused]] std::string Output(const std::string& command) {
    std::string all;
    for (const std::string& line : RunCommand(command).lines) all += line + "\n";
    return all;
}

TEST(HardeningTest, TheReleaseBinaryHasStackProtectorFortifyRelroAndImmediateBinding) {
#ifndef NDEBUG
    GTEST_SKIP() << "hardening is a property of release builds";
#else
    const std::string binary = "'" + std::string(ORVANTIS_BINARY) + "'";
    const std::string dynamic = Output("readelf -d " + binary);
    const std::string segments = Output("readelf -l " + binary);
    const std::string symbols = Output("nm -D " + binary);
    ASSERT_FALSE(dynamic.empty()) << "readelf is missing";
    EXPECT_NE(dynamic.find("BIND_NOW"), std::string::npos) << dynamic;
    EXPECT_NE(segments.find("GNU_RELRO"), std::string::npos) << segments;
    EXPECT_NE(symbols.find("__stack_chk_fail"), std::string::npos);
    EXPECT_NE(symbols.find("_chk@"), std::string::npos) << "no fortified libc call";
#endif
}

}  // namespace
}  // namespace ov::test
