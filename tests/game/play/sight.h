#pragma once
// What a player can see of the things on the screen: the triangles the
// game draws, each with its owner (an object of the field, a GUI control,
// the field's popups), in the order they are drawn, and how much of one
// owner's picture the triangles drawn after it hide. A point of a picture
// counts where its texel is not transparent, so the clear corners of a
// sprite hide nothing and are nothing to hide.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/image.h"
#include "engine/graphics/draw2d.h"
#include "engine/graphics/texture.h"

namespace gametest {

struct cDrawnTriangle {
    const void* owner = nullptr;
    uint32_t texture = 0;
    vek::cVertex2D v[3];
    float minX = 0.0f, minY = 0.0f, maxX = 0.0f, maxY = 0.0f;
};

// The triangles a batch holds, appended for the owner.
inline void TakeTriangles(const vek::cQuadBatch& batch, const void* owner, std::vector<cDrawnTriangle>& out)
{
    const uint32_t runs = std::min<uint32_t>(batch.uRunCount, vek::cQuadBatch::e_MaxRuns);
    for (uint32_t r = 0; r < runs; ++r) {
        const vek::cQuadBatch::cRun& run = batch.GetRuns()[r];
        for (uint32_t i = 0; i + 3 <= run.uCount; i += 3) {
            cDrawnTriangle t;
            t.owner = owner;
            t.texture = run.uTexture;
            std::copy(batch.GetVertices() + run.uFirst + i, batch.GetVertices() + run.uFirst + i + 3, t.v);
            if ((t.v[0].color >> 24) == 0 && (t.v[1].color >> 24) == 0 && (t.v[2].color >> 24) == 0) continue;
            t.minX = std::min({t.v[0].x, t.v[1].x, t.v[2].x});
            t.maxX = std::max({t.v[0].x, t.v[1].x, t.v[2].x});
            t.minY = std::min({t.v[0].y, t.v[1].y, t.v[2].y});
            t.maxY = std::max({t.v[0].y, t.v[1].y, t.v[2].y});
            if (t.maxX - t.minX <= 0.0f || t.maxY - t.minY <= 0.0f) continue;
            out.push_back(t);
        }
    }
}

// Whether the triangle shows something at the point: the point inside it,
// and the texel there (rows kept bottom-up, as v runs) and the vertex
// colour at least half opaque. A texture without a readable picture
// counts as opaque.
inline bool ShowsAt(const cDrawnTriangle& t, float x, float y)
{
    if (x < t.minX || x >= t.maxX || y < t.minY || y >= t.maxY) return false;
    const vek::cVertex2D &a = t.v[0], &b = t.v[1], &c = t.v[2];
    const float d = (b.y - c.y) * (a.x - c.x) + (c.x - b.x) * (a.y - c.y);
    if (d == 0.0f) return false;
    const float l0 = ((b.y - c.y) * (x - c.x) + (c.x - b.x) * (y - c.y)) / d;
    const float l1 = ((c.y - a.y) * (x - c.x) + (a.x - c.x) * (y - c.y)) / d;
    const float l2 = 1.0f - l0 - l1;
    if (l0 < 0.0f || l1 < 0.0f || l2 < 0.0f) return false;
    const float alpha = l0 * static_cast<float>(a.color >> 24) + l1 * static_cast<float>(b.color >> 24) +
                        l2 * static_cast<float>(c.color >> 24);
    if (alpha < 128.0f) return false;
    if (t.texture == 0 || !vek::g_pTextureManager) return true;
    const vek::cTexture* texture = vek::g_pTextureManager->Get(t.texture);
    const vek::cImage* image = texture ? texture->GetImage() : nullptr;
    if (!image || image->GetFormat().IsBlock() || !image->GetFormat().alpha || image->GetFormat().bytes != 4)
        return true;
    const float u = l0 * a.u + l1 * b.u + l2 * c.u, v = l0 * a.v + l1 * b.v + l2 * c.v;
    const int w = image->GetWidth(), h = image->GetHeight();
    if (w <= 0 || h <= 0) return true;
    const int px = std::clamp(static_cast<int>(u * static_cast<float>(w)), 0, w - 1);
    const int py = std::clamp(static_cast<int>(v * static_cast<float>(h)), 0, h - 1);
    const uint8_t* texel = image->GetLevel(0) + (static_cast<size_t>(py) * static_cast<size_t>(w) + px) * 4;
    return texel[3] >= 128;
}

// How much of a picture is hidden: of the sample points over `area` (a grid
// of n x n) where one of the `picture` triangles shows, the part where one
// of the `over` triangles shows too.
inline float HiddenPart(const vek::rectf& area, const std::vector<const cDrawnTriangle*>& picture,
                        const std::vector<const cDrawnTriangle*>& over, int n = 16)
{
    const auto near = [&](const std::vector<const cDrawnTriangle*>& all) {
        std::vector<const cDrawnTriangle*> out;
        for (const cDrawnTriangle* t : all)
            if (t->maxX > area.x && t->minX < area.x + area.w && t->maxY > area.y && t->minY < area.y + area.h)
                out.push_back(t);
        return out;
    };
    const std::vector<const cDrawnTriangle*> mine = near(picture), others = near(over);
    int seen = 0, hidden = 0;
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            const float x = area.x + area.w * (static_cast<float>(i) + 0.5f) / static_cast<float>(n);
            const float y = area.y + area.h * (static_cast<float>(j) + 0.5f) / static_cast<float>(n);
            bool shows = false;
            for (const cDrawnTriangle* t : mine)
                if ((shows = ShowsAt(*t, x, y))) break;
            if (!shows) continue;
            ++seen;
            for (const cDrawnTriangle* t : others)
                if (ShowsAt(*t, x, y)) {
                    ++hidden;
                    break;
                }
        }
    return seen > 0 ? static_cast<float>(hidden) / static_cast<float>(seen) : 0.0f;
}

} // namespace gametest
