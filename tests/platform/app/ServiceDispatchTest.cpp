// The driver's `service` command: subcommands chosen by their first word, and `service state`
// gathering what every registered service reports.
#include <gtest/gtest.h>

#include "platform/app/DriverFixture.h"

namespace ov::test {
namespace {

using ServiceDispatch = DriverFixture;

// The handler gets the rest of the line as one string. The double space inside "ready  on"
// survives, while the trailing space is cut off.
TEST_F(ServiceDispatch, SendsTheWordsAfterTheServiceNameToItsHandler) {
    std::string seen;
    driver_->RegisterService("ads", [&](const std::string& args) {
        seen = args;
        // Ok() takes bare JSON members without braces; the driver places them after "ok":true in
        // the same object.
        return Driver::Reply::Ok("\"ready\":true");
    });
    driver_->RegisterService("eea", [](const std::string&) { return Driver::Reply::Fail("not now"); });
    EXPECT_EQ(driver_->Execute("service ads ready  on "), R"({"ok":true,"ready":true})");
    EXPECT_EQ(seen, "ready  on");
    // A service name alone still reaches the handler, with an empty string, so a handler has to
    // accept having no words.
    EXPECT_EQ(driver_->Execute("service ads"), R"({"ok":true,"ready":true})");
    EXPECT_EQ(seen, "");
    EXPECT_EQ(driver_->Execute("service eea in"), R"({"ok":false,"error":"not now"})");
}

TEST_F(ServiceDispatch, AnUnknownOrMissingServiceNameIsRefusedWithTheKnownNames) {
    driver_->RegisterService("ads", [](const std::string&) { return Driver::Reply::Ok(); });
    struct Case {
        const char* line;
        const char* error;
    };
    // The raw strings need the delimiter j because their text contains a parenthesis followed by a
    // quote, which would end a plain one early. "state" is built in and is listed ahead of the
    // registered names.
    const Case cases[] = {
        {"service", R"j({"ok":false,"error":"service takes a service name (state, ads)"})j"},
        {"service adz ready on", R"j({"ok":false,"error":"no service \"adz\" (known: state, ads)"})j"},
        {"service state now", R"j({"ok":false,"error":"service state takes no argument"})j"},
    };
    for (const Case& c : cases) EXPECT_EQ(driver_->Execute(c.line), c.error) << c.line;
    EXPECT_TRUE(driver_->AnyFailed());
}

// Reporters are registered separately from handlers, so none of these needs a RegisterService
// call. Before any is registered, the state is an empty object.
TEST_F(ServiceDispatch, StateGathersEveryRegisteredServiceByName) {
    EXPECT_EQ(driver_->Execute("service state"), R"({"ok":true,"state":{}})");
    int calls = 0;
    driver_->RegisterServiceState("ads", [&] {
        ++calls;
        return std::string(R"({"started":true,"consentLevel":"unknown"})");
    });
    driver_->RegisterServiceState("identity", [] { return std::string(R"({"loggedIn":false})"); });
    // A report that does not parse becomes an empty object under its name and leaves the others
    // intact.
    driver_->RegisterServiceState("broken", [] { return std::string("{not json"); });
    // Services and their members come out sorted: "broken" precedes "identity" although it was
    // registered later, and "consentLevel" precedes "started".
    EXPECT_EQ(driver_->Execute("service state"),
              R"({"ok":true,"state":{"ads":{"consentLevel":"unknown","started":true},"broken":{},"identity":{"loggedIn":false}}})");
    // Gathering asks each reporter once per command; the earlier `service state` ran before this
    // one was registered.
    EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace ov::test
