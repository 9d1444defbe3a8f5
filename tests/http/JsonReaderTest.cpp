#include <gtest/gtest.h>

#include <string>

#include "platform/net/FormEncoding.h"
#include "platform/net/JsonReader.h"

using platform::FormEncoding;
using platform::JsonReader;

// Outside text never throws: good documents parse, everything else is an error result.
TEST(JsonReader, ParsesDocumentsAndRefusesTheRest) {
    struct Case {
        std::string text;
        bool ok;
    };
    const Case cases[] = {
        {R"({"result":0,"data":{"id":"a"}})", true},
        {"[1,2,3]", true},
        {"\"text\"", true},
        {"null", true},
        {"", false},
        {"<html><body>502 Bad Gateway</body></html>", false},
        {R"({"result":0,)", false},
        {R"({"a":"\ud800"})", false},        // a lone surrogate
        {"{\"a\":\"\xff\xfe\"}", false},      // not UTF-8
        {R"({"a":1} trailing)", false},
        {"1e99999", false},
    };
    for (const Case& c : cases) {
        JsonReader::Result result = JsonReader::parse(c.text);
        EXPECT_EQ(result.ok, c.ok) << c.text;
        EXPECT_EQ(result.error.empty(), c.ok) << c.text;
        if (!c.ok) {
            EXPECT_TRUE(result.value.is_null()) << c.text;
        }
    }
}

// Deep nesting is refused before the tree is built, while brackets inside texts do not count.
TEST(JsonReader, RefusesDeepNestingButNotBracketsInTexts) {
    const std::string deep(100000, '[');
    EXPECT_FALSE(JsonReader::parse(deep + std::string(100000, ']')).ok);

    const int limit = JsonReader::kMaxDepth;
    EXPECT_TRUE(JsonReader::parse(std::string(limit, '[') + std::string(limit, ']')).ok);
    EXPECT_FALSE(JsonReader::parse(std::string(limit + 1, '[') + std::string(limit + 1, ']')).ok);

    const std::string brackets = "{\"a\":\"" + std::string(1000, '[') + "\\\"{\"}";
    JsonReader::Result result = JsonReader::parse(brackets);
    ASSERT_TRUE(result.ok);
    EXPECT_EQ(result.value["a"].get<std::string>().size(), 1002u);
}

// Every byte that could end or add a form field is escaped; the rest stays readable.
TEST(FormEncoding, EscapesEverythingButUnreservedBytes) {
    struct Case {
        std::string value;
        std::string encoded;
    };
    const Case cases[] = {
        {"abcXYZ019-._~", "abcXYZ019-._~"},
        {"a&token=b", "a%26token%3Db"},
        {"Desktop x86_64", "Desktop%20x86_64"},
        {"1+1%", "1%2B1%25"},
        {"\xE9\x8C\xAC", "%E9%8C%AC"},
        {std::string("\r\n\0", 3), "%0D%0A%00"},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormEncoding::encode(c.value), c.encoded);
        EXPECT_EQ(FormEncoding::decode(c.encoded), c.value);
    }
    EXPECT_EQ(FormEncoding::decode("a+b%2"), "a b%2");  // a cut escape stays as it is
}
