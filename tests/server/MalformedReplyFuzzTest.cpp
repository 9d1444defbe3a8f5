/*
 * Feeds randomly broken replies to the client's operations and checks that each ends in one error
 * event and that no account, login or version is taken from them. Breaker makes the bytes, run
 * hands them to the client through a fake transport and compares event counts, and the test calls
 * run once without and once with a stored account. The seeds are fixed, so a failing sequence
 * comes up again with the same standard library.
 */
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ClientFixture.h"
#include "Model/PlayerRecord.h"
#include "Model/_UserExt.h"
#include "Util/Server.h"
#include "platform/net/HttpClient.h"
#include "platform/net/HttpRequest.h"

using nlohmann::json;
using platform::HttpClient;

namespace {

/// One operation and the well-formed reply it would succeed with.
struct Operation {
    std::function<void()> call;
    json reply;
    // Needs at least one entry: for an empty list pick returns 0, and Breaker would index past the
    // end.
    std::vector<json::json_pointer> required;  // fields the operation cannot do without
};

/// Turns a well-formed reply into one that must be refused; every branch breaks it for sure.
class Breaker {
public:
    explicit Breaker(unsigned seed) : random_(seed) {}

    HttpClient::FakeReply make(const Operation& op) {
        const std::string good = op.reply.dump();
        switch (pick(8)) {
        case 0:  // cut anywhere before the closing brace
            // The length is at most one less than the full size, so the closing brace is always
            // lost; length 0 gives an empty body.
            return {true, 200, good.substr(0, pick(good.size()))};
        case 1: {  // a required field of the wrong type
            json bad = op.reply;
            bad[op.required[pick(op.required.size())]] = wrongValue();
            return {true, 200, bad.dump()};
        }
        case 2: {  // a required field missing
            json bad = op.reply;
            const json::json_pointer field = op.required[pick(op.required.size())];
            json& parent = bad[field.parent_pointer()];
            // A required field can be a list element such as /data/present/0. Arrays erase by
            // index, so the last part of the pointer is turned into a number.
            if (parent.is_array()) {
                parent.erase(std::stoul(field.back()));
            } else {
                parent.erase(field.back());
            }
            return {true, 200, bad.dump()};
        }
        case 3: {  // "result" not the number 0
            // The client accepts a number whose integer part is 0, so a value such as 0.9 must not
            // be added here; 2.5 is fine because its integer part is 2.
            static const json results[] = {1, -1, 2.5, "0", nullptr, true, json::array(), json::object()};
            json bad = op.reply;
            if (pick(4) == 0) {
                bad.erase("result");
            } else {
                bad["result"] = results[pick(std::size(results))];
            }
            return {true, 200, bad.dump()};
        }
        case 4: {  // noise that cannot open an object
            std::string noise(pick(200), '\0');
            for (char& c : noise) c = static_cast<char>(pick(256));
            // JSON allows white space before the opening brace, so a leading space is replaced
            // just like a brace. The cast is needed because std::isspace is undefined for negative
            // char values.
            if (!noise.empty() && (noise[0] == '{' || std::isspace(static_cast<unsigned char>(noise[0])))) noise[0] = '#';
            return {true, 200, noise};
        }
        case 5:  // a good body behind a failed status
            // Statuses run from 300 to 599; the body is intact, so the status alone has to cause
            // the refusal.
            return {true, static_cast<long>(300 + pick(300)), good};
        case 6: {  // nested far too deeply inside the data
            // The last brace is cut off, a top-level "x" holding 300 to 5299 nested arrays is
            // appended, and the brace is put back. The text stays valid JSON, so it has to be
            // refused for its depth.
            const std::size_t depth = 300 + pick(5000);
            std::string deep = good.substr(0, good.size() - 1) + ",\"x\":" + std::string(depth, '[') +
                               std::string(depth, ']') + "}";
            return {true, 200, deep};
        }
        default:  // one byte flipped inside the structure: a brace, quote or colon
        {
            std::string bad = good;
            // Braces and colons are collected wherever they stand. The texts in the replies of
            // this test contain neither, so each offset is structural; a reply with a colon inside
            // a text could be changed there and stay valid.
            std::vector<std::size_t> structural;
            for (std::size_t i = 0; i < bad.size(); ++i) {
                if (bad[i] == '{' || bad[i] == '}' || bad[i] == ':') structural.push_back(i);
            }
            bad[structural[pick(structural.size())]] = ";,]"[pick(3)];
            return {true, 200, bad};
        }
        }
    }

private:
    // Gives 0 to n - 1. For n = 0 the subtraction would wrap around to the largest size_t, hence
    // the separate case.
    std::size_t pick(std::size_t n) { return n == 0 ? 0 : std::uniform_int_distribution<std::size_t>(0, n - 1)(random_); }
    // Each value is wrong for each field the operations require: ids and tokens must be non-empty
    // text without line breaks, the present list must be an array of objects, and a present needs
    // an id. The array of numbers is there for the list, where an array as such would be
    // acceptable.
    json wrongValue() {
        switch (pick(7)) {
        case 0: return 12;
        case 1: return nullptr;
        case 2: return false;
        case 3: return json::object();
        case 4: return "";
        case 5: return "a\r\nx-injected: 1";
        default: return json::array({1, 2});
        }
    }
    // Every choice draws from this one generator, so adding or removing a pick changes all later
    // replies of a run.
    std::mt19937 random_;
};

class MalformedReplies : public servertest::ClientFixture {
protected:
    // Runs `count` broken replies through the operations; each must end in exactly one error.
    void run(const std::vector<Operation>& ops, int count, unsigned seed) {
        Breaker breaker(seed);
        const Operation* current = nullptr;
        HttpClient& client = HttpClient::getInstance();
        client.setNotifier([] {});
        // The reply is made when a request is answered, from whatever current points to then, so
        // the loop sets current before it makes the call.
        client.setFakeTransport([&](platform::HttpRequest*) { return breaker.make(*current); });
        const std::size_t before = recorder->entries.size();
        for (int i = 0; i < count; ++i) {
            current = &ops[static_cast<std::size_t>(i) % ops.size()];
            current->call();
            client.dispatchResponses();
        }
        client.setNotifier(nullptr);
        // One call must add one entry. A registration that was accepted would post its own event
        // and go on to log in, which would upset the counts. The second check compares totals of
        // the whole test, so it holds only while nothing but errors has been recorded.
        EXPECT_EQ(recorder->entries.size() - before, static_cast<std::size_t>(count));
        EXPECT_EQ(recorder->count("Server::error()"), recorder->entries.size()) << "a broken reply was taken";
    }
};

const json kPresent = {{"id", 5}, {"userId", 1}, {"itemId", 7}, {"num", 3}, {"title", "Gift"}, {"createdAt", 1}};

// An empty list is a valid answer to getPresentList, so only the array itself is required there.
// receivePresent also needs the first element, and removing it leaves an empty list that must be
// refused.
std::vector<Operation> presentOperations() {
    return {
        {[] { util::Server::getPresentList(); },
         {{"result", 0}, {"data", {{"present", json::array({kPresent, kPresent})}}}},
         {"/data/present"_json_pointer}},
        {[] { util::Server::receivePresent(5); },
         {{"result", 0}, {"data", {{"present", json::array({kPresent})}}}},
         {"/data/present"_json_pointer, "/data/present/0"_json_pointer}},
    };
}

}  // namespace

// Ten thousand broken replies: no crash, no hang, no account stored, no login, no present granted.
TEST_F(MalformedReplies, NoneIsTakenForAnAnswer) {
    std::vector<Operation> withoutAccount = presentOperations();
    withoutAccount.push_back({[] { util::Server::regist(); },
                              {{"result", 0}, {"data", {{"id", "D9"}, {"token", "L9"}}}},
                              {"/data/id"_json_pointer, "/data/token"_json_pointer}});
    // The three operations take turns, so 5000 replies give the first two 1667 each and the third
    // 1666.
    run(withoutAccount, 5000, 1);
    EXPECT_EQ(displayId(), "");
    EXPECT_FALSE(util::Server::isLogin());

    {
        model::_UserExt::ptr ext = model::_UserExt::get();
        ext->display_id = "D1";
        ext->login_token = "L1";
        ext.save();
    }
    const int savedAt = dataSavedAt();
    std::vector<Operation> withAccount = presentOperations();
    // Without a stored account login would register, so the row is saved first. The 9.0.0 in the
    // reply is not a required field; the later check for 0.0.0 shows that a refused reply does not
    // leave even its version behind.
    withAccount.push_back({[] { util::Server::login(); },
                           {{"result", 0},
                            {"data", {{"id", "u1"}, {"token", "t1"}, {"inviteId", "i1"}, {"app_version_android", "9.0.0"}}}},
                           {"/data/id"_json_pointer, "/data/token"_json_pointer}});
    run(withAccount, 5000, 2);
    EXPECT_FALSE(util::Server::isLogin());
    EXPECT_EQ(util::Server::getAppVersion(), "0.0.0");
    EXPECT_EQ(displayId(), "D1");
    EXPECT_EQ(model::_UserExt::get()->login_token, "L1");
    EXPECT_EQ(dataSavedAt(), savedAt);
    EXPECT_EQ(recorder->count("Server::recbPresent()"), 0u);
    EXPECT_EQ(recorder->count("Server::getPresentList()"), 0u);
}
