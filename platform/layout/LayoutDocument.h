#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/layout/LayoutError.h"
#include "platform/layout/NodeDescription.h"
#include "platform/layout/Sequence.h"

namespace platform::layout {

/// \brief A layout document read and checked: its node tree, named sequences and auto-play choice.
///
/// Reading never throws: a bad document yields no value and fills a `LayoutError` naming the
/// document and the place.
class LayoutDocument {
public:
    /// Parses and validates a document's text; `name` is only used in errors.
    static std::optional<LayoutDocument> parse(const std::string& text, const std::string& name,
                                               LayoutError& error);
    /// Reads a document through the file search paths; adds ".json" to a path without an extension.
    static std::optional<LayoutDocument> load(const std::string& path, LayoutError& error);
    /// As `load`, but a document read before is taken from memory while its file is unchanged
    /// (same size and modification time): screens and list entries load the same few documents
    /// over and over. Null with `error` set on failure; failures are not remembered.
    static std::shared_ptr<const LayoutDocument> loadShared(const std::string& path, LayoutError& error);
    /// Forgets every remembered document.
    static void clearCache();
    static std::string withExtension(const std::string& path);

    const std::string& name() const { return name_; }
    const NodeDescription& root() const { return root_; }
    const std::vector<Sequence>& sequences() const { return sequences_; }
    const Sequence* findSequence(const std::string& name) const;
    /// The sequence started as soon as the document is loaded; empty for none.
    const std::string& autoPlay() const { return autoPlay_; }

private:
    friend class DocumentParser;
    std::string name_;
    NodeDescription root_;
    std::vector<Sequence> sequences_;
    std::string autoPlay_;
};

}  // namespace platform::layout
