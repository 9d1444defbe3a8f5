#pragma once

#include "Canvas.h"

#include <string>

namespace art {

/// \brief The outline an item icon is drawn as, so items read by their shape before their name.
enum class ItemShape {
    Leaf,
    Ore,
    Drop,
    Log,
    Cloth,
    Berry,
    Grain,
    Bowl,
    Bread,
    Flask,
    Ingot,
    Ribbon,
    Blade,
    Staff,
    Shield,
    Ring,
    Scroll,
    Key,
    Letter,
    Vase,
    Coin
};

/// The shape for an item's type, category and finer group (the Item table's words).
ItemShape itemShapeFor(const std::string& type, const std::string& category, const std::string& subCategory);

/// Draws `shape` on a transparent 32 x 32-point icon in the item's colour, with a dark edge, so the
/// silhouette of an item never made is the outline of its shape. `scale` is pixels per point.
void drawItemShape(Canvas& c, ItemShape shape, Colour colour, int scale);

}  // namespace art
