#include "platform/render/SceneRenderer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <set>
#include <unordered_map>
#include <vector>

#include "platform/app/Director.h"
#include "platform/app/View.h"
#include "platform/base/AffineTransform.h"
#include "platform/base/Log.h"
#include "platform/render/FontLibrary.h"
#include "platform/render/PixelRect.h"
#include "platform/render/RenderWindow.h"
#include "platform/render/SdlTextureLoader.h"
#include "platform/render/TexturePixels.h"
#include "platform/render/TtfLabelMetrics.h"
#include "platform/scene/Label.h"
#include "platform/scene/LayerColor.h"
#include "platform/scene/ParticleSystem.h"
#include "platform/scene/ProgressTimer.h"
#include "platform/scene/Scale9Sprite.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Sprite.h"
#include "platform/scene/Texture2D.h"
#include "platform/scene/TextureCache.h"
#include "platform/scene/TransitionFade.h"

namespace platform {

namespace {
// Label textures unused for this many frames are dropped.
constexpr std::uint64_t kLabelCacheFrames = 120;
// Longest side, in pixels, of one drawn piece of a quad (see quad()).
constexpr double kLargestQuadSide = 256;
// Longest side, in pixels, of a label texture: the software renderer's triangle filler breaks on
// textures of a hundred thousand pixels, and graphics cards refuse them.
constexpr int kLargestLabelSide = 4096;
// Vertex positions handed to the triangle filler stay within this many pixels of the target; it
// converts them to fixed-point integers.
constexpr float kLargestVertexOffset = 1 << 20;

struct UvRect {
    float u0, v0, u1, v1;
};

SDL_Color vertexColor(const Color3B& c, std::uint8_t opacity) { return SDL_Color{c.r, c.g, c.b, opacity}; }

bool isSilhouette(const BlendFunc& b) {
    return b.src == BlendFactor::OneMinusSrcAlpha && b.dst == BlendFactor::OneMinusSrcAlpha;
}

SDL_BlendMode blendModeFor(const BlendFunc& b) {
    return b.dst == BlendFactor::One ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
}

// Normal blending of a fully opaque source is a plain copy, which the blitters do much faster.
SDL_BlendMode blitModeFor(SDL_BlendMode mode, bool opaqueSource) {
    return mode == SDL_BLENDMODE_BLEND && opaqueSource ? SDL_BLENDMODE_NONE : mode;
}

// Whether every pixel of `part` of `surface` is opaque; false for formats it cannot read. A colour
// key makes its pixels transparent in the texture even without an alpha channel.
bool everyPixelOpaque(SDL_Surface* surface, const SDL_Rect& part) {
    if (SDL_HasColorKey(surface)) return false;
    if (!surface->format->Amask) return true;
    if (surface->format->BytesPerPixel != 4) return false;
    SDL_Rect inside{};
    const SDL_Rect whole{0, 0, surface->w, surface->h};
    if (!SDL_IntersectRect(&part, &whole, &inside)) return true;
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return false;
    const Uint32 amask = surface->format->Amask;
    bool opaque = true;
    for (int y = inside.y; y < inside.y + inside.h && opaque; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) +
                                                          static_cast<std::ptrdiff_t>(y) * surface->pitch);
        for (int x = inside.x; x < inside.x + inside.w; ++x) {
            if ((row[x] & amask) != amask) {
                opaque = false;
                break;
            }
        }
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    return opaque;
}

// The pixels from `from` to `to` as the software triangle filler covers them: it drops the
// fractions of vertex positions, so [floor(from), floor(to)). An edge at infinity lands on the
// bound of PixelRect.
bool pixelSpan(double from, double to, int& first, int& end) {
    if (std::isnan(from) || std::isnan(to)) return false;
    first = PixelRect::toInt(std::floor(from));
    end = PixelRect::toInt(std::floor(to));
    return end > first;
}

// One axis of a blit, cut into at most three runs of whole texels: target pixels from `from` to
// `to` show texture coordinates `u0` to `u1` of a texture `size` texels long. A blit copies whole
// texels, so where a coordinate falls inside a texel (nine-slice cuts at a third of a picture) the
// part up to the next texel boundary is a run of its own showing that one texel, as the nearest
// texel is what the triangles show there too. The runs share their pixel edges, and the outer
// edges stay where they were, so no gap opens inside a quad or between two.
struct BlitRun {
    int first = 0, end = 0;    // target pixels [first, end)
    int texel = 0, texels = 0;  // source texels [texel, texel + texels)
};
struct BlitRuns {
    BlitRun run[3];
    int count = 0;
};

double snappedToTexel(double t) {
    const double rounded = std::round(t);
    return std::abs(t - rounded) < 1e-3 ? rounded : t;
}

// False when the piece is mirrored or reaches outside the texture.
bool blitAxis(double from, double to, double u0, double u1, int size, BlitRuns& runs) {
    const double t0 = snappedToTexel(u0 * size), t1 = snappedToTexel(u1 * size);
    if (!(t1 > t0) || t0 < 0 || t1 > size) return false;
    const double perTexel = (to - from) / (t1 - t0);
    const auto edge = [&](double t) { return t == t1 ? to : from + (t - t0) * perTexel; };
    const auto add = [&](double start, double stop, int texel, int texels) {
        BlitRun r;
        if (!pixelSpan(edge(start), edge(stop), r.first, r.end)) return;
        r.texel = texel;
        r.texels = texels;
        runs.run[runs.count++] = r;
    };
    runs.count = 0;
    const double firstWhole = std::ceil(t0), lastWhole = std::floor(t1);
    if (firstWhole > lastWhole) {
        add(t0, t1, static_cast<int>(std::floor(t0)), 1);
        return true;
    }
    if (t0 < firstWhole) add(t0, firstWhole, static_cast<int>(std::floor(t0)), 1);
    if (lastWhole > firstWhole)
        add(firstWhole, lastWhole, static_cast<int>(firstWhole), static_cast<int>(lastWhole - firstWhole));
    if (t1 > lastWhole) add(lastWhole, t1, static_cast<int>(lastWhole), 1);
    return true;
}

}  // namespace

struct SceneRenderer::Impl {
    // A texture as drawn: its pixel size and which of its parts are opaque (asked per part, as
    // the middle of a nine-slice panel often is while its corners are not).
    struct Paint {
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
        SDL_Surface* pixels = nullptr;  // while drawing; null for labels (text is never opaque)
        std::unordered_map<std::uint64_t, bool> opaqueParts;

        bool isOpaque(const SDL_Rect& part) {
            if (!pixels) return false;
            const std::uint64_t key = (static_cast<std::uint64_t>(part.x & 0xffff) << 48) |
                                      (static_cast<std::uint64_t>(part.y & 0xffff) << 32) |
                                      (static_cast<std::uint64_t>(part.w & 0xffff) << 16) |
                                      static_cast<std::uint64_t>(part.h & 0xffff);
            auto it = opaqueParts.find(key);
            if (it == opaqueParts.end()) it = opaqueParts.emplace(key, everyPixelOpaque(pixels, part)).first;
            return it->second;
        }
    };
    struct CachedTexture {
        std::weak_ptr<TexturePixels> pixels;
        Paint paint;
    };
    struct CachedLabel {
        Paint paint;
        int w = 0, h = 0;  // the whole text's size; the texture may hold a cut of it
        std::uint64_t lastFrame = 0;
    };

    SDL_Renderer* renderer = nullptr;
    SDL_Surface* target = nullptr;  // offscreen only
    bool offscreen = false;
    bool blits = true;
    int largestLabelSide = kLargestLabelSide;  // lower where the graphics card allows less
    std::string pendingShot;
    Color4B clear{0, 0, 0, 255};

    FontLibrary fonts;
    SdlTextureLoader loader{fonts};
    TtfLabelMetrics metrics{fonts};

    std::unordered_map<std::uint64_t, CachedTexture> textures;
    std::unordered_map<std::string, CachedLabel> labels;
    std::set<std::string> reportedBare;
    std::uint64_t frame = 0;

    AffineTransform toPixels;
    float pixelScale = 1;
    std::vector<SDL_Rect> clips;
    // Reused by every quad, so drawing allocates nothing once warm.
    std::vector<SDL_Vertex> quadVertices;
    std::vector<int> quadIndices;

    ~Impl() {
        for (auto& [k, t] : textures) SDL_DestroyTexture(t.paint.texture);
        for (auto& [k, l] : labels) SDL_DestroyTexture(l.paint.texture);
        if (renderer) SDL_DestroyRenderer(renderer);
        if (target) SDL_FreeSurface(target);
    }

    int outWidth() const {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer, &w, &h);
        return w;
    }
    int outHeight() const {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer, &w, &h);
        return h;
    }

    // World points to target pixels (y down), through the view's show-all mapping.
    void computeMapping() {
        const float W = static_cast<float>(outWidth()), H = static_cast<float>(outHeight());
        View* view = Director::getInstance().getView();
        float s = 1, vx = 0, vy = 0, kx = 1, ky = 1;
        if (view && view->getFrameSize().width > 0 && view->getFrameSize().height > 0) {
            s = view->getScale();
            const Rect vp = view->getViewportRect();
            vx = vp.origin.x;
            vy = vp.origin.y;
            kx = W / view->getFrameSize().width;
            ky = H / view->getFrameSize().height;
        }
        toPixels = AffineTransform{s * kx, 0, 0, -s * ky, vx * kx, H - vy * ky};
        pixelScale = s * std::min(kx, ky);
    }

    Paint* textureFor(Texture2D* tex) {
        if (!tex) return nullptr;
        auto pixels = std::static_pointer_cast<TexturePixels>(tex->getRendererData());
        if (!pixels && !tex->getKey().empty() && reportedBare.insert(tex->getKey()).second) {
            // Loaded before this renderer was installed: decode it now, once.
            loader.load(tex->getKey(), *tex);
            pixels = std::static_pointer_cast<TexturePixels>(tex->getRendererData());
        }
        if (!pixels || !pixels->surface()) return nullptr;
        auto it = textures.find(pixels->serial());
        if (it == textures.end()) {
            SDL_Texture* t = SDL_CreateTextureFromSurface(renderer, pixels->surface());
            if (!t) return nullptr;
            CachedTexture& entry = textures[pixels->serial()];
            entry.pixels = pixels;
            entry.paint.texture = t;
            entry.paint.w = pixels->surface()->w;
            entry.paint.h = pixels->surface()->h;
            it = textures.find(pixels->serial());
        }
        // The caller holds the texture, so its pixels live at least until this quad is drawn.
        it->second.paint.pixels = pixels->surface();
        return &it->second.paint;
    }

    void pruneCaches() {
        for (auto it = textures.begin(); it != textures.end();) {
            if (it->second.pixels.expired()) {
                SDL_DestroyTexture(it->second.paint.texture);
                it = textures.erase(it);
            } else {
                ++it;
            }
        }
        for (auto it = labels.begin(); it != labels.end();) {
            if (frame - it->second.lastFrame > kLabelCacheFrames) {
                SDL_DestroyTexture(it->second.paint.texture);
                it = labels.erase(it);
            } else {
                ++it;
            }
        }
    }

    void applyClip() {
        if (clips.empty()) {
            SDL_RenderSetClipRect(renderer, nullptr);
        } else {
            SDL_RenderSetClipRect(renderer, &clips.back());
        }
    }

    // One quad of node-space rectangle `r` with texture coordinates `uv`; without `paint`, a fill
    // of `color`. A quad that stays axis-aligned on the target goes in as a blit or a rectangle
    // fill: the software renderer's triangle filler costs about four times as much per pixel.
    void quad(const AffineTransform& world, const Rect& r, Paint* paint, const UvRect& uv, SDL_Color color,
              SDL_BlendMode mode) {
        if (!(r.size.width > 0) || !(r.size.height > 0)) return;
        const AffineTransform m = toPixels.concat(world);
        if (blits && blit(m, r, paint, uv, color, mode)) return;
        triangles(m, r, paint, uv, color, mode);
    }

    // False when the quad needs the triangle filler (turned, mirrored, or reaching outside its
    // texture).
    bool blit(const AffineTransform& m, const Rect& r, Paint* paint, const UvRect& uv, SDL_Color color,
              SDL_BlendMode mode) {
        if (m.b != 0 || m.c != 0 || !(m.a > 0) || !(m.d < 0)) return false;
        const Point bottomLeft = m.apply(Point(r.getMinX(), r.getMinY()));
        const Point topRight = m.apply(Point(r.getMaxX(), r.getMaxY()));
        if (!paint) {
            SDL_Rect dst{};
            int right = 0, bottom = 0;
            // Covering no pixel (or not a number), it draws nothing, as the triangles would.
            if (!pixelSpan(bottomLeft.x, topRight.x, dst.x, right) ||
                !pixelSpan(topRight.y, bottomLeft.y, dst.y, bottom))
                return true;
            dst.w = right - dst.x;
            dst.h = bottom - dst.y;
            SDL_SetRenderDrawBlendMode(renderer, blitModeFor(mode, color.a == 255));
            SDL_SetRenderDrawColor(renderer, color.r, color.g, color.b, color.a);
            SDL_RenderFillRect(renderer, &dst);
            return true;
        }
        BlitRuns across, down;
        if (!blitAxis(bottomLeft.x, topRight.x, uv.u0, uv.u1, paint->w, across) ||
            !blitAxis(topRight.y, bottomLeft.y, uv.v0, uv.v1, paint->h, down))
            return false;
        SDL_SetTextureColorMod(paint->texture, color.r, color.g, color.b);
        SDL_SetTextureAlphaMod(paint->texture, color.a);
        for (int j = 0; j < down.count; ++j) {
            for (int i = 0; i < across.count; ++i) {
                const BlitRun& x = across.run[i];
                const BlitRun& y = down.run[j];
                const SDL_Rect src{x.texel, y.texel, x.texels, y.texels};
                const SDL_Rect dst{x.first, y.first, x.end - x.first, y.end - y.first};
                SDL_SetTextureBlendMode(paint->texture, blitModeFor(mode, color.a == 255 && paint->isOpaque(src)));
                SDL_RenderCopy(renderer, paint->texture, &src, &dst);
            }
        }
        return true;
    }

    // The texture's own colour and alpha stay neutral for geometry: the vertices carry the tint.
    void prepareGeometry(SDL_Texture* texture, SDL_BlendMode mode) {
        if (!texture) return (void)SDL_SetRenderDrawBlendMode(renderer, mode);
        SDL_SetTextureBlendMode(texture, mode);
        SDL_SetTextureColorMod(texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(texture, 255);
    }

    // The triangle filler loses track of texture coordinates in triangles of many hundred pixels
    // (a full-screen picture at a scale such as 2.25 shows a shifted half), so large quads go in as
    // a grid of smaller ones; positions and coordinates are affine, so the grid draws the same picture.
    void triangles(const AffineTransform& m, const Rect& r, const Paint* paint, const UvRect& uv, SDL_Color color,
                   SDL_BlendMode mode) {
        SDL_Texture* tex = paint ? paint->texture : nullptr;
        prepareGeometry(tex, mode);
        const Point origin = m.apply(Point(r.getMinX(), r.getMinY()));
        const Point acrossEnd = m.apply(Point(r.getMaxX(), r.getMinY()));
        const Point upEnd = m.apply(Point(r.getMinX(), r.getMaxY()));
        const auto pieces = [](const Point& a, const Point& b) {
            const double n = std::ceil(std::hypot(static_cast<double>(b.x - a.x), static_cast<double>(b.y - a.y)) /
                                       kLargestQuadSide);
            // Compared before the cast, so a node scaled to infinity or NaN cannot overflow the integer.
            return n >= 1 && n <= 64 ? static_cast<int>(n) : (n > 64 ? 64 : 1);
        };
        const auto bounded = [](float v) {
            return std::isnan(v) ? 0.0f : std::clamp(v, -kLargestVertexOffset, kLargestVertexOffset);
        };
        const int across = pieces(origin, acrossEnd), up = pieces(origin, upEnd);
        std::vector<SDL_Vertex>& v = quadVertices;
        std::vector<int>& indices = quadIndices;
        v.clear();
        indices.clear();
        for (int j = 0; j <= up; ++j) {
            const float fy = static_cast<float>(j) / static_cast<float>(up);
            for (int i = 0; i <= across; ++i) {
                const float fx = static_cast<float>(i) / static_cast<float>(across);
                const Point p = m.apply(Point(r.getMinX() + fx * r.size.width, r.getMinY() + fy * r.size.height));
                const SDL_FPoint tc{uv.u0 + fx * (uv.u1 - uv.u0), uv.v1 + fy * (uv.v0 - uv.v1)};
                v.push_back(SDL_Vertex{SDL_FPoint{bounded(p.x), bounded(p.y)}, color, tc});
            }
        }
        const int row = across + 1;
        for (int j = 0; j < up; ++j) {
            for (int i = 0; i < across; ++i) {
                const int a = j * row + i, b = a + 1, c = b + row, d = a + row;
                indices.insert(indices.end(), {a, b, c, a, c, d});
            }
        }
        SDL_RenderGeometry(renderer, tex, v.data(), static_cast<int>(v.size()), indices.data(),
                           static_cast<int>(indices.size()));
    }

    void fill(const AffineTransform& world, const Rect& r, SDL_Color color, SDL_BlendMode mode) {
        quad(world, r, nullptr, UvRect{0, 0, 1, 1}, color, mode);
    }

    // A picture whose pixels are gone: a magenta box in its place, so it is seen, not silently empty.
    void bareBox(const AffineTransform& world, const Size& size) {
        fill(world, Rect(0, 0, size.width, size.height), SDL_Color{255, 0, 255, 160}, SDL_BLENDMODE_BLEND);
    }

    UvRect uvFor(Texture2D* tex, const Rect& pointsRect) const {
        const float csf = Director::getInstance().getContentScaleFactor();
        const float tw = static_cast<float>(std::max(1, tex->getPixelsWide()));
        const float th = static_cast<float>(std::max(1, tex->getPixelsHigh()));
        return UvRect{pointsRect.getMinX() * csf / tw, pointsRect.getMinY() * csf / th, pointsRect.getMaxX() * csf / tw,
                      pointsRect.getMaxY() * csf / th};
    }

    void drawSprite(Sprite* s, const AffineTransform& world) {
        Texture2D* tex = s->getTexture();
        if (!tex) return;
        Paint* t = textureFor(tex);
        const Size size = s->getContentSize();
        if (!t) return bareBox(world, size);
        UvRect uv = uvFor(tex, s->getTextureRect());
        if (s->isFlipX()) std::swap(uv.u0, uv.u1);
        if (s->isFlipY()) std::swap(uv.v0, uv.v1);
        const BlendFunc& blend = s->getBlendFunc();
        SDL_Color c = vertexColor(s->getDisplayedColor(), s->getDisplayedOpacity());
        // Both factors one-minus-source-alpha scale what is below by the picture's transparency; a
        // black source under normal blending does the same (the small src·(1−a) term is dropped).
        if (isSilhouette(blend)) c.r = c.g = c.b = 0;
        quad(world, Rect(0, 0, size.width, size.height), t, uv, c, blendModeFor(blend));
    }

    void drawScale9(Scale9Sprite* s, const AffineTransform& world) {
        Texture2D* tex = s->getTexture();
        if (!tex) return;
        Paint* t = textureFor(tex);
        const Size size = s->getContentSize();
        if (!t) return bareBox(world, size);
        const Rect frame = s->getTextureRect();
        const Rect insets = s->getCapInsets();
        const float W = frame.size.width, H = frame.size.height;
        float l = std::clamp(insets.getMinX(), 0.0f, W), r = std::clamp(W - insets.getMaxX(), 0.0f, W);
        float top = std::clamp(insets.getMinY(), 0.0f, H), bottom = std::clamp(H - insets.getMaxY(), 0.0f, H);
        // Smaller than its corners: the corners shrink together instead of overlapping.
        const float fx = l + r > size.width && l + r > 0 ? size.width / (l + r) : 1.0f;
        const float fy = top + bottom > size.height && top + bottom > 0 ? size.height / (top + bottom) : 1.0f;
        const float xs[4] = {0, l * fx, size.width - r * fx, size.width};
        const float ys[4] = {0, bottom * fy, size.height - top * fy, size.height};
        const float txs[4] = {frame.getMinX(), frame.getMinX() + l, frame.getMaxX() - r, frame.getMaxX()};
        const float tys[4] = {frame.getMaxY(), frame.getMaxY() - bottom, frame.getMinY() + top, frame.getMinY()};
        SDL_Color c = vertexColor(s->getDisplayedColor(), s->getDisplayedOpacity());
        for (int row = 0; row < 3; ++row) {
            for (int col = 0; col < 3; ++col) {
                const Rect part(xs[col], ys[row], xs[col + 1] - xs[col], ys[row + 1] - ys[row]);
                const Rect texPart(txs[col], tys[row + 1], txs[col + 1] - txs[col], tys[row] - tys[row + 1]);
                if (texPart.size.width <= 0 || texPart.size.height <= 0) continue;
                quad(world, part, t, uvFor(tex, texPart), c, SDL_BLENDMODE_BLEND);
            }
        }
    }

    // Text longer than a texture can hold keeps its top-left part, and says so in the log.
    SDL_Surface* cutToDrawableSize(SDL_Surface* surface, const std::string& text) {
        if (surface->w <= largestLabelSide && surface->h <= largestLabelSide) return surface;
        const int w = std::min(surface->w, largestLabelSide), h = std::min(surface->h, largestLabelSide);
        PLATFORM_LOG_WARN("render: a label of %zu bytes makes %d x %d pixels, cut to %d x %d", text.size(), surface->w,
                          surface->h, w, h);
        SDL_Surface* cut = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, surface->format->format);
        if (cut) {
            SDL_SetSurfaceBlendMode(surface, SDL_BLENDMODE_NONE);
            SDL_Rect part{0, 0, w, h};
            SDL_BlitSurface(surface, &part, cut, nullptr);
        }
        SDL_FreeSurface(surface);
        return cut;
    }

    void drawLabel(Label* label, const AffineTransform& world) {
        const std::string& text = label->getString();
        if (text.empty()) return;
        const int px = std::clamp(PixelRect::toInt(std::round(label->getFontSize() * pixelScale)), 1, kLargestLabelSide);
        TTF_Font* font = fonts.font(label->getFontName(), px);
        if (!font) return;
        const Size content = label->getContentSize();
        const float wrapPoints = label->getDimensions().width;
        const int wrap = wrapPoints > 0 ? std::max(1, PixelRect::toInt(std::round(wrapPoints * pixelScale))) : 0;
        const int align = static_cast<int>(label->getHorizontalAlignment());

        std::string key = label->getFontName();
        key += '\x1f' + std::to_string(px) + '\x1f' + std::to_string(wrap) + '\x1f' + std::to_string(align) + '\x1f';
        key += text;
        auto it = labels.find(key);
        if (it == labels.end()) {
            TTF_SetFontWrappedAlign(font, align == 1 ? TTF_WRAPPED_ALIGN_CENTER
                                          : align == 2 ? TTF_WRAPPED_ALIGN_RIGHT
                                                       : TTF_WRAPPED_ALIGN_LEFT);
            const SDL_Color white{255, 255, 255, 255};
            SDL_Surface* surface = TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), white, static_cast<Uint32>(wrap));
            if (!surface) return;
            CachedLabel entry;
            entry.w = surface->w;
            entry.h = surface->h;
            surface = cutToDrawableSize(surface, text);
            if (!surface) return;
            entry.paint.texture = SDL_CreateTextureFromSurface(renderer, surface);
            entry.paint.w = surface->w;
            entry.paint.h = surface->h;
            SDL_FreeSurface(surface);
            if (!entry.paint.texture) return;
            it = labels.emplace(key, entry).first;
        }
        it->second.lastFrame = frame;
        Paint& paint = it->second.paint;
        const float w = static_cast<float>(it->second.w) / pixelScale;
        const float h = static_cast<float>(it->second.h) / pixelScale;
        float x = 0, y = 0;
        switch (label->getHorizontalAlignment()) {
            case TextHAlignment::Left: x = 0; break;
            case TextHAlignment::Center: x = (content.width - w) * 0.5f; break;
            case TextHAlignment::Right: x = content.width - w; break;
        }
        switch (label->getVerticalAlignment()) {
            case TextVAlignment::Top: y = content.height - h; break;
            case TextVAlignment::Center: y = (content.height - h) * 0.5f; break;
            case TextVAlignment::Bottom: y = 0; break;
        }
        // A cut texture keeps the text's start: its top-left corner stays where the whole text's is.
        const float shownW = static_cast<float>(paint.w) / pixelScale, shownH = static_cast<float>(paint.h) / pixelScale;
        quad(world, Rect(x, y + h - shownH, shownW, shownH), &paint, UvRect{0, 0, 1, 1},
             vertexColor(label->getDisplayedColor(), label->getDisplayedOpacity()), SDL_BLENDMODE_BLEND);
    }

    void drawProgress(ProgressTimer* timer, const AffineTransform& world) {
        Sprite* sprite = timer->getSprite();
        Texture2D* tex = sprite ? sprite->getTexture() : nullptr;
        if (!tex) return;
        Paint* t = textureFor(tex);
        const Size size = timer->getContentSize();
        if (!t) return bareBox(world, size);
        const Rect tr = sprite->getTextureRect();
        SDL_Color c = vertexColor(sprite->getDisplayedColor(),
                                  static_cast<std::uint8_t>(timer->getDisplayedOpacity() * sprite->getOpacity() / 255));
        if (size.width <= 0 || size.height <= 0) return;
        // Node space (y up) to the sprite's texture rectangle (y down).
        auto texPoint = [&](const Point& p) {
            return Point(tr.getMinX() + p.x / size.width * tr.size.width,
                         tr.getMaxY() - p.y / size.height * tr.size.height);
        };
        if (timer->getType() == ProgressTimerType::Bar) {
            const Rect bar = timer->getBarRect();
            const Point t0 = texPoint(Point(bar.getMinX(), bar.getMaxY()));
            const Point t1 = texPoint(Point(bar.getMaxX(), bar.getMinY()));
            quad(world, bar, t, uvFor(tex, Rect(t0.x, t0.y, t1.x - t0.x, t1.y - t0.y)), c, SDL_BLENDMODE_BLEND);
            return;
        }
        // Radial: a fan from the midpoint, clockwise from twelve o'clock, cut at the rectangle's edge.
        const float fraction = std::clamp(timer->getPercentage() / 100.0f, 0.0f, 1.0f);
        if (fraction <= 0) return;
        const Point centre(size.width * timer->getMidpoint().x, size.height * timer->getMidpoint().y);
        const int steps = std::clamp(PixelRect::toInt(std::ceil(64 * fraction)), 2, 64);
        const float sweep = fraction * 2.0f * std::numbers::pi_v<float>;
        const float dir = timer->isReverseProgress() ? -1.0f : 1.0f;
        auto edgePoint = [&](float angle) {
            const float dx = std::sin(angle) * dir, dy = std::cos(angle);
            float k = 1e9f;
            if (dx > 1e-6f) k = std::min(k, (size.width - centre.x) / dx);
            if (dx < -1e-6f) k = std::min(k, -centre.x / dx);
            if (dy > 1e-6f) k = std::min(k, (size.height - centre.y) / dy);
            if (dy < -1e-6f) k = std::min(k, -centre.y / dy);
            return Point(centre.x + dx * k, centre.y + dy * k);
        };
        const AffineTransform m = toPixels.concat(world);
        const float csf = Director::getInstance().getContentScaleFactor();
        const float tw = static_cast<float>(std::max(1, tex->getPixelsWide()));
        const float th = static_cast<float>(std::max(1, tex->getPixelsHigh()));
        auto vertex = [&](const Point& local) {
            const Point px = m.apply(local);
            const Point tp = texPoint(local);
            return SDL_Vertex{SDL_FPoint{px.x, px.y}, c, SDL_FPoint{tp.x * csf / tw, tp.y * csf / th}};
        };
        std::vector<SDL_Vertex> v;
        v.push_back(vertex(centre));
        for (int i = 0; i <= steps; ++i) v.push_back(vertex(edgePoint(sweep * static_cast<float>(i) / steps)));
        std::vector<int> indices;
        for (int i = 1; i <= steps; ++i) {
            indices.push_back(0);
            indices.push_back(i);
            indices.push_back(i + 1);
        }
        prepareGeometry(t->texture, SDL_BLENDMODE_BLEND);
        SDL_RenderGeometry(renderer, t->texture, v.data(), static_cast<int>(v.size()), indices.data(),
                           static_cast<int>(indices.size()));
    }

    // Particles are not simulated; a ring of soft dots that turns with time marks an active emitter.
    void drawParticles(ParticleSystem* ps, const AffineTransform& world) {
        if (!ps->isActive()) return;
        const float t = ps->getElapsed();
        const float radius = 6.0f + 4.0f * std::sin(t * 6.0f);
        const Point anchor = ps->getAnchorPointInPoints();
        SDL_Color c = vertexColor(ps->getDisplayedColor(), static_cast<std::uint8_t>(ps->getDisplayedOpacity() * 3 / 4));
        for (int i = 0; i < 8; ++i) {
            const float a = t * 2.0f + static_cast<float>(i) * std::numbers::pi_v<float> / 4.0f;
            const Point p(anchor.x + radius * std::cos(a), anchor.y + radius * std::sin(a));
            fill(world, Rect(p.x - 1.5f, p.y - 1.5f, 3, 3), c, SDL_BLENDMODE_ADD);
        }
    }

    void drawSelf(Node* node, const AffineTransform& world) {
        if (auto* label = dynamic_cast<Label*>(node)) return drawLabel(label, world);
        if (auto* s9 = dynamic_cast<Scale9Sprite*>(node)) return drawScale9(s9, world);
        if (auto* sprite = dynamic_cast<Sprite*>(node)) return drawSprite(sprite, world);
        if (auto* timer = dynamic_cast<ProgressTimer*>(node)) return drawProgress(timer, world);
        if (auto* ps = dynamic_cast<ParticleSystem*>(node)) return drawParticles(ps, world);
        if (auto* layer = dynamic_cast<LayerColor*>(node)) {
            const Size size = layer->getContentSize();
            fill(world, Rect(0, 0, size.width, size.height),
                 vertexColor(layer->getDisplayedColor(), layer->getDisplayedOpacity()),
                 blendModeFor(layer->getBlendFunc()));
        }
    }

    void visit(Node* node, const AffineTransform& parentWorld) {
        if (!node || !node->isVisible()) return;
        const AffineTransform world = parentWorld.concat(node->getNodeToParentTransform());
        Rect clipWorld;
        const bool clipping = node->getClippingRect(clipWorld);
        if (clipping) {
            // Edge by edge (the mapping only scales and moves): a box rebuilt as origin and size,
            // or a zero coefficient times an edge at infinity, would make NaN of it.
            const float x0 = toPixels.a * clipWorld.getMinX() + toPixels.tx;
            const float x1 = toPixels.a * clipWorld.getMaxX() + toPixels.tx;
            const float y0 = toPixels.d * clipWorld.getMinY() + toPixels.ty;
            const float y1 = toPixels.d * clipWorld.getMaxY() + toPixels.ty;
            const PixelRect covered =
                PixelRect::between(std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1));
            SDL_Rect pixel{covered.x, covered.y, covered.w, covered.h};
            if (!intersectWithClip(pixel)) return;
            pushClip(pixel);
        }
        const auto& children = node->getChildren();
        std::size_t i = 0;
        for (; i < children.size() && children[i]->getZOrder() < 0; ++i) visit(children[i].get(), world);
        drawSelf(node, world);
        for (; i < children.size(); ++i) visit(children[i].get(), world);
        if (clipping) {
            clips.pop_back();
            applyClip();
        }
    }

    // Nested clips intersect; an empty intersection draws nothing of the subtree.
    bool intersectWithClip(SDL_Rect& pixel) const {
        if (clips.empty()) return pixel.w > 0 && pixel.h > 0;
        SDL_Rect out;
        if (!SDL_IntersectRect(&clips.back(), &pixel, &out)) return false;
        pixel = out;
        return true;
    }
    void pushClip(const SDL_Rect& pixel) {
        clips.push_back(pixel);
        applyClip();
    }

    void render(Node* root) {
        ++frame;
        computeMapping();
        clips.clear();
        SDL_RenderSetClipRect(renderer, nullptr);
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        // The design area gets the clear colour; the bars around it stay black.
        View* view = Director::getInstance().getView();
        if (view) {
            const Size d = view->getDesignResolutionSize();
            fill(AffineTransform::identity(), Rect(0, 0, d.width, d.height),
                 SDL_Color{clear.r, clear.g, clear.b, clear.a}, SDL_BLENDMODE_NONE);
        } else {
            SDL_SetRenderDrawColor(renderer, clear.r, clear.g, clear.b, clear.a);
            SDL_RenderClear(renderer);
        }
        if (auto* transition = dynamic_cast<TransitionScene*>(root)) {
            visit(transition->getShownScene(), AffineTransform::identity());
            if (auto* fade = dynamic_cast<TransitionFade*>(transition)) {
                const Color3B fc = fade->getFadeColor();
                const Size d = view ? view->getDesignResolutionSize() : Size(static_cast<float>(outWidth()),
                                                                             static_cast<float>(outHeight()));
                fill(AffineTransform::identity(), Rect(0, 0, d.width, d.height),
                     SDL_Color{fc.r, fc.g, fc.b, fade->getFadeOpacity()}, SDL_BLENDMODE_BLEND);
            }
        } else if (root) {
            visit(root, AffineTransform::identity());
        }
        SDL_RenderSetClipRect(renderer, nullptr);
        if (frame % 60 == 0) pruneCaches();
    }

    bool writePng(const std::string& path) {
        if (offscreen) return IMG_SavePNG(target, path.c_str()) == 0;
        const int w = outWidth(), h = outHeight();
        SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!shot) return false;
        bool ok = SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch) == 0 &&
                  IMG_SavePNG(shot, path.c_str()) == 0;
        SDL_FreeSurface(shot);
        return ok;
    }
};

std::unique_ptr<SceneRenderer> SceneRenderer::createOffscreen(int width, int height) {
    if (width <= 0 || height <= 0) return nullptr;
    auto impl = std::make_unique<Impl>();
    impl->offscreen = true;
    impl->target = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!impl->target) return nullptr;
    impl->renderer = SDL_CreateSoftwareRenderer(impl->target);
    if (!impl->renderer) {
        PLATFORM_LOG_ERROR("render: no software renderer (%s)", SDL_GetError());
        return nullptr;
    }
    return std::unique_ptr<SceneRenderer>(new SceneRenderer(std::move(impl)));
}

std::unique_ptr<SceneRenderer> SceneRenderer::createForWindow(RenderWindow& window) {
    SDL_Window* w = window.sdlWindow();
    if (!w) return nullptr;
    auto impl = std::make_unique<Impl>();
    impl->renderer = SDL_CreateRenderer(w, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!impl->renderer) impl->renderer = SDL_CreateRenderer(w, -1, SDL_RENDERER_SOFTWARE);
    if (!impl->renderer) {
        PLATFORM_LOG_ERROR("render: no renderer for the window (%s)", SDL_GetError());
        return nullptr;
    }
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(impl->renderer, &info) == 0) {
        const int largest = std::min(info.max_texture_width > 0 ? info.max_texture_width : kLargestLabelSide,
                                     info.max_texture_height > 0 ? info.max_texture_height : kLargestLabelSide);
        impl->largestLabelSide = std::min(impl->largestLabelSide, largest);
        PLATFORM_LOG_INFO("render: window drawn by the %s renderer", info.name ? info.name : "unknown");
    }
    return std::unique_ptr<SceneRenderer>(new SceneRenderer(std::move(impl)));
}

SceneRenderer::SceneRenderer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {
    TextureCache::shared().setLoader(&impl_->loader);
    Label::setMetrics(&impl_->metrics);
}

SceneRenderer::~SceneRenderer() {
    if (TextureCache::shared().getLoader() == &impl_->loader) TextureCache::shared().setLoader(nullptr);
    if (Label::getMetrics() == &impl_->metrics) Label::setMetrics(nullptr);
}

void SceneRenderer::draw(Scene* scene) { drawTree(scene); }

void SceneRenderer::drawTree(Node* root) {
    impl_->render(root);
    if (!impl_->pendingShot.empty()) {
        if (!impl_->writePng(impl_->pendingShot))
            PLATFORM_LOG_WARN("render: cannot write %s (%s)", impl_->pendingShot.c_str(), SDL_GetError());
        impl_->pendingShot.clear();
    }
    if (!impl_->offscreen) SDL_RenderPresent(impl_->renderer);
}

bool SceneRenderer::saveScreenshot(const std::string& pngPath) {
    if (!impl_->offscreen) {
        impl_->pendingShot = pngPath;
        return true;
    }
    const bool ok = impl_->writePng(pngPath);
    if (!ok) PLATFORM_LOG_WARN("render: cannot write %s (%s)", pngPath.c_str(), SDL_GetError());
    return ok;
}

Color4B SceneRenderer::pixelAt(int x, int y) const {
    SDL_Surface* s = impl_->target;
    if (!s || x < 0 || y < 0 || x >= s->w || y >= s->h) return Color4B(0, 0, 0, 0);
    const auto* row = static_cast<const Uint8*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch;
    Uint32 value = 0;
    SDL_memcpy(&value, row + static_cast<std::ptrdiff_t>(x) * 4, 4);
    Uint8 r, g, b, a;
    SDL_GetRGBA(value, s->format, &r, &g, &b, &a);
    return Color4B(r, g, b, a);
}

int SceneRenderer::width() const { return impl_->outWidth(); }
int SceneRenderer::height() const { return impl_->outHeight(); }
const AffineTransform& SceneRenderer::worldToPixels() const { return impl_->toPixels; }
bool SceneRenderer::isOffscreen() const { return impl_->offscreen; }
void SceneRenderer::setBlits(bool on) { impl_->blits = on; }
void SceneRenderer::setClearColor(const Color4B& color) { impl_->clear = color; }
FontLibrary& SceneRenderer::fonts() { return impl_->fonts; }

}  // namespace platform
