/*
 * Gives the JSON reader input at and just past its limits and checks that each refusal comes back
 * as a Result with a message that says what and where. The limits on depth, values and bytes are
 * taken from the engine's constants, so the tests follow when these change. The writing tests go
 * full circle: they build a Data, turn it into text, parse that and compare, also for values that
 * JSON has no form for.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>

#include "engine/assets/json.h"
#include "support/project_dir.h"

namespace {

using engine::Data;
using engine::ParseJson;

// Puts a 0 inside the given number of levels: Nested(2, "[", "]") is "[[0]]".
std::string Nested(size_t levels, const std::string& open, const std::string& close) {
    std::string text;
    text.reserve(levels * (open.size() + close.size()) + 1);
    for (size_t i = 0; i < levels; ++i) text += open;
    text += "0";
    for (size_t i = 0; i < levels; ++i) text += close;
    return text;
}

// Empty for a success, so a search for an expected message also fails when the text was wrongly
// accepted.
std::string ErrorOf(const engine::Result<Data>& r) {
    return r ? std::string() : r.Error();
}

TEST(JsonLimits, NestingPastTheLimitIsRefusedWithOneMessageWhateverItsDepth) {
    const std::string tooDeep = "nested deeper than " + std::to_string(engine::kMaxJsonDepth) + " levels";
    struct Case {
        const char* what;
        std::string text;
        bool ok;
    };
    // The limit itself is still allowed; one level more is not. In the last case each repeat opens
    // an object and an array, so 30,000 repeats are 60,000 levels, as a scene with deeply nested
    // children would give.
    const Case cases[] = {
        {"arrays at the limit", Nested(engine::kMaxJsonDepth, "[", "]"), true},
        {"arrays one past the limit", Nested(engine::kMaxJsonDepth + 1, "[", "]"), false},
        {"arrays 30,000 deep", Nested(30000, "[", "]"), false},
        {"objects 30,000 deep", Nested(30000, "{\"a\": ", "}"), false},
        {"scene children 30,000 deep",
         "{\"objects\": [" + Nested(30000, "{\"name\": \"A\", \"children\": [", "]}") + "]}", false},
    };
    for (const Case& c : cases) {
        const auto r = ParseJson(c.text);
        EXPECT_EQ(r.Ok(), c.ok) << c.what;
        if (!c.ok) {
            EXPECT_NE(ErrorOf(r).find(tooDeep), std::string::npos) << c.what << ": " << ErrorOf(r);
        }
    }
    // The message says where, briefly, however deep the text goes.
    const std::string error = ErrorOf(ParseJson(Nested(30000, "{\"a\": ", "}")));
    EXPECT_NE(error.find("(at a.a.a"), std::string::npos) << error;
    // A full path of 30,000 keys would take about 60,000 characters, so the message has to cut it
    // short.
    EXPECT_LT(error.size(), 300u);
}

TEST(JsonLimits, AKeyGivenTwiceInOneObjectIsRefusedNamingItAndWhereTheObjectIs) {
    // 40 different keys and then k17 once more: in a larger object too, a repeat must be found far
    // from its first use.
    std::string many = "{";
    for (int i = 0; i < 40; ++i) many += "\"k" + std::to_string(i) + "\": " + std::to_string(i) + ", ";
    many += "\"k17\": 0}";
    const std::pair<std::string, std::string> cases[] = {
        {R"({"hp": 1, "hp": 2})", "the key 'hp' appears twice"},
        {R"({"objects": [{"name": "A"}, {"name": "B", "fields": {"x": 1, "y": 2, "x": 3}}]})",
         "the key 'x' appears twice in one object (at objects[1].fields)"},
        {"{\"big\": " + many + "}", "the key 'k17' appears twice in one object (at big)"},
    };
    for (const auto& [text, expected] : cases) {
        const auto r = ParseJson(text);
        EXPECT_NE(ErrorOf(r).find(expected), std::string::npos) << text << " -> " << ErrorOf(r);
    }
    // The same key in different objects is no repeat.
    EXPECT_TRUE(ParseJson(R"([{"a": 1}, {"a": 2, "b": {"a": 3}}])").Ok());
}

TEST(JsonLimits, NumbersThatOverflowAndTextsWithTooManyValuesAreRefused) {
    // The largest double is about 1.8e308, so 1e400 has no finite value.
    EXPECT_NE(ErrorOf(ParseJson("[1e400]")).find("overflow"), std::string::npos);
    EXPECT_NE(ErrorOf(ParseJson("[-1e400]")).find("overflow"), std::string::npos);

    std::string values = "[";
    // Two characters for each element, one for the opening bracket and one to spare.
    values.reserve(2 * engine::kMaxJsonValues + 2);
    for (size_t i = 0; i < engine::kMaxJsonValues; ++i) values += "0,";
    values.back() = ']';  // the array and its elements: one value past the limit
    EXPECT_NE(
        ErrorOf(ParseJson(values)).find("more than " + std::to_string(engine::kMaxJsonValues) + " values"),
        std::string::npos);
    // The text ends in ",0]": erasing two characters from the third-last on removes ",0" and keeps
    // the bracket.
    values.erase(values.size() - 3, 2);  // one element fewer: at the limit
    EXPECT_TRUE(ParseJson(values).Ok());
}

TEST(JsonLimits, AFileLargerThanTheLimitIsRefusedBeforeItIsRead) {
    testing_support::ProjectDir dir("json_limits");
    // The file has to exist before resize_file can stretch it.
    dir.Write("big.json", "");
    const std::string path = dir.Path() + "/big.json";
    // Sparse: the test writes nothing, and the reader must not read it either.
    std::filesystem::resize_file(path, engine::kMaxJsonBytes + 1);
    const auto r = engine::ReadJsonFile(path);
    ASSERT_FALSE(r.Ok());
    EXPECT_NE(r.Error().find(path + ": " + std::to_string(engine::kMaxJsonBytes + 1) + " bytes, more than"),
              std::string::npos)
        << r.Error();
    // A folder is refused by its kind, with a message of its own.
    EXPECT_NE(ErrorOf(engine::ReadJsonFile(dir.Path())).find("not a file"), std::string::npos);
}

// Field values are 32-bit floats: a number that is one reads back as the same
// float (in its shortest text), any other as the same double.
TEST(JsonWriting, EveryNumberIsWrittenSoThatItReadsBackTheSame) {
    const double cases[] = {0,
                            -0.0,
                            2.5,
                            0.1,
                            static_cast<double>(0.1f),
                            -7,
                            1e15,
                            -1e15,
                            123456789012345.0,
                            9.3e18,  // past the range of a 64-bit integer
                            -9.3e18,
                            1e300,
                            -1e300,
                            6.8e38,                       // past the range of a float
                            static_cast<double>(1e-40f),  // a float too small to be normal
                            static_cast<double>(std::numeric_limits<float>::max()),
                            std::numeric_limits<double>::denorm_min()};
    for (double n : cases) {
        Data a = Data::MakeArray();
        a.Push(Data::MakeNumber(n));
        // The number sits in an array, so the text is a whole document and the value is read back
        // as its one item.
        const std::string text = engine::ToJsonText(a);
        const auto back = ParseJson(text);
        ASSERT_TRUE(back.Ok()) << n << ": " << back.Error();
        ASSERT_EQ(back.Value().Items().size(), 1u);
        const double read = back.Value().Items()[0].Number();
        // True when going to float and back changes nothing: 0.1f passes, the double 0.1 does not.
        // The range test must come first, because converting a double beyond the float range, such
        // as 6.8e38, is undefined.
        const bool isFloat = std::abs(n) <= std::numeric_limits<float>::max() &&
                             static_cast<double>(static_cast<float>(n)) == n;
        // The double made from 0.1f may be written as 0.1, which reads back as a slightly
        // different double but as the same float. So these are compared as floats, the others
        // exactly.
        if (isFloat)
            EXPECT_EQ(static_cast<float>(read), static_cast<float>(n)) << text;
        else
            EXPECT_EQ(read, n) << text;
    }
}

TEST(JsonWriting, ValuesJsonCannotHoldAreWrittenAsTheNearestItCanInsteadOfFailing) {
    Data o = Data::MakeObject();
    // JSON has no NaN or infinity; both become null, so the keys stay and the text still parses.
    o.Set("nan", Data::MakeNumber(std::nan("")));
    o.Set("inf", Data::MakeNumber(std::numeric_limits<double>::infinity()));
    // The byte FF never occurs in UTF-8. It is replaced by U+FFFD, whose UTF-8 bytes are EF BF BD,
    // and the text around it is kept.
    o.Set("name", Data::MakeString("bad \xff byte"));
    const std::string text = engine::ToJsonText(o);
    const auto back = ParseJson(text);
    ASSERT_TRUE(back.Ok()) << text;
    EXPECT_TRUE(back.Value().Find("nan")->IsNull());
    EXPECT_TRUE(back.Value().Find("inf")->IsNull());
    EXPECT_EQ(back.Value().Find("name")->String(), "bad \xef\xbf\xbd byte");
}

}  // namespace
