#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Model/RewardData.h"
#include "platform/base/Ref.h"
#include "platform/base/RefPtr.h"

namespace model {

/// \brief A present the game server holds for the player, read from one object of a reply.
///
/// The reply comes from the network, so nothing in it is trusted: a number that is missing, of
/// another type, not finite or beyond 32 bits reads as 0 or is clamped, a title that is not text
/// reads as "", and such a present grants nothing. A present grants only an item the game data
/// has, in a count a gift can plausibly be.
class Present : public platform::Ref {
public:
    /// The most pieces one present may give; more would fill the inventory with rows.
    static constexpr int kMaxNum = 99;

    /// A new, autoreleased present; never throws, whatever the value holds.
    static Present* create(const nlohmann::json& object);
    /// One present per element of a reply's present array; elements that are not objects, and a
    /// value that is not an array, are logged and give none.
    static std::vector<platform::RefPtr<Present>> createList(const nlohmann::json& array);

    int getId() const { return id_; }
    int getUserId() const { return userId_; }
    int getItemId() const { return itemId_; }
    int getNum() const { return num_; }
    const std::string& getTitle() const { return title_; }
    int getCreatedAt() const { return createdAt_; }
    int getExpireAt() const { return expireAt_; }
    int getReceivedAt() const { return receivedAt_; }

    /// True when every field read cleanly and the item and count are ones the game can give.
    bool isGrantable() const { return defect_.empty(); }
    /// Why the present grants nothing (empty when it is grantable).
    const std::string& getDefect() const { return defect_; }
    /// The item reward the present stands for; a reward of no kind, which grants nothing, when
    /// the present is not grantable.
    RewardData getReward() const;

private:
    Present() = default;
    void read(const nlohmann::json& object);
    int readInt(const nlohmann::json& object, const char* key, bool required);
    void addDefect(const std::string& why);

    int id_ = 0;
    int userId_ = 0;
    int itemId_ = 0;
    int num_ = 0;
    std::string title_;
    int createdAt_ = 0;
    int expireAt_ = 0;
    int receivedAt_ = 0;
    std::string defect_;
};

}  // namespace model
