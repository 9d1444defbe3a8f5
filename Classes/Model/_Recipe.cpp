/*
 * Finds what the player can compound in steps that each pass ids to the next: recipe items, those
 * of them held, and the compounds they teach. Sets drop duplicates on the way, so two pieces of
 * one recipe yield its compound once.
 */
#include "Model/_Recipe.h"

#include <set>

#include "Model/_Item.h"
#include "Model/_UserItem.h"

namespace model {

namespace {

// Builds the list for an SQL "in" clause; a set iterates in ascending order, so 3, 1 and 2 give
// "1,2,3".
std::string joinIds(const std::set<int>& ids) {
    std::string joined;
    for (const int id : ids) {
        if (!joined.empty()) joined += ",";
        joined += std::to_string(id);
    }
    return joined;
}

}  // namespace

_Compound::list _Recipe::findCanCompounds(int recipeItemId) {
    const _Item::list recipeItems = recipeItemId == 0 ? _Item::find("type='recipe'")
                                                      : _Item::find("type='recipe' AND id=%d", recipeItemId);
    std::vector<int> recipeItemIds;
    for (const auto& item : recipeItems) recipeItemIds.push_back(item->id);

    std::set<int> heldRecipes;
    for (const auto& piece : _UserItem::findHaveItems(recipeItemIds)) heldRecipes.insert(piece->item_id);

    std::set<int> compoundIds;
    for (const auto& recipe : find("item_id in (%s)", joinIds(heldRecipes).c_str()))
        compoundIds.insert(recipe->compound_id);

    return _Compound::findByOrder("id", "id in (%s)", joinIds(compoundIds).c_str());
}

}  // namespace model
