/*
 * Checks how a JSON present from the network becomes a model::Present and which reward it hands
 * on. Two small builders derive most replies from one good present by setting or erasing a single
 * key, so a failing case points at that key. Single replies go through Present::create and lists
 * through createList. The last test passes getReward() to grant and compares the player's stored
 * rows before and after. The fixture empties the player tables first, so row counts start at zero.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Model/Present.h"
#include "RewardFixture.h"
#include "platform/base/AutoreleasePool.h"

namespace rewardtest {
namespace {

using nlohmann::json;

// The baseline the other replies are derived from. Item 2 is one of the fixture's master items,
// which a grantable present needs, as the unknown id 999 further down shows. The null receivedAt
// counts as not yet received and does not stop the grant.
json goodPresent() {
    return json{{"id", 41},          {"userId", 7},           {"itemId", 2},
                {"num", 3},          {"title", "Welcome gift"}, {"createdAt", 1700000000},
                {"expireAt", 1800000000}, {"receivedAt", nullptr}};
}

// Overwrites the key if it is there and adds it otherwise, since operator[] on a JSON object
// inserts.
json with(const char* key, const json& value) {
    json present = goodPresent();
    present[key] = value;
    return present;
}

// Erasing a key that is absent changes nothing, so a misspelt key would return the good present
// unchanged.
json without(const char* key) {
    json present = goodPresent();
    present.erase(key);
    return present;
}

class Presents : public RewardTest {};

TEST_F(Presents, AWellFormedPresentReadsEveryFieldAndGivesItsItem) {
    json reply = goodPresent();
    reply["receivedAt"] = 1750000000;
    model::Present* present = model::Present::create(reply);
    ASSERT_NE(present, nullptr);
    EXPECT_EQ(present->getId(), 41);
    EXPECT_EQ(present->getUserId(), 7);
    EXPECT_EQ(present->getItemId(), 2);
    EXPECT_EQ(present->getNum(), 3);
    EXPECT_EQ(present->getTitle(), "Welcome gift");
    EXPECT_EQ(present->getCreatedAt(), 1700000000);
    EXPECT_EQ(present->getExpireAt(), 1800000000);
    EXPECT_EQ(present->getReceivedAt(), 1750000000);
    EXPECT_TRUE(present->isGrantable()) << present->getDefect();
    const model::RewardData reward = present->getReward();
    EXPECT_TRUE(reward.isItem());
    EXPECT_EQ(reward.getItemId(), 2);
    EXPECT_EQ(reward.getItemNum(), 3);

    // Fractions are cut off; a present not yet received has no receipt time.
    model::Present* fractional = model::Present::create(with("num", 2.9));
    EXPECT_TRUE(fractional->isGrantable()) << fractional->getDefect();
    EXPECT_EQ(fractional->getNum(), 2);
    EXPECT_EQ(model::Present::create(without("receivedAt"))->getReceivedAt(), 0);
    EXPECT_TRUE(model::Present::create(without("receivedAt"))->isGrantable());
}

// Replies from the network that must neither crash nor grant anything.
TEST_F(Presents, MalformedAndHostileRepliesGrantNothing) {
    // JSON text cannot spell infinity or NaN, so these are put straight into the value as floats.
    // They reach the reader as numbers, and a check for the number type alone would let them
    // through.
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* what;
        json reply;
        int itemId, num;  // what the fields read as
    };
    // The two integers show that one bad field leaves the other readable. Values that are not
    // numbers, or not finite, read as 0; finite ones out of range stop at the 32-bit limits.
    // Clamping matters: 4294967298 is 2^32 + 2 and would wrap to item 2, a real item, and
    // 4294967299 would wrap to a count of 3. Rows reading 2 and 3 are refused because of another
    // field. A count of 100000 fits an int and is read as it stands, yet is refused.
    const std::vector<Case> cases = {
        {"not an object", json::array({1, 2}), 0, 0},
        {"null", json(), 0, 0},
        {"a number", json(3), 0, 0},
        {"text", json("present"), 0, 0},
        {"empty object", json::object(), 0, 0},
        {"parse failure", json::parse("{\"id\": ", nullptr, false), 0, 0},
        {"missing id", without("id"), 2, 3},
        {"missing itemId", without("itemId"), 0, 3},
        {"missing num", without("num"), 2, 0},
        {"missing title", without("title"), 2, 3},
        {"missing createdAt", without("createdAt"), 2, 3},
        {"num as text", with("num", "3"), 2, 0},
        {"itemId as text", with("itemId", "2; DELETE FROM user_item"), 0, 3},
        {"num as bool", with("num", true), 2, 0},
        {"num as object", with("num", json{{"n", 3}}), 2, 0},
        {"num as array", with("num", json::array({3})), 2, 0},
        {"title as number", with("title", 5), 2, 3},
        {"title as null", with("title", nullptr), 2, 3},
        {"num infinite", with("num", inf), 2, 0},
        {"num not a number", with("num", nan), 2, 0},
        {"itemId minus infinity", with("itemId", -inf), 0, 3},
        {"time in milliseconds", with("createdAt", 1700000000000LL), 2, 3},
        {"itemId beyond 32 bits", with("itemId", 4294967298LL), 2147483647, 3},
        {"num beyond 32 bits", with("num", 4294967299ULL), 2, 2147483647},
        {"num huge float", with("num", 1e300), 2, 2147483647},
        {"num far negative", with("num", -1e12), 2, -2147483647 - 1},
        {"num zero", with("num", 0), 2, 0},
        {"num negative", with("num", -5), 2, -5},
        {"num more than a gift", with("num", 100000), 2, 100000},
        {"unknown item", with("itemId", 999), 999, 3},
        {"item zero", with("itemId", 0), 0, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        model::Present* present = model::Present::create(c.reply);
        // Even a reply that is no object gives a Present, so callers ask isGrantable() rather than
        // test for null.
        ASSERT_NE(present, nullptr);
        EXPECT_FALSE(present->isGrantable());
        EXPECT_FALSE(present->getDefect().empty());
        EXPECT_EQ(present->getItemId(), c.itemId);
        EXPECT_EQ(present->getNum(), c.num);
        EXPECT_TRUE(present->getReward().type.empty()) << "a defective present stands for no reward";
        EXPECT_FALSE(present->getReward().canReceive());
    }
    // The clamped time is still read as the nearest 32-bit value.
    EXPECT_EQ(model::Present::create(with("createdAt", 1700000000000LL))->getCreatedAt(), 2147483647);
    EXPECT_EQ(model::Present::create(with("title", 5))->getTitle(), "");
}

TEST_F(Presents, AListKeepsTheObjectsAndSkipsEverythingElse) {
    // Six entries go in and two come out in their original order. The empty array is dropped too,
    // as it is not an object.
    json list = json::array({goodPresent(), 5, "x", nullptr, json::array(), with("id", 42)});
    const auto presents = model::Present::createList(list);
    ASSERT_EQ(presents.size(), 2u);
    EXPECT_EQ(presents[0]->getId(), 41);
    EXPECT_EQ(presents[1]->getId(), 42);
    // A single present in place of a list gives an empty result; it is not taken as a list of one.
    EXPECT_TRUE(model::Present::createList(json{{"id", 1}}).empty());
    EXPECT_TRUE(model::Present::createList(json()).empty());
    EXPECT_TRUE(model::Present::createList(json::array()).empty());
}

// Granting what a present stands for goes through the item reward; a bad one changes nothing.
TEST_F(Presents, OnlyAGrantablePresentChangesThePlayersItems) {
    // Taken before both refused grants, so the one comparison covers the unknown item and the
    // clamped count.
    const std::string before = snapshot();
    model::Present::create(with("itemId", 999))->getReward().grant(model::PayHistory::MissionReward);
    model::Present::create(with("num", 1e300))->getReward().grant(model::PayHistory::MissionReward);
    EXPECT_EQ(snapshot(), before);
    // Items are stored one row for each piece, so a count of 3 gives three rows.
    model::Present::create(goodPresent())->getReward().grant(model::PayHistory::MissionReward);
    EXPECT_EQ(rowCount("SELECT count(*) FROM user_item WHERE item_id = 2"), 3);
}

}  // namespace
}  // namespace rewardtest
