/*
 * Checks that each area's step board can be played through. checkBoards first builds lookups from
 * the enemy and find tables: the total weight of each enemy group and the find types each area
 * offers. It then takes the areas one at a time, sorts their steps, and holds the ends, the fights
 * and the finds against those lookups. The boards hold pointers into steps, so that vector has to
 * stay unchanged throughout.
 */
#include "BoardCheck.h"

#include <algorithm>
#include <map>
#include <set>

#include "TableRows.h"

namespace content {

namespace {

std::string where(const TableRow& row) { return row.file + ":" + std::to_string(row.line) + ": "; }

const std::set<std::string> kStepTypes = {"start", "goal", "step", "enemy", "event"};
const std::set<std::string> kFindTypes = {"normal", "rare", "goal"};

}  // namespace

std::vector<std::string> checkBoards(const std::vector<std::filesystem::path>& folders) {
    std::vector<std::string> problems;
    const std::vector<TableRow> steps = loadTableRows(folders, "area_step");
    if (steps.empty()) return problems;

    std::set<long long> parties;
    for (const TableRow& row : loadTableRows(folders, "enemy_party")) parties.insert(row.integer("id"));
    // Only rows with an existing party and a probability above 0 add weight, so a group whose
    // total is 0 has nothing to pick.
    std::map<long long, long long> groupWeight;
    for (const TableRow& row : loadTableRows(folders, "area_enemy")) {
        if (!parties.count(row.integer("enemy_party_id")))
            problems.push_back(where(row) + "enemy group " + row.get("enemy_group_id") + " names enemy party " +
                               row.get("enemy_party_id") + ", which does not exist");
        else if (row.integer("probability") > 0)
            groupWeight[row.integer("enemy_group_id")] += row.integer("probability");
    }

    std::set<long long> items;
    for (const TableRow& row : loadTableRows(folders, "Item")) items.insert(row.integer("id"));
    std::map<long long, std::set<std::string>> findTypes;
    for (const TableRow& row : loadTableRows(folders, "area_item_reward")) {
        if (!kFindTypes.count(row.get("type")))
            problems.push_back(where(row) + "find type \"" + row.get("type") + "\" is drawn by no step");
        if (!items.count(row.integer("item_id")))
            problems.push_back(where(row) + "the find names item " + row.get("item_id") + ", which does not exist");
        // A find with probability 0 still counts when is_first is set; without either, the row
        // does not make its type available in the area.
        if (row.integer("probability") > 0 || row.integer("is_first") != 0)
            findTypes[row.integer("area_id")].insert(row.get("type"));
    }

    std::map<long long, std::vector<const TableRow*>> boards;
    for (const TableRow& row : steps) boards[row.integer("area_id")].push_back(&row);
    for (const TableRow& area : loadTableRows(folders, "area")) {
        const long long id = area.integer("id");
        auto it = boards.find(id);
        if (it == boards.end()) {
            problems.push_back(where(area) + "area " + area.get("id") + " has no steps, so its adventure cannot be walked");
            continue;
        }
        std::vector<const TableRow*>& board = it->second;
        // Load order need not be step order, and the first and last rows matter below. Rows with
        // equal step_id keep the order they were loaded in.
        std::stable_sort(board.begin(), board.end(), [](const TableRow* a, const TableRow* b) {
            return a->integer("step_id") < b->integer("step_id");
        });
        // A board comes into being when its first step is added, so front() and back() always have
        // a row to return.
        if (board.front()->get("step_type") != "start")
            problems.push_back(where(*board.front()) + "the first step of area " + area.get("id") + " is not \"start\"");
        // The goal's two chances are added: 60 and 40 reach 100 and pass, 60 and 30 make 90 and
        // are reported.
        const TableRow& goal = *board.back();
        if (goal.get("step_type") != "goal")
            problems.push_back(where(goal) + "the last step of area " + area.get("id") + " is not \"goal\"");
        else if (goal.integer("normal_probability") + goal.integer("rare_probability") < 100)
            problems.push_back(where(goal) + "the goal of area " + area.get("id") +
                               " weighs under 100 in all, so it can draw empty");
        bool enemy = false;
        std::set<std::string> drawn;
        for (const TableRow* step : board) {
            const std::string& type = step->get("step_type");
            if (!kStepTypes.count(type)) problems.push_back(where(*step) + "step type \"" + type + "\" is unknown");
            if (type == "goal" && step != board.back())
                problems.push_back(where(*step) + "a goal before the last step of area " + area.get("id"));
            // An "enemy" step needs a group whatever its probability; a plain "step" needs one
            // only when its chance is above 0.
            const bool fights = type == "enemy" || (type == "step" && step->integer("enemy_probability") > 0);
            enemy = enemy || type == "enemy";
            // Indexing a group that is not in the map yields 0, so an unknown group and an
            // unweighted one are reported alike.
            if (fights && groupWeight[step->integer("enemy_group_id")] <= 0)
                problems.push_back(where(*step) + "enemy group " + step->get("enemy_group_id") +
                                   " has no party to pick");
            if (type == "step" || type == "goal") {
                // A chance without a number, or a number without a chance, asks for no find. At
                // the goal, normal and rare both call for the "goal" type.
                if (step->integer("normal_probability") > 0 && step->integer("normal_num") > 0)
                    drawn.insert(type == "goal" ? "goal" : "normal");
                if (step->integer("rare_probability") > 0 && step->integer("rare_num") > 0)
                    drawn.insert(type == "goal" ? "goal" : "rare");
            }
        }
        if (!enemy) problems.push_back(where(area) + "area " + area.get("id") + " has no enemy step");
        // One line per area and type, however many steps draw that type, because drawn is a set.
        for (const std::string& type : drawn)
            if (!findTypes[id].count(type))
                problems.push_back(where(area) + "area " + area.get("id") + " has steps that find \"" + type +
                                   "\" items but no such find");
    }
    return problems;
}

}  // namespace content
