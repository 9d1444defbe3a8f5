#pragma once

#include <string>

#include "platform/scene/Node.h"

namespace platform {

/// \brief A particle emitter, kept as state only: active or stopped, its duration and elapsed time.
///
/// Emission is not simulated and draws no random numbers. While running it updates itself; a
/// finite duration stops it when elapsed.
class ParticleSystem : public Node {
public:
    /// `duration` -1 means it emits until stopped.
    static ParticleSystem* create(const std::string& file = {}, float duration = -1);

    const char* getKindName() const override { return "ParticleSystem"; }
    std::string getDescription() const override;

    /// Starts emitting again from the beginning.
    void resetSystem();
    void stopSystem();
    bool isActive() const { return active_; }
    float getDuration() const { return duration_; }
    void setDuration(float duration) { duration_ = duration; }
    float getElapsed() const { return elapsed_; }
    const std::string& getFile() const { return file_; }
    void setTotalParticles(int count) { totalParticles_ = count; }
    int getTotalParticles() const { return totalParticles_; }
    void setAutoRemoveOnFinish(bool on) { autoRemove_ = on; }
    bool isAutoRemoveOnFinish() const { return autoRemove_; }

    void onEnter() override;
    void update(float dt) override;

protected:
    ParticleSystem(std::string file, float duration);

private:
    std::string file_;
    float duration_;
    float elapsed_ = 0;
    bool active_ = true;
    bool autoRemove_ = false;
    int totalParticles_ = 0;
};

}  // namespace platform
