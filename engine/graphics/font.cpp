/*
 * Builds fonts from a series of description calls, turns text into glyph quads for the 2D quad
 * batch, and measures text without drawing it. Each cFont registers itself with the global font
 * manager when it is built. Init, Texture, Transform and Char then fill in its line height,
 * texture size, spacing and per-byte glyph table. Texture must come before Char, because Char
 * normalises each rectangle by the texture size known at that moment. Both text drawers reserve
 * six vertices per byte in one run of the font's texture and fill them with PutGlyph.
 */
#include "engine/graphics/font.h"

#include <cmath>
#include <cstring>

#include "engine/core/log.h"
#include "engine/graphics/draw2d.h"
#include "engine/graphics/texture.h"

namespace vek {

// CreateFontManager sets this and DestroyFontManager clears it; while it is null, GetFont returns
// null and new fonts register nowhere.
cFontManager* g_pFontManager = nullptr;

// ------------------------------------------------------------------- font

cFont::cFont(const string& fontName) : name(fontName)
{
    // The first font takes the empty entry 0; every later one is appended.
    if (g_pFontManager) g_pFontManager->Add(this, g_pFontManager->At(0) == nullptr);
}

cFont::~cFont() = default;

void cFont::Init(const string& first, const string& second, int value, float lineHeight)
{
    strInit1 = first;
    strInit2 = second;
    iInitValue = value;
    fLineHeight = lineHeight;
}

void cFont::Texture(const string& textureName, int width, int height)
{
    strTexture = textureName;
    // When there is no texture manager, or the name is not found, the id is 0 and the caller's
    // width and height stand in as the picture size.
    iTexture = g_pTextureManager ? static_cast<int32_t>(g_pTextureManager->Find(textureName)) : 0;
    if (iTexture != 0) {
        const cTexture* t = g_pTextureManager->Get(static_cast<uint32_t>(iTexture));
        iTextureWidth = t->GetWidth();
        iTextureHeight = t->GetHeight();
    } else {
        iTextureWidth = width;
        iTextureHeight = height;
    }
}

void cFont::Transform(float spacing, float scaleX, float scaleY)
{
    fSpacing = spacing;
    fScaleX = scaleX;
    fScaleY = scaleY;
}

void cFont::Char(const string& character, float width, const recti& rect, float left, float advance)
{
    if (character.empty()) return;
    // Only the first byte of the string selects the glyph; any further bytes are ignored.
    cGlyph& g = glyphs[static_cast<unsigned char>(character[0])];
    g.width = width;
    g.left = left;
    g.advance = advance;
    const float x = static_cast<float>(rect.x), y = static_cast<float>(rect.y);
    const float w = static_cast<float>(rect.w), h = static_cast<float>(rect.h);
    // When the size is known, the pixel rectangle becomes 0..1 uv; when either size is zero, the
    // pixel rectangle is stored unchanged.
    if (iTextureWidth != 0 && iTextureHeight != 0) {
        const float W = static_cast<float>(iTextureWidth), H = static_cast<float>(iTextureHeight);
        // The rectangle counts y down from the picture's top; v counts up
        // from its bottom (pictures are stored bottom row first).
        g.u = x / W;
        g.uw = w / W;
        g.vh = h / H;
        // Example: on a 256 by 256 picture, a rectangle at y 0 that is 16 high gives v = 1 - 0 -
        // 0.0625 = 0.9375 and vh = 0.0625, which is the top sixteen rows.
        g.v = 1.0f - y / H - h / H;
    } else {
        g.u = x;
        g.v = y;
        g.uw = w;
        g.vh = h;
    }
}

cFont* GetFont(uint32_t id)
{
    return g_pFontManager ? g_pFontManager->Get(id) : nullptr;
}

bool CreateFontManager()
{
    if (g_pFontManager) {
        LogWarning("CreateFontManager", "Already exist\n");
        return false;
    }
    g_pFontManager = new cFontManager();
    // This is the first font after the manager exists, so it takes entry 0; AddText and
    // AddColorText draw nothing with font 0.
    new cFont("unnamed");
    LogText("CreateFontManager", "Ok\n");
    return true;
}

bool DestroyFontManager()
{
    if (!g_pFontManager) {
        LogWarning("DestroyFontManager", "Does not exist\n");
        return false;
    }
    delete g_pFontManager;
    g_pFontManager = nullptr;
    LogText("DestroyFontManager", "Ok\n");
    return true;
}

// ------------------------------------------------------------------- text

string EscapeColorCodes(const string& text)
{
    string out;
    for (char c : text) {
        out += c;
        // AddColorText reads a doubled caret as one caret glyph: "a^b" becomes "a^^b".
        if (c == '^') out += '^';
    }
    return out;
}

namespace {

// A hexadecimal digit; any other character counts as its code minus 48.
int HexDigit(unsigned char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return static_cast<int>(c) - 48;
}

uint32_t HexByte(const string& text, size_t at)
{
    const int v = HexDigit(static_cast<unsigned char>(text[at])) * 16 +
                  HexDigit(static_cast<unsigned char>(text[at + 1]));
    // The mask keeps the result within a byte even when non-hex characters give digit values
    // outside 0..15.
    return static_cast<uint32_t>(v) & 0xffu;
}

void PutGlyph(cVertex2D* v, const cFont& f, unsigned char c, float penX, float penY, uint32_t color)
{
    const cFont::cGlyph& g = f.glyphs[c];
    // The quad runs from the pen plus the glyph's left offset, across the glyph width, and up one
    // full line height, in the order BL, BR, TL, TL, BR, TR as AddQuad uses.
    const float x0 = penX + g.left, x1 = x0 + g.width, y0 = penY, y1 = penY + f.fLineHeight;
    const float u0 = g.u, u1 = g.u + g.uw, v0 = g.v, v1 = g.v + g.vh;
    const float xs[6] = {x0, x1, x0, x0, x1, x1}, ys[6] = {y0, y0, y1, y1, y0, y1};
    const float us[6] = {u0, u1, u0, u0, u1, u1}, vs[6] = {v0, v0, v1, v1, v0, v1};
    for (int i = 0; i < 6; ++i) v[i] = {xs[i], ys[i], 0.0f, color, us[i], vs[i]};
}

} // namespace

void cQuadBatch::AddText(uint32_t font, uint32_t color, const string& text, const vec2& position)
{
    // More than 10922 bytes (65536 / 6) can never fit in the batch, so such a text is dropped
    // whole.
    if (text.empty() || font == 0) return;
    const cFont* f = GetFont(font);
    if (!f || text.size() > e_MaxVertices / 6) return;
    cVertex2D* v = AllocVertices(static_cast<uint32_t>(f->iTexture), static_cast<uint32_t>(text.size() * 6));
    if (!v) return;
    // Flooring places the text on whole coordinates, which Begin2D's half-pixel shift turns into
    // pixel edges.
    float penX = std::floor(position.x);
    const float penY = std::floor(position.y);
    for (size_t i = 0; i < text.size(); ++i, v += 6) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        PutGlyph(v, *f, c, penX, penY, color);
        // Each byte moves the pen by its advance plus the font spacing; an advance of 8 with
        // spacing 1 moves it 9.
        penX += f->glyphs[c].advance + f->fSpacing;
    }
}

void cQuadBatch::AddColorText(uint32_t font, const string& text, const vec2& position, uint32_t* color)
{
    if (text.empty() || font == 0) return;
    const cFont* f = GetFont(font);
    if (!f || text.size() > e_MaxVertices / 6) return;
    // Six vertices are reserved for every byte, codes included, so the bytes that draw nothing are
    // filled with zeroed quads that cover no area.
    cVertex2D* v = AllocVertices(static_cast<uint32_t>(f->iTexture), static_cast<uint32_t>(text.size() * 6));
    if (!v) return;
    // A null colour starts as opaque white; otherwise the colour comes in here and the last one in
    // force is written back, so a following call continues in it.
    uint32_t current = color ? *color : 0xFFFFFFFFu;
    float penX = std::floor(position.x);
    const float penY = std::floor(position.y);
    const size_t n = text.size();
    size_t j = 0;
    while (j < n) {
        if (text[j] == '^' && j + 1 < n && text[j + 1] == '^') {
            // The escaped caret: one caret glyph, and one quad that draws
            // nothing for the second character.
            PutGlyph(v, *f, '^', penX, penY, current);
            penX += f->glyphs['^'].advance + f->fSpacing;
            std::memset(static_cast<void*>(v + 6), 0, sizeof(cVertex2D) * 6);
            v += 12;
            j += 2;
        } else if (text[j] == '^' && j + 8 < n) {
            const uint32_t r = HexByte(text, j + 1), g = HexByte(text, j + 3), b = HexByte(text, j + 5),
                           a = HexByte(text, j + 7);
            current = (a << 24) | (r << 16) | (g << 8) | b;
            // The nine bytes of a code take nine zeroed quads, which is 54 vertices.
            std::memset(static_cast<void*>(v), 0, sizeof(cVertex2D) * 54);
            v += 54;
            j += 9;
        } else {
            const unsigned char c = static_cast<unsigned char>(text[j]);
            PutGlyph(v, *f, c, penX, penY, current);
            penX += f->glyphs[c].advance + f->fSpacing;
            v += 6;
            ++j;
        }
    }
    if (color) *color = current;
}

vec2 MeasureText(uint32_t font, const string& text)
{
    const cFont* f = GetFont(font);
    if (!f) return vec2();
    float width = 0.0f;
    if (!text.empty()) {
        for (size_t i = 0; i + 1 < text.size(); ++i)
            width += f->fSpacing + f->glyphs[static_cast<unsigned char>(text[i])].advance;
        // The last character adds its glyph width, not its advance, so no trailing spacing is
        // measured: "ab", with an advance of 8 for a, spacing 1 and a width of 7 for b, measures
        // 16.
        width += f->glyphs[static_cast<unsigned char>(text.back())].width;
    }
    return vec2(width, f->fLineHeight);
}

vec2 MeasureColorText(uint32_t font, const string& text)
{
    const cFont* f = GetFont(font);
    if (!f) return vec2();
    float width = 0.0f;
    const size_t n = text.size();
    size_t j = 0;
    // The loop stops before the last character so that the final step can add that character's
    // width; a nine-byte jump past n - 1 adds nothing more.
    while (n > 0 && j < n - 1) {
        if (text[j] == '^' && text[j + 1] == '^') {
            // An escaped caret ending the text takes its glyph's width, as
            // any last character does.
            const cFont::cGlyph& caret = f->glyphs['^'];
            width += j + 2 == n ? caret.width : f->fSpacing + caret.advance;
            j += 2;
        } else if (text[j] == '^') {
            // Any caret not followed by a second caret is taken as a nine-byte colour code and
            // takes no room.
            j += 9;
        } else {
            width += f->fSpacing + f->glyphs[static_cast<unsigned char>(text[j])].advance;
            ++j;
        }
    }
    if (n > 0 && j == n - 1) width += f->glyphs[static_cast<unsigned char>(text[j])].width;
    return vec2(width, f->fLineHeight);
}

} // namespace vek
