// The component registry: creation by name, fields read from template JSON and written for the
// driver, enum fields, bindable handlers.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/CoreFixture.h"
#include "data/JsonDocument.h"
#include "templates/TypeRegistry.h"

namespace ov::test {

// Slow is 0 and Fast is 1 by position; the test case that reads the bare number 1 as Fast depends
// on this order.
enum class Mode { Slow, Fast };

class RegistryProbe : public Component {
    OV_COMPONENT(RegistryProbe)
    Mode mode = Mode::Slow;
    float ratio = 0.5f;
    // The embedded quotes make the write test prove escaping, since unescaped output would not
    // parse back to the same string.
    std::string text = "a \"quoted\" line";
    int clicks = 0;
    // No handler call in these tests stores -1, so a changed value shows that a handler ran.
    int lastValue = -1;
    void OnClick() { ++clicks; }
    void OnValue(int v) { lastValue = v; }
    void OnToggle(bool on) { lastValue = on ? 1 : 0; }
};

OV_REGISTER_COMPONENT(RegistryProbe, [](TypeBuilder<RegistryProbe>& t) {
    t.Enum("mode", &RegistryProbe::mode, {{"Slow", Mode::Slow}, {"Fast", Mode::Fast}})
        .Field("ratio", &RegistryProbe::ratio)
        .Field("text", &RegistryProbe::text)
        .Method("OnClick", &RegistryProbe::OnClick)
        .Method("OnValue", &RegistryProbe::OnValue)
        .Method("OnToggle", &RegistryProbe::OnToggle);
});

namespace {

const TypeInfo& Info() {
    const TypeInfo* info = TypeRegistry::Instance().Find("RegistryProbe");
    EXPECT_NE(info, nullptr);
    return *info;
}

// The expected mode is compared only when ok is true; in the failing rows it is a filler.
struct EnumCase {
    const char* json;
    bool ok;
    Mode expected;
};

void PrintTo(const EnumCase& c, std::ostream* os) { *os << c.json; }

class RegistryEnumTest : public ::testing::TestWithParam<EnumCase> {};

// A failed read has to show twice, as a false result and as a failed LoadContext, whose error
// lists the accepted names in the order they were registered.
TEST_P(RegistryEnumTest, AnEnumFieldTakesANameOrANumber) {
    const JsonDocument value = JsonDocument::Parse(GetParam().json);
    ASSERT_TRUE(value.IsValid());
    auto comp = Info().create();
    LoadContext ctx;
    const bool ok = Info().FindField("mode")->read(*comp, value.Root(), ctx);
    EXPECT_EQ(ok, GetParam().ok);
    EXPECT_EQ(ctx.Failed(), !GetParam().ok);
    if (ok) {
        EXPECT_EQ(static_cast<RegistryProbe&>(*comp).mode, GetParam().expected);
    } else {
        EXPECT_NE(ctx.Error().find("expected one of Slow, Fast"), std::string::npos) << ctx.Error();
    }
}

// Every text here is valid JSON, so a rejected row fails in the field reader and not in the
// parser. "fast" shows that names are matched by case, and 1.5 that a number must be whole.
INSTANTIATE_TEST_SUITE_P(Values, RegistryEnumTest,
                         ::testing::Values(EnumCase{R"("Fast")", true, Mode::Fast}, EnumCase{R"("Slow")", true, Mode::Slow},
                                           EnumCase{"1", true, Mode::Fast}, EnumCase{R"("fast")", false, Mode::Slow},
                                           EnumCase{"true", false, Mode::Slow}, EnumCase{"1.5", false, Mode::Slow}));

TEST(RegistryTest, CreatesComponentsByTheirRegisteredName) {
    auto comp = Info().create();
    ASSERT_NE(comp, nullptr);
    EXPECT_STREQ(comp->TypeName(), "RegistryProbe");
    EXPECT_EQ(TypeRegistry::Instance().Find("NoSuchComponent"), nullptr);
    const auto names = TypeRegistry::Instance().Names();
    EXPECT_NE(std::find(names.begin(), names.end(), "RegistryProbe"), names.end());
}

TEST(RegistryTest, FieldsAreWrittenAsJsonText) {
    auto comp = Info().create();
    auto& probe = static_cast<RegistryProbe&>(*comp);
    probe.mode = Mode::Fast;
    EXPECT_EQ(Info().FindField("mode")->write(probe), R"("Fast")");
    // 0.5 has an exact binary form, so the float survives the trip through text and compares equal
    // as a double.
    EXPECT_EQ(JsonDocument::Parse(Info().FindField("ratio")->write(probe)).Root().AsNumber(), 0.5);
    EXPECT_EQ(JsonDocument::Parse(Info().FindField("text")->write(probe)).Root().AsString(), "a \"quoted\" line");
    EXPECT_FALSE(JsonDocument::Parse("{\"a\":").IsValid());
    EXPECT_FALSE(JsonDocument::Parse("{\"a\":").Error().empty());
    EXPECT_EQ(Info().FindField("nothing"), nullptr);
}

TEST(RegistryTest, HandlersAreBoundByNameWithOrWithoutAValue) {
    auto comp = Info().create();
    auto& probe = static_cast<RegistryProbe&>(*comp);
    // OnClick takes no argument, so callInt drops the 5 and still runs it; the two calls together
    // give 2 clicks.
    Info().FindMethod("OnClick")->call(probe);
    Info().FindMethod("OnClick")->callInt(probe, 5);
    EXPECT_EQ(probe.clicks, 2);
    Info().FindMethod("OnValue")->callInt(probe, 7);
    EXPECT_EQ(probe.lastValue, 7);
    // Any nonzero integer becomes true for a bool handler: 2 arrives as true and OnToggle stores
    // 1, replacing the 7 from the call before.
    Info().FindMethod("OnToggle")->callInt(probe, 2);
    EXPECT_EQ(probe.lastValue, 1);
    EXPECT_EQ(Info().FindMethod("OnNothing"), nullptr);
}

// This class has no registration at namespace scope; the test registers it itself, under a name
// that differs from the class name.
class Twice : public Component {
    OV_COMPONENT(Twice)
    int a = 0, b = 0;
    void Go() {}
};

TEST(RegistryTest, RegisteringANameTwiceWarnsAndTheLaterDeclarationWins) {
    // Earlier log lines are discarded here, so the search below sees only what the two
    // registrations wrote.
    Log::TakeCaptured();
    ComponentRegistrar<Twice> first("RegistryTwice", [](TypeBuilder<Twice>& t) {
        t.Field("a", &Twice::a).Method("Go", &Twice::Go);
    });
    // The second declaration names a different field, so the lookups tell which one survived, and
    // a field count of 1 rules out a merge of both.
    ComponentRegistrar<Twice> second("RegistryTwice", [](TypeBuilder<Twice>& t) { t.Field("b", &Twice::b); });
    EXPECT_NE(Log::TakeCaptured().find("registered twice"), std::string::npos);
    const TypeInfo* info = TypeRegistry::Instance().Find("RegistryTwice");
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->FindField("a"), nullptr);
    EXPECT_NE(info->FindField("b"), nullptr);
    EXPECT_EQ(info->FindMethod("Go"), nullptr) << "handlers of the earlier declaration are gone too";
    EXPECT_EQ(info->fields.size(), 1u);
}

}  // namespace
}  // namespace ov::test
