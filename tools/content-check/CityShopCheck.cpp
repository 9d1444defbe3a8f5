/*
 * Checks that the city shops can be entered, speak and sell. checkCityShops loads the cities, map
 * objects, rewards and dialogue keys into lookups, tests each shop against them, and then each
 * shop item against the shops. While going through the items it also looks for one purchase a new
 * player can afford in the first shop of city 1. Shops are held by pointer into the shops vector,
 * which must not change while those pointers are in use.
 */
#include "CityShopCheck.h"

#include <map>
#include <set>

#include "TableRows.h"

namespace content {

namespace {

std::string where(const TableRow& row) { return row.file + ":" + std::to_string(row.line) + ": "; }

// The shop screen speaks these groups, each as "<name>.<city shop id>".
constexpr const char* kShopMessages[] = {"shop", "shop_buy_num", "shop_buy_confirm", "shop_buy_ok",
                                         "shop_buy_cancel"};

}  // namespace

std::vector<std::string> checkCityShops(const std::vector<std::filesystem::path>& folders) {
    std::vector<std::string> problems;
    const std::vector<TableRow> shops = loadTableRows(folders, "city_shop");
    if (shops.empty()) return problems;

    std::map<long long, long long> cityLock;  // city id -> lock
    for (const TableRow& city : loadTableRows(folders, "city")) cityLock[city.integer("id")] = city.integer("lock");
    // City and shop are kept as a pair, so a shop placed on another city's map does not count.
    std::set<std::pair<long long, long long>> placed;  // (city id, shop id) of the map objects
    for (const TableRow& object : loadTableRows(folders, "city_object"))
        if (object.get("type") == "shop") placed.insert({object.integer("city_id"), object.integer("value")});
    // value1 of these rewards is matched with the id of a City_Shop_Item row, not with the shop or
    // the item sold.
    std::set<long long> released;
    for (const char* table : {"mission_reward", "enemy_reward"})
        for (const TableRow& row : loadTableRows(folders, table))
            if (row.get("type") == "shop_item_ext") released.insert(row.integer("value1"));
    std::set<std::string> groups;
    for (const TableRow& row : loadTableRows(folders, "Text")) groups.insert(row.get("key"));

    std::map<long long, const TableRow*> shopById;
    for (const TableRow& shop : shops) {
        shopById[shop.integer("id")] = &shop;
        const long long city = shop.integer("city_id");
        // Only a city with lock 0 asks for a map object; a shop in a locked city passes without
        // one.
        const auto lock = cityLock.find(city);
        if (lock == cityLock.end()) {
            problems.push_back(where(shop) + "city shop " + shop.get("id") + " stands in city " + shop.get("city_id") +
                               ", which is not in the city table");
        } else if (lock->second == 0 && !placed.count({city, shop.integer("id")})) {
            problems.push_back(where(shop) + "city shop " + shop.get("id") + " is on no map object of city " +
                               shop.get("city_id") + ": a player cannot enter it");
        }
        // No Text rows at all means data without dialogue. Otherwise shop 7 needs "shop.7",
        // "shop_buy_num.7" and so on through the list.
        if (groups.empty()) continue;
        for (const char* name : kShopMessages) {
            const std::string key = std::string(name) + "." + shop.get("id");
            if (!groups.count(key))
                problems.push_back(where(shop) + "city shop " + shop.get("id") + " has no shopkeeper's line \"" + key +
                                   "\" in Text");
        }
    }

    // The first city's first shop: the one the shop lesson sends a new player into.
    const TableRow* firstShop = nullptr;
    // Picks the lowest id in city 1, whatever the row order. firstShop stays null when that city
    // has no shop, and the lesson is then not checked.
    for (const TableRow& shop : shops)
        if (shop.integer("city_id") == 1 && (!firstShop || shop.integer("id") < firstShop->integer("id")))
            firstShop = &shop;
    bool affordable = false;
    for (const TableRow& item : loadTableRows(folders, "City_Shop_Item")) {
        const auto shop = shopById.find(item.integer("city_shop_id"));
        if (shop == shopById.end())
            problems.push_back(where(item) + "shop item " + item.get("id") + " names city shop " +
                               item.get("city_shop_id") + ", which is not in city_shop");
        if (item.integer("price") < 1)
            problems.push_back(where(item) + "shop item " + item.get("id") + " has price " + item.get("price") +
                               ": a shop price is at least 1");
        if (item.integer("lock") != 0 && !released.count(item.integer("id")))
            problems.push_back(where(item) + "shop item " + item.get("id") +
                               " is locked and no \"shop_item_ext\" reward releases it");
        // One item is enough, but it must meet all the conditions at once: in the first shop,
        // unlocked, first_num above 0, and a price from 1 to 300. A price of 300 passes, 301 does
        // not.
        if (firstShop && shop != shopById.end() && shop->second == firstShop && item.integer("lock") == 0 &&
            item.integer("first_num") > 0 && item.integer("price") >= 1 && item.integer("price") <= kNewPlayerMoney)
            affordable = true;
    }
    if (firstShop && !affordable)
        problems.push_back(where(*firstShop) + "city shop " + firstShop->get("id") +
                           " offers nothing a new player's " + std::to_string(kNewPlayerMoney) +
                           " G pays for: the shop lesson's purchase cannot be made");
    return problems;
}

}  // namespace content
