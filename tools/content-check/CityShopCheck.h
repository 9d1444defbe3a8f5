#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace content {

/// The money a new player holds: the player record starts with it (model::_User::checkAndCreate).
inline constexpr long long kNewPlayerMoney = 300;

/// Whether the city shops work for a player, once the data has city shops: every shop item names
/// a shop and a price above 0; every shop stands in a city, and a shop of an open city is on that
/// city's map; a locked shop item is released by some "shop_item_ext" reward; the first city's
/// first shop sells, from the start, something a new player's money pays for (the shop lesson's
/// purchase). When the data carries dialogue ("Text"), every shop has its shopkeeper's five
/// message groups. One line per problem, "file:line: reason".
std::vector<std::string> checkCityShops(const std::vector<std::filesystem::path>& folders);

}  // namespace content
