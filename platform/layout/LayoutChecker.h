#pragma once

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/layout/LayoutDocument.h"
#include "platform/layout/LayoutExpectations.h"

namespace platform::layout {

/// \brief Reads every document under an asset folder and holds them against the expectation table.
///
/// A document's path is `prefix` plus its place under the folder, without ".json": with the prefix
/// "ui/", FOLDER/parts/Panel.json is "ui/parts/Panel".
/// Problems: unreadable documents, sub-documents that are missing or include themselves, expected
/// documents that are missing, and expected members (name and kind), handlers and sequences that a
/// document lacks. Members and handlers of sub-documents count for the including document, since
/// they bind to the same owner.
class LayoutChecker {
public:
    struct Report {
        int documents = 0;
        int expectations = 0;
        std::vector<std::string> problems;
        bool ok() const { return problems.empty(); }
    };

    explicit LayoutChecker(std::filesystem::path folder, std::string prefix = {});

    Report check(const LayoutExpectations& table) const;

private:
    struct Bindings {
        std::multimap<std::string, const NodeDescription*> members;
        std::map<std::string, HandlerKind> handlers;  // Any when a name is bound through several kinds
        // Documents already walked for this one: a document included along many paths (ten
        // times per level, say) is walked once, which keeps the check linear.
        std::set<std::string> walked;
    };

    void collect(const std::string& path, Bindings& out, std::vector<std::string>& stack,
                 Report& report) const;
    void collectNode(const std::string& path, const NodeDescription& node, Bindings& out,
                     std::vector<std::string>& stack, Report& report) const;

    std::filesystem::path folder_;
    std::map<std::string, LayoutDocument> documents_;
    std::vector<std::string> readProblems_;
};

}  // namespace platform::layout
