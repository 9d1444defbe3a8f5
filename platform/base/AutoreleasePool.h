#pragma once

#include <vector>

namespace platform {

class Ref;

/// \brief Objects whose creator's reference is dropped at the end of the current frame.
class AutoreleasePool {
public:
    static AutoreleasePool& shared();

    void addObject(Ref* object);
    /// Releases every object added so far (objects added while draining wait for the next drain).
    void drain();
    bool contains(const Ref* object) const;
    std::size_t size() const { return objects_.size(); }

private:
    std::vector<Ref*> objects_;
};

}  // namespace platform
