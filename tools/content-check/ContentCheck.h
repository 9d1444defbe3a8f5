#pragma once

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "TableRows.h"

namespace content {

/// \brief Whether the game data lets a player get what alchemy asks for.
///
/// A source is a piece in the starting stock (the "update_sql" rows applied to an empty player
/// database), an unlocked city-shop row (or a locked one that a "shop_item_ext" reward opens), an
/// area item reward, an "item" enemy or mission reward, or the result of a compound whose recipe
/// and materials all have sources. Every material of every compound and every additive needs one,
/// and every compound known at the start must be makeable once from the starting stock alone;
/// every item a mission orders needs a source. When the data has shop levels, they run from 1 and
/// the starting stock holds an item the player's shop can sell.
/// Battle data: every piece of equipment needs a source too, and its slot, kind and attack type
/// must be ones the battle knows; every fighter of the party has a growth row; every skill and
/// enemy is one the battle can carry out to its end.
class ContentCheck {
public:
    ContentCheck(std::vector<std::filesystem::path> dataFolders, std::filesystem::path playerSchema);

    /// One line per problem, "file:line: reason"; empty when the data is sound.
    std::vector<std::string> run();

    /// The starting stock: item id to pieces, after every "update_sql" statement ran.
    const std::map<long long, long long>& startingStock() const { return start_; }

private:
    void readStartingStock();
    void collectSources();
    bool compoundReachable(const TableRow& compound) const;
    /// The shop levels and the stock the first shop lessons need.
    void checkShop(std::vector<std::string>& problems) const;
    std::string itemName(long long id) const;
    /// The battle checks (BattleContentCheck.cpp).
    void checkBattle(std::vector<std::string>& problems) const;

    std::vector<std::filesystem::path> folders_;
    std::filesystem::path playerSchema_;
    std::map<long long, long long> start_;
    std::set<long long> sourced_;
    std::map<long long, std::string> names_;
    std::vector<TableRow> compounds_;
    std::map<long long, std::vector<long long>> recipesOf_;  // compound id -> recipe item ids
};

}  // namespace content
