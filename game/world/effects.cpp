/*
 * Holds four lists of visual effects: flying items, rising text popups, cross-fading frame
 * animations and one-shot sprite animations. Each Add or Init copies a sprite's frames through
 * LookUp, so entries never refer back into the texture-info registry. Update ages every entry by
 * the elapsed seconds and erases the ones that are done. Draw then queues quads into either the
 * engine's batch or the caller's. Flying items also drive emitters on the process-wide particle
 * system: one is started in AddItem, moved in Update and finished when the item goes.
 */
#include "game/world/effects.h"

#include <algorithm>

#include "engine/app/game.h"
#include "engine/graphics/draw2d.h"
#include "engine/graphics/font.h"
#include "engine/sound/sound.h"
#include "game/shell/texture_info.h"

namespace {

// Null when no game object exists, so the parameterless Draw methods then draw nothing.
vek::cQuadBatch* EngineBatch() { return vek::g_pGame ? vek::g_pGame->pBatch : nullptr; }

// Only the text popups call this, sending their text out at the end of their own Draw; the other
// lists leave flushing to the batch's owner.
void Flush(vek::cQuadBatch& batch)
{
    batch.Draw();
    batch.uRunCount = 0;
}

// Alpha is clamped to 0..1, so a popup with 1.3 s of life left packs as fully opaque.
uint32_t WhiteWithAlpha(float alpha) { return vek::PackColor(1.0f, 1.0f, 1.0f, vek::Clamp(alpha, 0.0f, 1.0f)); }

// The sprite's frames copied out of the registry, so that an entry never
// points into it; false when the sprite is missing.
bool LookUp(const vek::string& texture, const vek::string& area, cSprite& sprite, std::vector<vek::rectf>& frames)
{
    frames.clear();
    if (FindSprite(texture, area, &sprite) != e_spriteFound || !sprite.pFrames || sprite.iFrameCount <= 0) {
        // Reset on failure because cFadeAnimation::Init reads the texture and size even when the
        // lookup fails.
        sprite = cSprite();
        return false;
    }
    frames.assign(sprite.pFrames, sprite.pFrames + sprite.iFrameCount);
    return true;
}

} // namespace

vek::cFontManager* GetFontManager() { return vek::g_pFontManager; }

vek::cSoundManager* GetSoundManager() { return vek::g_pSoundManager; }

// ---- flying items ----

void cFlyingItem::AddPoint(const vek::vec2& point, float t)
{
    // Tested before adding, since the count is at least one afterwards.
    const bool first = path.GetCount() == 0;
    path.AddPoint(point, t);
    if (first)
        for (vek::vec2& p : trail) p = point;
}

cFlyingItem* cFlyingItems::AddItem(const vek::string& texture, const vek::string& area, float spacing,
                                   int trailCount)
{
    // The list owns the raw pointer, which Update or Clear deletes. An item whose sprite is
    // missing still flies and is dropped, but has no frames, so it is never drawn.
    auto* item = new cFlyingItem;
    cSprite sprite;
    if (LookUp(texture, area, sprite, item->frames)) {
        item->uTexture = static_cast<uint32_t>(sprite.iTexture);
        item->iFrameCount = static_cast<int32_t>(item->frames.size());
        item->fWidth = sprite.fWidth;
        item->fHeight = sprite.fHeight;
        item->fFrameTime = sprite.fFrameTime;
    }
    item->fSpacing = spacing;
    // A negative count becomes 0, which gives an item that is never drawn.
    item->trail.assign(static_cast<size_t>(std::max(trailCount, 0)), vek::vec2());
    if (m_bEmitters)
        if (cParticleSystem* ps = GetParticleSystem()) item->emitter = ps->EmitTrail();
    m_Items.push_back(item);
    return item;
}

void cFlyingItems::Update(float elapsed)
{
    cParticleSystem* ps = GetParticleSystem();
    for (auto it = m_Items.begin(); it != m_Items.end();) {
        cFlyingItem& item = **it;
        item.fTime += elapsed;
        const float n = static_cast<float>(item.trail.size());
        // The test uses one spacing past the last trail point. With spacing -0.1 and 5 points, the
        // last point sits at fTime - 0.4 and the test at fTime - 0.5.
        if (item.path.IsEnd(item.fTime + item.fSpacing * n)) {
            if (ps && item.emitter.IsSet()) {
                ps->FinishEmitter(item.emitter);
                // With no trail points, the burst happens at the origin.
                const vek::vec2 head = item.trail.empty() ? vek::vec2() : item.trail[0];
                ps->EmitBurst(50, 15.0f, vek::vec3(head.x, head.y, 0.0f));
            }
            delete *it;
            it = m_Items.erase(it);
            continue;
        }
        // Parameters are clamped to the keys, so trailing points wait on the first key and leading
        // ones rest on the last.
        const float last = item.path.m_Params.back();
        for (size_t i = 0; i < item.trail.size(); ++i) {
            const float u = item.fTime + item.fSpacing * static_cast<float>(i);
            if (u < 0.0f)
                item.trail[i] = item.path.m_Points.front();
            else if (u >= last)
                item.trail[i] = item.path.m_Points.back();
            else
                item.trail[i] = item.path.GetValue(u);
        }
        if (ps && !item.trail.empty())
            ps->MoveEmitter(item.emitter, vek::vec3(item.trail[0].x, item.trail[0].y, 0.0f));
        // Advances at most one frame per Update, however long elapsed is. A frame count of 0 still
        // wraps to frame 0.
        item.fFrameTimer += elapsed;
        if (item.fFrameTimer > item.fFrameTime) {
            item.fFrameTimer -= item.fFrameTime;
            if (++item.iFrame >= item.iFrameCount) item.iFrame = 0;
        }
        ++it;
    }
}

void cFlyingItems::Draw()
{
    if (vek::cQuadBatch* batch = EngineBatch()) Draw(*batch);
}

void cFlyingItems::Draw(vek::cQuadBatch& batch)
{
    for (const cFlyingItem* item : m_Items) {
        if (item->frames.empty() || item->trail.empty()) continue;
        const int n = static_cast<int>(item->trail.size());
        // Alpha falls linearly from head to tail. With 5 points, step is 51, giving alphas 255,
        // 204, 153, 102, 51. Above 255 points, step is 0 and every point is opaque.
        const int step = 255 / n;
        // Clamped so an iFrame set from outside cannot index past the frames.
        const int frame = std::min(std::max(item->iFrame, 0), static_cast<int>(item->frames.size()) - 1);
        // Tail first, so the head is drawn over the rest. The alpha goes in the top byte, over
        // white.
        for (int i = n - 1; i >= 0; --i) {
            const vek::vec2& p = item->trail[static_cast<size_t>(i)];
            const uint32_t alpha = static_cast<uint32_t>(std::max(255 - step * i, 0));
            batch.AddQuad(item->uTexture,
                          vek::rectf(p.x - item->fWidth / 2.0f, p.y - item->fHeight / 2.0f, item->fWidth,
                                     item->fHeight),
                          (alpha << 24) | 0x00FFFFFFu, item->frames[static_cast<size_t>(frame)]);
        }
    }
}

void cFlyingItems::Clear()
{
    cParticleSystem* ps = GetParticleSystem();
    for (cFlyingItem* item : m_Items) {
        // Finished before the delete so that no particle trail outlives its item.
        if (ps) ps->FinishEmitter(item->emitter);
        delete item;
    }
    m_Items.clear();
}

// ---- text popups ----

cTextPopups::cTextPopups(vek::cRender* render, const vek::string& fontName) : m_pRender(render)
{
    // With no font manager, the id stays 0.
    if (vek::cFontManager* fonts = GetFontManager()) m_uFontId = fonts->Find(fontName);
}

void cTextPopups::AddPopup(const vek::string& text, const vek::vec2& position)
{
    const vek::vec2 size = vek::MeasureText(m_uFontId, text);
    cEntry entry;
    entry.strText = text;
    entry.x = position.x - size.x / 2.0f;
    entry.y = position.y - size.y / 2.0f;
    entry.w = size.x;
    entry.h = size.y;
    // Strict comparisons, so boxes that only touch do not count as overlapping.
    const auto overlap = [](const vek::rectf& a, const vek::rectf& b) {
        return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
    };
    // Left of the screen's texts it would lie over in the whole of its
    // rise, and above every popup it would cover (they rise alike and stay
    // apart), until neither moves it: it only goes left and up, so that
    // ends.
    constexpr float kRise = 24.0f, kGap = 4.0f;
    // Capped at 64 passes in case the moves never settle.
    for (int pass = 0; pass < 64; ++pass) {
        bool moved = false;
        if (fnTextsUnder)
            if (const std::optional<float> left = fnTextsUnder(vek::rectf(entry.x, entry.y, entry.w, entry.h + kRise))) {
                // The right edge lands kGap left of the reported edge.
                entry.x = *left - entry.w - kGap;
                moved = true;
            }
        for (const cEntry& other : m_Entries)
            if (overlap(vek::rectf(entry.x, entry.y, entry.w, entry.h), vek::rectf(other.x, other.y, other.w, other.h))) {
                // For example, a popup at y 100 with height 20 pushes the new one to y 122. A move
                // can create an overlap with an entry already checked, which the next pass then
                // catches.
                entry.y = other.y + other.h + kGap / 2.0f;
                moved = true;
            }
        if (!moved) break;
    }
    m_Entries.push_back(entry);
}

void cTextPopups::Update(float elapsed)
{
    for (auto it = m_Entries.begin(); it != m_Entries.end();) {
        // The popup colour stays white until the last second. After that, alpha equals the life
        // left, so 0.25 s shows a quarter alpha.
        it->fLife -= elapsed;
        if (it->fLife <= 0.0f) {
            it = m_Entries.erase(it);
            continue;
        }
        it->y += 12.0f * elapsed;
        if (it->fLife < 1.0f) it->uColor = WhiteWithAlpha(it->fLife);
        ++it;
    }
}

void cTextPopups::Draw()
{
    if (vek::cQuadBatch* batch = EngineBatch()) Draw(*batch);
}

void cTextPopups::Draw(vek::cQuadBatch& batch)
{
    for (const cEntry& e : m_Entries) batch.AddText(m_uFontId, e.uColor, e.strText, vek::vec2(e.x, e.y));
    Flush(batch);
}

// ---- frame animations ----

bool cFadeAnimation::Init(const vek::string& texture, const vek::string& area, float interval, float life,
                          float fadeIn, float fadeOut, float x, float y)
{
    cSprite sprite;
    // On failure, the texture and size come from the reset sprite and frames is empty, so Update
    // returns at once.
    const bool found = LookUp(texture, area, sprite, frames);
    uTexture = static_cast<uint32_t>(sprite.iTexture);
    fInterval = interval;
    fImageLife = life;
    fFadeIn = fadeIn;
    fFadeOut = fadeOut;
    spawn = vek::rectf(x, y, sprite.fWidth, sprite.fHeight);
    // Images of an earlier sprite would show frames that are no longer held.
    m_Images.clear();
    // A countdown of 0 spawns an image on the first Update. The pre-increment there makes the
    // frame order 1, 2, 0, 1 for three frames.
    fCountdown = 0.0f;
    iFrame = 0;
    return found;
}

void cFadeAnimation::Update(float elapsed)
{
    if (frames.empty() || !iEnabled) return;
    fCountdown -= elapsed;
    if (fCountdown <= 0.0f) {
        fCountdown = fInterval;
        // The negative check catches values written into the public iFrame.
        if (++iFrame >= static_cast<int32_t>(frames.size()) || iFrame < 0) iFrame = 0;
        m_Images.push_back({fImageLife, spawn, frames[static_cast<size_t>(iFrame)]});
    }
    // The image spawned this step is aged too, so it starts at fImageLife minus elapsed.
    for (auto it = m_Images.begin(); it != m_Images.end();) {
        it->fLife -= elapsed;
        if (it->fLife <= 0.0f)
            it = m_Images.erase(it);
        else
            ++it;
    }
}

void cFadeAnimation::Draw()
{
    if (vek::cQuadBatch* batch = EngineBatch()) Draw(*batch);
}

void cFadeAnimation::Draw(vek::cQuadBatch& batch)
{
    for (const cImage& image : m_Images) {
        const float L = fImageLife, l = image.fLife;
        float alpha = 1.0f;
        // Fade-in wins when both windows overlap, and zero lengths skip a window so nothing
        // divides by 0. With L 2 and fadeIn 0.5, an image at l 1.8 gets alpha 0.4. With fadeOut
        // 0.6, one at l 0.3 gets alpha 0.5.
        if (fFadeIn != 0.0f && l >= L - fFadeIn)
            alpha = (L - l) / fFadeIn;
        else if (fFadeOut != 0.0f && l < fFadeOut)
            alpha = l / fFadeOut;
        batch.AddQuad(uTexture, image.rect, WhiteWithAlpha(alpha), image.source);
    }
}

// ---- one-shot animations ----

void cSpriteAnimations::Add(const vek::string& texture, const vek::string& area, const vek::vec2& centre)
{
    cEntry entry;
    cSprite sprite;
    // A missing sprite adds nothing.
    if (!LookUp(texture, area, sprite, entry.frames)) return;
    entry.uTexture = static_cast<uint32_t>(sprite.iTexture);
    entry.rect = vek::rectf(centre.x - sprite.fWidth / 2.0f, centre.y - sprite.fHeight / 2.0f, sprite.fWidth,
                            sprite.fHeight);
    entry.fFrameTime = sprite.fFrameTime;
    m_Entries.push_back(std::move(entry));
}

void cSpriteAnimations::Update(float elapsed)
{
    for (auto it = m_Entries.begin(); it != m_Entries.end();) {
        it->fTime += elapsed;
        // A frame time of 0 would never end: such an entry plays no frame.
        if (it->fFrameTime <= 0.0f ||
            it->fTime / it->fFrameTime >= static_cast<float>(it->frames.size()))
            it = m_Entries.erase(it);
        else
            ++it;
    }
}

void cSpriteAnimations::Draw()
{
    if (vek::cQuadBatch* batch = EngineBatch()) Draw(*batch);
}

void cSpriteAnimations::Draw(vek::cQuadBatch& batch)
{
    for (const cEntry& e : m_Entries) {
        if (e.frames.empty() || e.fFrameTime <= 0.0f) continue;
        // The quotient is floored and clamped to the last frame, so 0.25 s at 0.1 s per frame
        // shows frame 2.
        const size_t frame = std::min(static_cast<size_t>(e.fTime / e.fFrameTime), e.frames.size() - 1);
        batch.AddQuad(e.uTexture, e.rect, 0xFFFFFFFFu, e.frames[frame]);
    }
}
