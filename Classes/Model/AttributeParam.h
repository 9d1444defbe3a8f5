#pragma once

namespace model {

/// \brief Seven attribute weights, always in this order: none, fire, water, wood, wind, light, dark.
struct AttributeParam {
    static constexpr int kCount = 7;
    float value[kCount] = {0, 0, 0, 0, 0, 0, 0};

    float& operator[](int k) { return value[k]; }
    float operator[](int k) const { return value[k]; }
    /// From the seven columns of a record, in the order above.
    static AttributeParam of(double none, double fire, double water, double wood, double wind, double light,
                             double dark) {
        AttributeParam a;
        const double v[kCount] = {none, fire, water, wood, wind, light, dark};
        for (int k = 0; k < kCount; ++k) a.value[k] = static_cast<float>(v[k]);
        return a;
    }
    /// An attack without an attribute: the whole power counts as "none".
    static AttributeParam pureNone() {
        AttributeParam a;
        a.value[0] = 1.0f;
        return a;
    }
};

/// \brief A temporary stat change as factors, in this order: atk, def, matk, mdef. A factor above
/// 1 raises the stat, below 1 lowers it, 0 leaves it alone.
struct BattleBuff {
    float atk = 0;
    float def = 0;
    float matk = 0;
    float mdef = 0;
};

}  // namespace model
