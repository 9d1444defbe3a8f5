/*
 * Loads the JSON documents below a folder once and then holds them against tables of expectations,
 * gathering faults as lines of text instead of stopping at the first. The constructor parses the
 * files and keeps unreadable ones as problems; check then walks each readable document together
 * with the sub-documents it includes and collects their member and handler names. Expectations are
 * compared with these collected bindings, while a sequence is looked up in a single document. The
 * bindings point into the loaded documents, so those must stay in place during a check.
 */
#include "platform/layout/LayoutChecker.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>
#include <system_error>

namespace platform::layout {

namespace fs = std::filesystem;

namespace {

const char* handlerKindName(HandlerKind kind) {
    switch (kind) {
        case HandlerKind::Menu: return "menu-item";
        case HandlerKind::Control: return "control";
        case HandlerKind::CallFunc: return "call-function";
        // Any leaves the switch and shares the final return.
        case HandlerKind::Any: break;
    }
    return "any";
}

// Brings a file name into the form of the keys in documents_, so "ui/Panel.json" and "ui/Panel"
// meet. A bare ".json" has nothing before the extension and stays as it is.
std::string documentKey(std::string path) {
    if (path.size() > 5 && path.compare(path.size() - 5, 5, ".json") == 0) path.resize(path.size() - 5);
    return path;
}

}  // namespace

LayoutChecker::LayoutChecker(fs::path folder, std::string prefix) : folder_(std::move(folder)) {
    std::error_code ec;
    // Without a folder nothing is loaded, and check then reports the expected documents as not
    // found.
    if (!fs::is_directory(folder_, ec)) return;
    std::vector<fs::path> files;
    for (auto it = fs::recursive_directory_iterator(folder_, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (it->is_regular_file(ec) && it->path().extension() == ".json") files.push_back(it->path());
    }
    // Directory iteration has no fixed order; sorting keeps the problem list the same from run to
    // run.
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        std::string rel = prefix + fs::relative(file, folder_, ec).generic_string();
        std::ifstream in(file, std::ios::binary);
        // A file that cannot be opened gives an empty text, which the parser refuses as malformed
        // JSON, so it lands among the problems too.
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        LayoutError error;
        auto doc = LayoutDocument::parse(text, rel, error);
        if (!doc) {
            readProblems_.push_back(error.toString());
            continue;
        }
        documents_.emplace(documentKey(rel), std::move(*doc));
    }
}

void LayoutChecker::collectNode(const std::string& path, const NodeDescription& node, Bindings& out,
                                std::vector<std::string>& stack, Report& report) const {
    auto addHandler = [&](const std::string& name, HandlerKind kind) {
        auto [it, inserted] = out.handlers.emplace(name, kind);
        // A name bound as a menu handler on one node and as a control handler on another becomes
        // Any, which later satisfies either expectation.
        if (!inserted && it->second != kind) it->second = HandlerKind::Any;
    };
    if (node.member) out.members.emplace(node.member->name, &node);
    if (node.menuHandler) addHandler(node.menuHandler->name, HandlerKind::Menu);
    for (const auto& h : node.controlHandlers) addHandler(h.handler.name, HandlerKind::Control);
    if (node.kind == NodeKind::SubDocument) {
        std::string sub = documentKey(node.file);
        // The order of these tests matters: collect needs a loaded document, and a document on the
        // stack is also in walked, so asking walked first would pass over a cycle in silence.
        if (!documents_.count(sub)) {
            report.problems.push_back(path + ".json: " + node.place + "/file: sub-document \"" + node.file +
                                      "\" not found");
        } else if (std::find(stack.begin(), stack.end(), sub) != stack.end()) {
            report.problems.push_back(path + ".json: " + node.place + "/file: sub-document \"" + node.file +
                                      "\" includes itself");
        } else if (!out.walked.count(sub)) {
            collect(sub, out, stack, report);
        }
    }
    for (const auto& c : node.container) collectNode(path, c, out, stack, report);
    for (const auto& c : node.children) collectNode(path, c, out, stack, report);
}

void LayoutChecker::collect(const std::string& path, Bindings& out, std::vector<std::string>& stack,
                            Report& report) const {
    const LayoutDocument& doc = documents_.at(path);
    out.walked.insert(path);
    // The stack is the chain of documents now open. A including B including A is found on it,
    // while A including B twice side by side is no cycle.
    stack.push_back(path);
    collectNode(path, doc.root(), out, stack, report);
    for (const auto& s : doc.sequences())
        for (const auto& c : s.callbacks) {
            auto [it, inserted] = out.handlers.emplace(c.function.name, HandlerKind::CallFunc);
            if (!inserted && it->second != HandlerKind::CallFunc) it->second = HandlerKind::Any;
        }
    stack.pop_back();
}

LayoutChecker::Report LayoutChecker::check(const LayoutExpectations& table) const {
    Report report;
    report.documents = static_cast<int>(documents_.size() + readProblems_.size());
    report.problems = readProblems_;

    // Sub-document faults are reported once per document, whether or not anything expects it.
    std::map<std::string, Bindings> bindings;
    for (const auto& [path, doc] : documents_) {
        std::vector<std::string> stack;
        // A fault inside a shared sub-document turns up again for each document that includes it,
        // with the same text.
        collect(path, bindings[path], stack, report);
    }
    // unique drops equal neighbours, so the equal texts have to be sorted together first.
    std::sort(report.problems.begin(), report.problems.end());
    report.problems.erase(std::unique(report.problems.begin(), report.problems.end()), report.problems.end());

    for (const auto& e : table.entries()) {
        ++report.expectations;
        std::string where = e.path() + " (" + e.ownerClass() + "): ";
        auto doc = documents_.find(e.path());
        if (doc == documents_.end()) {
            report.problems.push_back(where + "document not found");
            continue;
        }
        const Bindings& b = bindings[e.path()];
        for (const auto& m : e.members()) {
            // One member name may sit on several nodes, and each of them has to fit, by its node
            // kind or by a class of exactly the expected name.
            auto [first, last] = b.members.equal_range(m.name);
            if (first == last) {
                report.problems.push_back(where + "no member \"" + m.name + "\"");
                continue;
            }
            for (auto it = first; it != last; ++it) {
                const NodeDescription& n = *it->second;
                if (!NodeKinds::satisfies(n.kind, m.kind) && n.className != m.kind) {
                    std::string found = n.className.empty() ? NodeKinds::name(n.kind)
                                                            : n.className + " (" + NodeKinds::name(n.kind) + ")";
                    report.problems.push_back(where + "member \"" + m.name + "\" at " + n.place + " is a " + found +
                                              ", expected " + m.kind);
                }
            }
        }
        for (const auto& h : e.handlers()) {
            auto it = b.handlers.find(h.name);
            if (it == b.handlers.end()) {
                report.problems.push_back(where + "no handler \"" + h.name + "\"");
            } else if (h.kind != HandlerKind::Any && it->second != HandlerKind::Any && it->second != h.kind) {
                report.problems.push_back(where + "handler \"" + h.name + "\" is bound as a " +
                                          handlerKindName(it->second) + " handler, expected " +
                                          handlerKindName(h.kind));
            }
        }
        for (const auto& s : e.sequences()) {
            // Unlike handlers, sequences are not gathered from sub-documents: without a member the
            // sequence must be in this document, with one it must be in the document that the
            // member's node includes.
            const LayoutDocument* holder = &doc->second;
            std::string in;
            if (!s.member.empty()) {
                in = " in member \"" + s.member + "\"";
                auto m = b.members.find(s.member);
                holder = nullptr;
                if (m == b.members.end()) {
                    report.problems.push_back(where + "no member \"" + s.member + "\" holding sequence \"" + s.name + "\"");
                    continue;
                }
                if (m->second->kind == NodeKind::SubDocument) {
                    auto sub = documents_.find(documentKey(m->second->file));
                    if (sub != documents_.end()) holder = &sub->second;
                }
                if (!holder) {
                    report.problems.push_back(where + "member \"" + s.member + "\" is not a readable sub-document");
                    continue;
                }
            }
            if (!holder->findSequence(s.name)) report.problems.push_back(where + "no sequence \"" + s.name + "\"" + in);
        }
    }
    return report;
}

}  // namespace platform::layout
