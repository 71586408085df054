// Reading damaged JSON text: a nesting limit before the parser, errors that say where the text
// broke without quoting all of it, and short excerpts of values for error messages.
#include "data/JsonText.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "data/JsonDocument.h"

namespace ov {
namespace {

TEST(JsonText, ExcerptsAreShortSafeForOneLogLineAndNeverSplitACharacter) {
    struct Case {
        std::string text;
        size_t max;
        std::string expected;
    } cases[] = {
        {"fast", 40, "fast"},
        {"abcdefghij", 5, "abcde..."},
        {"line\none\ttab\r", 40, "line\\none\\ttab\\r"},
        {std::string("a\0b", 3), 40, "a\\x00b"},
        {"\xC3\xA9t\xC3\xA9", 40, "\xC3\xA9t\xC3\xA9"},   // "été" stays whole
        {"ab\xC3\xA9", 3, "ab..."},                       // the two bytes of é do not fit in one
        {"\xFF\xC3 ok", 40, "\\xff\\xc3 ok"},             // broken UTF-8 is shown, never passed on
        {"\xE6\x97\xA5", 2, "..."},
    };
    for (const Case& c : cases) EXPECT_EQ(Excerpt(c.text, c.max), c.expected) << c.expected;
}

TEST(JsonText, NestingPastTheLimitIsRefusedWithWhereItHappened) {
    struct Case {
        std::string text;
        bool ok;
        std::string error;
    } cases[] = {
        {std::string(kMaxJsonDepth, '[') + std::string(kMaxJsonDepth, ']'), true, ""},
        {std::string(kMaxJsonDepth + 1, '[') + std::string(kMaxJsonDepth + 1, ']'), false,
         "nested deeper than 128 levels at line 1, column 129"},
        {std::string(100000, '['), false, "nested deeper than 128 levels at line 1, column 129"},
        {"{\"a\":\n [" + std::string(200, '{'), false, "nested deeper than 128 levels at line 2, column 129"},
        // Brackets inside strings, escaped quotes included, are text.
        {"[\"" + std::string(500, '[') + "\\\"" + std::string(500, '{') + "\"]", true, ""},
    };
    for (const Case& c : cases) {
        nlohmann::json out;
        std::string error;
        EXPECT_EQ(ParseJson(c.text, out, error), c.ok) << c.text.substr(0, 50);
        if (!c.ok) {
            EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
            EXPECT_TRUE(out.is_null());
        }
    }
}

TEST(JsonText, ASyntaxErrorSaysWhereAndQuotesOnlyAFewBytes) {
    struct Case {
        std::string text;
        std::string start;
    } cases[] = {
        {"{\"a\": 1,\n \"b\": tru}", R"(not valid JSON at line 2, column 10 (near "1,\n "b": tru}"))"},
        {"", "not valid JSON at line 1, column 1"},
        {"[1, 2", "not valid JSON at line 1, column 6"},
        // An unterminated string of a megabyte: the library would quote all of it.
        {"\"" + std::string(1 << 20, 'x'), "not valid JSON at line 1, column "},
    };
    for (const Case& c : cases) {
        nlohmann::json out;
        std::string error;
        EXPECT_FALSE(ParseJson(c.text, out, error));
        EXPECT_EQ(error.rfind(c.start, 0), 0u) << error;
        EXPECT_LT(error.size(), 120u) << error;
    }
}

TEST(JsonText, DescriptionsOfHugeDeepOrBrokenValuesStayShort) {
    nlohmann::json deep = nlohmann::json::array();
    for (int i = 0; i < 100000; ++i) deep = nlohmann::json::array({std::move(deep)});
    nlohmann::json big = nlohmann::json::array();
    for (int i = 0; i < 100000; ++i) big.push_back(i);
    struct Case {
        nlohmann::json value;
        std::string expected;
    } cases[] = {
        {"fast", "string \"fast\""},
        {12.5, "number 12.5"},
        {nlohmann::json::object({{"a", 1}}), "object {\"a\":1}"},
        {big, "array [0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,1..."},
        {std::move(deep), "array [[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[..."},
        {std::string("\xFF\xFE"), "string \"\\xff\\xfe\""},  // the library's own dump would throw
    };
    for (const Case& c : cases) EXPECT_EQ(DescribeJson(c.value), c.expected);
}

TEST(JsonText, DocumentsAndFilesShareTheLimitAndAFolderIsNoFile) {
    const JsonDocument deep = JsonDocument::Parse(std::string(100000, '['));
    EXPECT_FALSE(deep.IsValid());
    EXPECT_EQ(deep.Error().rfind("nested deeper than", 0), 0u) << deep.Error();
    nlohmann::json out;
    std::string error;
    EXPECT_FALSE(ParseJsonFile("/", out, error));
    EXPECT_EQ(error, "is a folder, not a regular file");
    EXPECT_FALSE(ParseJsonFile("/nonexistent/orvantis.json", out, error));
    EXPECT_EQ(error, "cannot be read");
}

}  // namespace
}  // namespace ov
