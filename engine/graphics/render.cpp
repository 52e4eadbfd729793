/*
 * Wraps a gfx device in one global renderer that owns the system object, the device, cached device
 * state and every vertex and index buffer record. Init fills the present parameters, creates the
 * device, sets up depth-stencil and defaults, and then restores any saved buffer contents; Free
 * copies buffer contents back into memory and drops the device. Each frame runs Begin, drawing,
 * End and SwapBuffers: SwapBuffers flags a lost device, and later Begin calls poll it, release
 * default-pool resources, reset the device and rebuild them. The state setters compare against
 * cached members and skip device calls when nothing changed, and SetSoftwareDefaults resets those
 * caches after every device setup.
 */
#include "engine/graphics/render.h"

#include <algorithm>
#include <cstring>

#include "engine/core/log.h"
#include "engine/graphics/texture.h"
#include "platform/clock.h"
#include "platform/window.h"

namespace vek {

// Set by CreateRender and cleared by DestroyRender; the cDeviceTexture destructor checks it, so
// textures may outlive the renderer.
cRender* g_pRender = nullptr;

namespace {

// Sender name for log lines; kProgress is the indented form used for the sub-steps of creation and
// Init.
constexpr const char* kSender = "cRender";
constexpr const char* kProgress = "  cRender";

using gfx::eResult;

// Minification and magnification filter, mip filter, by filter mode.
const uint32_t g_FilterTable[6][2] = {
    {gfx::e_filterPoint, gfx::e_filterNone},        {gfx::e_filterLinear, gfx::e_filterNone},
    {gfx::e_filterLinear, gfx::e_filterPoint},      {gfx::e_filterLinear, gfx::e_filterLinear},
    {gfx::e_filterAnisotropic, gfx::e_filterPoint}, {gfx::e_filterAnisotropic, gfx::e_filterLinear},
};

// Maps engine pixel-format ids to device formats; RGB and RGB32 share X8R8G8B8, and any unlisted
// id gives Unknown, which CreateTexture treats as failure.
gfx::eFormat DeviceFormat(int id)
{
    switch (id) {
    case e_pfL8: return gfx::eFormat::L8;
    case e_pfL8A8: return gfx::eFormat::A8L8;
    case e_pf565: return gfx::eFormat::R5G6B5;
    case e_pfRGB:
    case e_pfRGB32: return gfx::eFormat::X8R8G8B8;
    case e_pfRGBA: return gfx::eFormat::A8R8G8B8;
    case e_pfDXT1: return gfx::eFormat::DXT1;
    case e_pfDXT3: return gfx::eFormat::DXT3;
    case e_pfDXT5: return gfx::eFormat::DXT5;
    default: return gfx::eFormat::Unknown;
    }
}

// Hands a matrix to the device as 16 contiguous floats in m[row][col] order.
const float* Row(const matrix4& m) { return &m.m[0][0]; }

} // namespace

// ------------------------------------------------------------ vertex format

uint32_t cVertexFormat::GetFVF() const
{
    // Builds the fixed-function vertex flags from the enabled fields; it must stay in step with
    // GetSize, since both read the same fields and the same iTexture range.
    uint32_t fvf = 0;
    if (bPosition) fvf |= gfx::e_fvfXYZ;
    if (bNormal) fvf |= gfx::e_fvfNormal;
    if (bDiffuse) fvf |= gfx::e_fvfDiffuse;
    switch (iTexture) {
    // Only texture coordinate set 0 is used. A count of 2 adds no size bits, because two
    // components is the size the device assumes without them; counts outside 1..4 add no texture
    // set.
    case 1: fvf |= gfx::e_fvfTex1 | gfx::TexCoordSize1(0); break;
    case 2: fvf |= gfx::e_fvfTex1; break;
    case 3: fvf |= gfx::e_fvfTex1 | gfx::TexCoordSize3(0); break;
    case 4: fvf |= gfx::e_fvfTex1 | gfx::TexCoordSize4(0); break;
    default: break;
    }
    return fvf;
}

int cVertexFormat::GetSize() const
{
    // Byte size of one vertex: 12 for a float3 position, 12 for a float3 normal, 4 for a packed
    // colour and 4 per texture component; e.g. position, diffuse and two texture components give
    // 12 + 4 + 8 = 24.
    int size = 0;
    if (bPosition) size += 12;
    if (bNormal) size += 12;
    if (bDiffuse) size += 4;
    if (iTexture >= 1 && iTexture <= 4) size += 4 * iTexture;
    return size;
}

cDeviceTexture::~cDeviceTexture()
{
    // Clears every stage cache that points at this texture, so a later texture allocated at the
    // same address is not mistaken for the bound one and skipped by SetTexture.
    if (g_pRender) g_pRender->ForgetTexture(this);
}

// ---------------------------------------------------------------- helpers

void MatrixMultiply(matrix4& out, const matrix4& a, const matrix4& b)
{
    // The product is built in a temporary and copied at the end, so out may be the same object as
    // a or b; element (i, j) is the dot product of row i of a with column j of b.
    matrix4 r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            float s = 0.0f;
            for (int k = 0; k < 4; ++k) s += a.m[i][k] * b.m[k][j];
            r.m[i][j] = s;
        }
    out = r;
}

recti IntersectRect(const recti& a, const recti& b)
{
    // The overlap of two rectangles, with width and height clamped to zero when they do not meet;
    // e.g. a = (0,0,10,10) and b = (15,0,5,5) give x = 15 and w = max(0, min(10, 20) - 15) = 0.
    recti r;
    r.x = std::max(a.x, b.x);
    r.y = std::max(a.y, b.y);
    r.w = std::max(0, std::min(a.x + a.w, b.x + b.w) - r.x);
    r.h = std::max(0, std::min(a.y + a.h, b.y + b.h) - r.y);
    return r;
}

bool CreateRender()
{
    // Returns true and logs Ok even when a renderer already exists; the existing one is kept.
    if (g_pRender)
        LogWarning("CreateRender", "Already exist\n");
    else
        g_pRender = new cRender();
    LogText("CreateRender", "Ok\n");
    return true;
}

bool DestroyRender()
{
    // Returns false when there is nothing to destroy; otherwise deleting runs ~cRender, which
    // warns if Free was not called first.
    if (!g_pRender) {
        LogWarning("DestroyRender", "Does not exist\n");
        return false;
    }
    delete g_pRender;
    g_pRender = nullptr;
    LogText("DestroyRender", "Ok\n");
    return true;
}

// ------------------------------------------------------------- life cycle

cRender::cRender()
{
    LogText(kSender, "Creating...\n");
    LogText(kProgress, "Using Direct3D 8\n");
    LogText(kProgress, "Loading d3d8.dll...\n");
    m_pSystem = gfx::cSystem::Create();
    // A missing system object is only logged here; Init tries to create it again.
    if (!m_pSystem) LogError(kSender, "d3d8.dll not found\n");
}

cRender::~cRender()
{
    if (m_pDevice) LogWarning(kSender, "Destructor. Device not freed!\n");
    // Resources go in dependency order: the depth-stencil surface made from the device first, then
    // the device, then the system object that created it.
    m_pOwnDepthStencil.reset();
    m_pDevice.reset();
    m_pSystem.reset();
    LogText(kSender, "Destroyed.\n");
    // Buffer records are heap objects owned by the two lists; any still registered are deleted
    // here.
    for (cBufferRecord* r : m_lstVertexBuffers) delete r;
    for (cBufferRecord* r : m_lstIndexBuffers) delete r;
    m_lstVertexBuffers.clear();
    m_lstIndexBuffers.clear();
}

// Returns 0 on success, 2 without a system object and 1 when the display mode cannot be read.
// m_Settings is updated with what was actually achieved: the stencil byte and iAntiAlias are
// cleared when the hardware refuses them.
int cRender::FillPresentParameters(const cRenderSettings& settings)
{
    // Init passes m_Settings itself, so the copy is skipped when source and target are the same
    // object.
    if (&settings != &m_Settings) m_Settings = settings;
    if (!m_pSystem) return 2;
    m_PP = gfx::cPresentParams();
    gfx::cDisplayMode mode;
    if (m_pSystem->GetAdapterDisplayMode(mode) != eResult::Ok) return 1;
    m_PP.window = platform::WindowSystem().GetWindow();
    m_PP.windowed = true;
    // A zero back-buffer size lets the windowed device take its size from the window.
    m_PP.backBufferWidth = m_PP.backBufferHeight = 0;
    m_PP.vsync = m_Settings.iVSync != 0;
    const bool desktop32 = mode.format == gfx::eFormat::X8R8G8B8;
    // A 32-bit desktop gets an A8R8G8B8 back buffer; any other desktop format gets 16-bit R5G6B5.
    m_PP.backBufferFormat = desktop32 ? gfx::eFormat::A8R8G8B8 : gfx::eFormat::R5G6B5;

    // The low byte of iDepthStencil asks for depth and the second byte for stencil; e.g. 0x0101
    // picks D24S8, 0x0001 picks D24X8 and 0 leaves Unknown, so no automatic depth buffer is made.
    const bool depth = (m_Settings.iDepthStencil & 0xff) != 0;
    auto stencil = [this] { return (m_Settings.iDepthStencil & 0xff00) != 0; };
    auto clearStencil = [this] { m_Settings.iDepthStencil &= ~0xff00; };
    gfx::eFormat format = gfx::eFormat::Unknown;
    if (stencil()) format = gfx::eFormat::D24S8;
    else if (depth) format = gfx::eFormat::D24X8;
    // On a 16-bit desktop D16 is forced and stencil dropped, even when no depth was asked for, so
    // autoDepthStencil is then always on.
    if (!desktop32) {
        format = gfx::eFormat::D16;
        clearStencil();
    }
    if (format != gfx::eFormat::Unknown) {
        m_PP.autoDepthStencil = true;
        // The first failing check clears the stencil request; the match check runs only when the
        // format check passed.
        if (m_pSystem->CheckDepthFormat(mode.format, format) != eResult::Ok) {
            LogWarning(kSender, "Device does not support stencilbuffer, disabling stencil buffer.\n");
            clearStencil();
        } else if (m_pSystem->CheckDepthStencilMatch(mode.format, m_PP.backBufferFormat, format) !=
                   eResult::Ok) {
            LogWarning(kSender,
                       "Depth-stencil format is not compatible with display format, disabling stencil buffer.\n");
            clearStencil();
        }
        // Whenever stencil is off at this point the format becomes D16, so a depth-only D24X8
        // request ends as D16 too, and only a stencil request that passed both checks keeps D24S8.
        if (!stencil()) format = gfx::eFormat::D16;
        m_PP.depthFormat = format;
    }
    if (m_Settings.iAntiAlias != 0) {
        // iAntiAlias of 4 asks for 4 samples and any other nonzero value for 2; e.g. 3 gives 2.
        const int samples = m_Settings.iAntiAlias == 4 ? 4 : 2;
        if (m_pSystem->CheckMultiSample(m_PP.backBufferFormat, samples) != eResult::Ok) {
            LogWarning(kSender, "Anti aliasing disabled because hardware/driver lacks necessary caps.\n");
            m_PP.multiSample = 0;
            m_Settings.iAntiAlias = 0;
        } else {
            m_PP.multiSample = samples;
            // A multisampled back buffer needs the discard swap mode.
            m_PP.discard = true;
        }
    }
    return 0;
}

// Returns the FillPresentParameters code (1 or 2) when that fails, 3 when no device can be made
// and 0 on success.
int cRender::Init(const cRenderSettings& settings)
{
    LogText(kSender, "Initializing...\n");
    // Calling Free first saves the contents of every buffer, so they come back in the restore
    // loops at the end.
    if (m_pDevice) Free();
    // Video may have come up only after the renderer was made.
    if (!m_pSystem) m_pSystem = gfx::cSystem::Create();
    m_Settings = settings;
    const int filled = FillPresentParameters(m_Settings);
    if (filled != 0) return filled;
    LogText(kProgress, "Fill D3DPRESENT_PARAMETERS structure. Ok\n");

    // Tries hardware, then mixed, then software vertex processing, and stops at the first device
    // that is created.
    static const int attempts[3] = {gfx::e_vpHardware, gfx::e_vpMixed, gfx::e_vpSoftware};
    for (int i = 0; i < 3 && !m_pDevice; ++i) {
        LogText(kProgress, "Attempt #%i to create Direct3D device\n", i);
        eResult r;
        m_pDevice = m_pSystem->CreateDevice(m_PP.window, attempts[i], m_PP, r);
    }
    if (!m_pDevice) {
        LogError(kSender, "Was not able to create Direct3D8 device\n");
        return 3;
    }
    // Caps are read before SetHardwareDefaults, which sets anisotropy from m_Caps.
    if (m_pSystem->GetCaps(m_Caps) == eResult::Ok)
        LogText(kProgress, "Get Direct3D caps. Ok\n");
    else
        LogWarning(kSender, "Can't get Direct3D caps\n");

    int w = 0, h = 0;
    platform::WindowSystem().GetClientSize(w, h);
    // The viewport starts as the whole client area; when the area is zero, Begin skips frames
    // until SetViewport gives it a size.
    m_Viewport = recti(0, 0, w, h);
    d3dRecreateDepthStencil();
    LogText(kProgress, "Change viewport. Ok\n");
    SetHardwareDefaults();

    // Buffers that were saved by Free, or created while there was no device, get device buffers
    // and their bytes back only now that a device exists.
    for (cBufferRecord* r : m_lstVertexBuffers) RestoreBuffer(r, false);
    for (cBufferRecord* r : m_lstIndexBuffers) RestoreBuffer(r, true);
    return 0;
}

void cRender::Free()
{
    // Contents are read back while the device still exists, since saving locks the device buffers.
    for (cBufferRecord* r : m_lstVertexBuffers) SaveBuffer(r);
    for (cBufferRecord* r : m_lstIndexBuffers) SaveBuffer(r);
    m_pOwnDepthStencil.reset();
    m_pDepthStencil = nullptr;
    // Stage textures, the vertex binding and the index flag are cleared so no cache refers to
    // bindings of the released device.
    for (cStage& s : m_Stages) s.pTexture = nullptr;
    m_pVertexBuffer = nullptr;
    m_iIndexBound = 0;
    m_pDevice.reset();
    m_bDeviceLost = false;
    m_bFramePresented = false;
    m_Viewport = recti();
    LogText(kSender, "Render is Free\n");
}

// ------------------------------------------------------------------ frame

int cRender::Begin()
{
    // Per-frame counters start from zero here; End copies them into m_LastFrame.
    m_Frame = cCounters();
    if (!m_pDevice) return e_beginNoDevice;
    // An empty viewport and a lost device last as long as the window is
    // minimised, frame after frame: each is logged once per episode, where a
    // line per frame would fill the log.
    if (m_Viewport.w == 0 || m_Viewport.h == 0) {
        if (!m_bEmptyViewportLogged) LogWarning(kSender, "Begin. Empty context rect\n");
        m_bEmptyViewportLogged = true;
        return e_beginSkip;
    }
    m_bEmptyViewportLogged = false;

    // The device was flagged lost by SwapBuffers or MarkDeviceLost, and it is polled here on each
    // Begin until it is usable again.
    if (m_bDeviceLost) {
        // The pause keeps a minimised or lost window from polling the device in a tight loop.
        platform::SleepMs(100);
        const eResult test = m_pDevice->TestCooperativeLevel();
        if (test == eResult::DeviceLost) {
            if (!m_bLostLogged) LogText(kSender, "Begin. TestCooperativeLevel return 'device lost'\n");
            m_bLostLogged = true;
            return e_beginLost;
        }
        // Reset succeeds only once default-pool resources are released: the own depth-stencil
        // surface, render targets and dynamic buffers. Managed static buffers survive the reset.
        if (test == eResult::DeviceNotReset) {
            LogText(kSender, "Begin. TestCooperativeLevel return 'device not reset'\n");
            m_pOwnDepthStencil.reset();
            m_pDepthStencil = nullptr;
            if (g_pTextureManager) g_pTextureManager->ReleaseRenderTargets();
            for (cBufferRecord* r : m_lstVertexBuffers)
                if (r->IsDynamic()) r->pBuffer.reset();
            for (cBufferRecord* r : m_lstIndexBuffers)
                if (r->IsDynamic()) r->pBuffer.reset();
            // The desktop mode may have changed while the device was lost, so the back-buffer
            // format is chosen again from it.
            gfx::cDisplayMode mode;
            if (m_pSystem->GetAdapterDisplayMode(mode) == eResult::Ok)
                m_PP.backBufferFormat = mode.format == gfx::eFormat::X8R8G8B8 ? gfx::eFormat::A8R8G8B8
                                                                              : gfx::eFormat::R5G6B5;
            // Cleared so PresentLastFrame does not present a back buffer left over from before the
            // reset.
            m_bFramePresented = false;
            // On failure m_bDeviceLost stays set, so the next Begin tries the reset again.
            if (m_pDevice->Reset(m_PP) != eResult::Ok) return e_beginSkip;
            for (cBufferRecord* r : m_lstVertexBuffers)
                if (r->IsDynamic()) MakeDeviceBuffer(r, false);
            for (cBufferRecord* r : m_lstIndexBuffers)
                if (r->IsDynamic()) MakeDeviceBuffer(r, true);
            // Defaults are set again because a reset device has lost its states, and
            // SetSoftwareDefaults clears the caches that describe them.
            SetHardwareDefaults();
            d3dRecreateDepthStencil();
            if (g_pTextureManager) g_pTextureManager->RestoreRenderTargets();
            // The recovered frame is still skipped; m_bDeviceLost stays set, and on the next Begin
            // TestCooperativeLevel returns Ok and the flag is cleared.
            return e_beginSkip;
        }
        // Any other result skips the frame and leaves the device flagged, so it is tested again
        // next time.
        if (test != eResult::Ok) {
            LogWarning(kSender, "Begin. TestCooperativeLevel return code: 0x%08X\n", gfx::ResultCode(test));
            return e_beginSkip;
        }
        m_bDeviceLost = false;
        m_bLostLogged = false;
    }
    const eResult r = m_pDevice->BeginScene();
    if (r != eResult::Ok) {
        LogWarning(kSender, "Begin. BeginScene failed. Return code: 0x%08X\n", gfx::ResultCode(r));
        return e_beginSkip;
    }
    return e_beginOk;
}

void cRender::End()
{
    if (m_pDevice) {
        const eResult r = m_pDevice->EndScene();
        if (r != eResult::Ok)
            LogWarning(kSender, "End. EndScene failed. Return code: 0x%08X\n", gfx::ResultCode(r));
    }
    // The counters are copied even without a device, so m_LastFrame then holds the zeros Begin
    // set.
    m_LastFrame = m_Frame;
}

void cRender::SwapBuffers()
{
    if (!m_pDevice) return;
    const eResult r = m_pDevice->Present();
    // A successful present is recorded so PresentLastFrame may show the same back buffer again.
    if (r == eResult::Ok) m_bFramePresented = true;
    if (r == eResult::DeviceLost) {
        LogText(kSender, "SwapBuffers. Device lost\n");
        // Only the flag is set here; recovery happens in later Begin calls.
        m_bDeviceLost = true;
    } else if (r != eResult::Ok) {
        LogWarning(kSender, "SwapBuffers. Present failed. Return code: 0x%08X\n", gfx::ResultCode(r));
    }
}

void cRender::PresentLastFrame()
{
    // Presents the previous frame again only when a device exists, it is not lost, and a frame has
    // been presented since the last Init or reset.
    if (!m_pDevice || m_bDeviceLost || !m_bFramePresented) return;
    SwapBuffers();
}

void cRender::MarkDeviceLost()
{
    // Sets the flag that sends the next Begin down the recovery path.
    m_bDeviceLost = true;
    if (m_pDevice) m_pDevice->SimulateDeviceLoss(0);
}

void cRender::SetClearColor(float r, float g, float b, float a)
{
    m_uClearColor = PackColor(r, g, b, a);
}

void cRender::Clear()
{
    if (!m_pDevice) return;
    unsigned flags = gfx::e_clearTarget;
    // The depth buffer is cleared only when one exists, and stencil only with D24S8, the one
    // format chosen here that has stencil bits; depth is cleared to 1.0.
    if (m_PP.autoDepthStencil) flags |= gfx::e_clearZBuffer;
    if (m_PP.autoDepthStencil && m_PP.depthFormat == gfx::eFormat::D24S8) flags |= gfx::e_clearStencil;
    m_pDevice->Clear(flags, m_uClearColor, 1.0f, m_uClearStencil);
}

std::unique_ptr<cImage> cRender::ReadFrontBuffer(recti* out)
{
    // Returns nullptr when there is no device, the display mode cannot be read, reading fails or
    // the pixels do not fit one RGB level of w×h; on success out, if given, receives (0, 0, w, h).
    if (!m_pDevice) return nullptr;
    gfx::cDisplayMode mode;
    if (m_pDevice->GetDisplayMode(mode) != eResult::Ok) return nullptr;
    std::vector<uint8_t> rgb;
    int w = 0, h = 0;
    if (m_pDevice->ReadFrontBuffer(rgb, w, h) != eResult::Ok) return nullptr;
    auto img = std::make_unique<cImage>(e_pfRGB, w, h, 1);
    if (img->GetLevelCount() != 1 || !img->SetLevel(0, std::move(rgb))) return nullptr;
    if (out) *out = recti(0, 0, w, h);
    return img;
}

void cRender::SetViewport(int x, int y, int w, int h)
{
    // Only stored; Begin uses its size to decide whether to skip the frame.
    m_Viewport = recti(x, y, w, h);
}

// ----------------------------------------------------------------- states

void cRender::SetRenderState(int state, uint32_t value)
{
    // Sends the state with no caching; the setters below keep their own caches and call this only
    // when a value changes.
    if (m_pDevice) m_pDevice->SetRenderState(state, value);
}

void cRender::SetTransform(int kind, const matrix4& m)
{
    switch (kind) {
    case e_Projection: {
        // m_Projection keeps the caller's matrix; only the copy sent to the device is changed.
        m_Projection = m;
        // The device takes depth from 0 to 1.
        matrix4 d = m;
        // Halves the z scale and adds 0.5 to the z offset; e.g. with m[2][2] = 1, m[3][2] = 0 and
        // w = 1, z = -1 becomes -0.5 + 0.5 = 0 and z = 1 becomes 1.
        d.m[2][2] *= 0.5f;
        d.m[3][2] += 0.5f;
        if (m_pDevice) m_pDevice->SetTransform(gfx::e_tsProjection, Row(d));
        break;
    }
    case e_View:
        m_View = m;
        if (m_pDevice) m_pDevice->SetTransform(gfx::e_tsView, Row(m));
        break;
    case e_World:
        m_World = m;
        if (m_pDevice) m_pDevice->SetTransform(gfx::e_tsWorld, Row(m));
        break;
    case e_Texture: {
        // Two-component texture coordinates are transformed as (u, v, 1):
        // the translation row moves up into the third row.
        matrix4 t;
        for (int c = 0; c < 3; ++c) {
            t.m[0][c] = m.m[0][c];
            t.m[1][c] = m.m[1][c];
            t.m[2][c] = m.m[3][c];
        }
        if (m_pDevice) m_pDevice->SetTransform(gfx::e_tsTexture0 + m_iStage, Row(t));
        break;
    }
    default: break;
    }
}

const matrix4& cRender::GetTransform(int kind) const
{
    // Any kind other than view and world, the texture kind included, returns the projection
    // matrix.
    if (kind == e_View) return m_View;
    if (kind == e_World) return m_World;
    return m_Projection;
}

void cRender::SetAlphaTest(int function, float reference)
{
    // Function 0 turns alpha testing off; the cached function and reference are kept meanwhile, so
    // turning it on again with the same values sends only the enable.
    if (function != 0) {
        if (!m_bAlphaTest) {
            SetRenderState(gfx::e_rsAlphaTestEnable, 1);
            m_bAlphaTest = true;
        }
        if (function != m_iAlphaFunc) {
            SetRenderState(gfx::e_rsAlphaFunc, static_cast<uint32_t>(function));
            m_iAlphaFunc = function;
        }
        if (reference != m_fAlphaRef) {
            // The 0..1 reference is scaled to 0..255 and truncated; e.g. 0.5 gives 127.
            SetRenderState(gfx::e_rsAlphaRef, static_cast<uint32_t>(reference * 255.0f));
            m_fAlphaRef = reference;
        }
    } else if (m_bAlphaTest) {
        SetRenderState(gfx::e_rsAlphaTestEnable, 0);
        m_bAlphaTest = false;
    }
}

void cRender::SetBlendFunc(int source, int destination)
{
    // A zero source or destination factor turns blending off without touching the cached factors.
    if (source == 0 || destination == 0) {
        if (m_bBlend) {
            SetRenderState(gfx::e_rsAlphaBlendEnable, 0);
            m_bBlend = false;
        }
        return;
    }
    if (!m_bBlend) {
        SetRenderState(gfx::e_rsAlphaBlendEnable, 1);
        m_bBlend = true;
    }
    if (source != m_iSrcBlend) {
        SetRenderState(gfx::e_rsSrcBlend, static_cast<uint32_t>(source));
        m_iSrcBlend = source;
    }
    if (destination != m_iDestBlend) {
        SetRenderState(gfx::e_rsDestBlend, static_cast<uint32_t>(destination));
        m_iDestBlend = destination;
    }
    // The blend operation is always add, and it is sent again only when the cache says otherwise.
    if (m_iBlendOp != gfx::e_blendOpAdd) {
        SetRenderState(gfx::e_rsBlendOp, gfx::e_blendOpAdd);
        m_iBlendOp = gfx::e_blendOpAdd;
    }
}

// Binds a texture to the current stage and applies its filter and address modes only when the
// bound texture changes.
void cRender::SetTexture(cDeviceTexture* texture)
{
    cStage& st = m_Stages[m_iStage];
    if (!texture) {
        if (st.pTexture) {
            if (m_pDevice) m_pDevice->SetTexture(m_iStage, nullptr);
            st.pTexture = nullptr;
        }
        return;
    }
    if (texture == st.pTexture) return;
    if (m_pDevice) m_pDevice->SetTexture(m_iStage, texture->pTexture.get());
    st.pTexture = texture;
    const int filter = texture->desc.filter;
    // The filter picks a row of g_FilterTable; values outside 0..5 leave the filter states
    // unchanged. Minification and magnification both use the first column.
    if (filter != st.iFilter && filter >= 0 && filter < 6) {
        if (m_pDevice) {
            m_pDevice->SetTextureStageState(m_iStage, gfx::e_tssMinFilter, g_FilterTable[filter][0]);
            m_pDevice->SetTextureStageState(m_iStage, gfx::e_tssMagFilter, g_FilterTable[filter][0]);
            m_pDevice->SetTextureStageState(m_iStage, gfx::e_tssMipFilter, g_FilterTable[filter][1]);
        }
        st.iFilter = filter;
    }
    if (texture->desc.address != st.iAddress) {
        // One address mode is sent to all three axes.
        const uint32_t a = static_cast<uint32_t>(texture->desc.address);
        if (m_pDevice) {
            m_pDevice->SetTextureStageState(m_iStage, gfx::e_tssAddressU, a);
            m_pDevice->SetTextureStageState(m_iStage, gfx::e_tssAddressV, a);
            m_pDevice->SetTextureStageState(m_iStage, gfx::e_tssAddressW, a);
        }
        st.iAddress = texture->desc.address;
    }
}

void cRender::ForgetTexture(const cDeviceTexture* texture)
{
    // Only the caches are cleared; nothing is unbound on the device.
    for (cStage& s : m_Stages)
        if (s.pTexture == texture) s.pTexture = nullptr;
}

void cRender::SetTextureStageOps(int colorOp, int colorArg1, int colorArg2, int alphaOp,
                                 int alphaArg1, int alphaArg2)
{
    const int32_t ops[6] = {colorOp, colorArg1, colorArg2, alphaOp, alphaArg1, alphaArg2};
    cStage& st = m_Stages[m_iStage];
    // The six values are compared as raw bytes with the stage cache, and all six are sent when any
    // one differs.
    if (std::memcmp(ops, st.ops, sizeof(ops)) == 0) return;
    static const int states[6] = {gfx::e_tssColorOp,  gfx::e_tssColorArg1, gfx::e_tssColorArg2,
                                  gfx::e_tssAlphaOp,  gfx::e_tssAlphaArg1, gfx::e_tssAlphaArg2};
    if (m_pDevice)
        for (int i = 0; i < 6; ++i)
            m_pDevice->SetTextureStageState(m_iStage, states[i], static_cast<uint32_t>(ops[i]));
    std::memcpy(st.ops, ops, sizeof(ops));
}

void cRender::SetTextureFactor(float r, float g, float b, float a)
{
    SetRenderState(gfx::e_rsTextureFactor, PackColor(r, g, b, a));
}

void cRender::SetVertexFormat(const cVertexFormat& format)
{
    // The cache is updated even when the flags come out zero, in which case nothing is sent to the
    // device.
    if (format == m_VertexFormat) return;
    m_VertexFormat = format;
    const uint32_t fvf = format.GetFVF();
    if (fvf != 0 && m_pDevice) m_pDevice->SetFVF(fvf);
}

void cRender::SetVertexBuffer(cBufferRecord* buffer)
{
    // Caching is by record pointer. After a reset recreates a dynamic buffer inside the same
    // record, SetSoftwareDefaults has already cleared this cache, so the record is bound again.
    if (buffer == m_pVertexBuffer) return;
    m_pVertexBuffer = buffer;
    if (!m_pDevice) return;
    // The stride comes from GetVertexSize, so the vertex format should be set before the buffer is
    // bound to stream 0.
    if (buffer)
        m_pDevice->SetStreamSource(0, buffer->pBuffer.get(), GetVertexSize());
    else
        m_pDevice->SetStreamSource(0, nullptr, 0);
}

void cRender::SetIndexBuffer(cBufferRecord* buffer)
{
    if (!buffer) {
        ResetIndexBuffer();
        return;
    }
    // There is no cache here: every call reaches the device, and the flag makes the buffer form of
    // DrawPrimitives draw indexed.
    m_iIndexBound = 1;
    if (m_pDevice) m_pDevice->SetIndices(buffer->pBuffer.get(), 0);
}

void cRender::ResetIndexBuffer()
{
    if (!m_iIndexBound) return;
    m_iIndexBound = 0;
    if (m_pDevice) m_pDevice->SetIndices(nullptr, 0);
}

void cRender::SetMaterialColor(float r, float g, float b, float a)
{
    // Specular and ambient are always zero and the specular power 0.
    float diffuse[4] = {0, 0, 0, 0}, zero[4] = {0, 0, 0, 0}, emissive[4] = {0, 0, 0, 0};
    if (m_bLighting) {
        diffuse[0] = r, diffuse[1] = g, diffuse[2] = b, diffuse[3] = a;
    } else {
        // Lit with no lights, the emissive part is the colour and the
        // diffuse alpha the opacity.
        diffuse[3] = a;
        emissive[0] = r, emissive[1] = g, emissive[2] = b, emissive[3] = a;
    }
    // m_bLighting chooses whether the colour goes in as diffuse or as emissive.
    if (m_pDevice) m_pDevice->SetMaterial(diffuse, zero, zero, emissive, 0.0f);
}

const matrix4& cRender::GetViewWorldMatrix()
{
    // The result lives in one function-local static, so each call overwrites the matrix returned
    // by the previous one; the product is World × View.
    static matrix4 s_ViewWorld;
    MatrixMultiply(s_ViewWorld, m_World, m_View);
    return s_ViewWorld;
}

void cRender::SetHardwareDefaults()
{
    if (m_pDevice) {
        // Culling starts clockwise, depth testing starts off when there is a depth buffer with a
        // less-than compare ready, and stage 0 alpha is modulated.
        m_pDevice->SetRenderState(gfx::e_rsCullMode, gfx::e_cullCW);
        if (m_PP.autoDepthStencil) m_pDevice->SetRenderState(gfx::e_rsZEnable, 0);
        m_pDevice->SetRenderState(gfx::e_rsZFunc, gfx::e_cmpLess);
        m_pDevice->SetTextureStageState(0, gfx::e_tssAlphaOp, gfx::e_topModulate);
        for (int s = 0; s < 4; ++s) {
            m_pDevice->SetTextureStageState(s, gfx::e_tssTextureTransformFlags, gfx::e_ttffCount2);
            // Anisotropy is set only when the caps report more than 1.
            if (m_Caps.maxAnisotropy > 1)
                m_pDevice->SetTextureStageState(s, gfx::e_tssMaxAnisotropy,
                                                static_cast<uint32_t>(m_Caps.maxAnisotropy));
        }
    }
    LogText(kProgress, "Set hardware defaults - ok\n");
    // The caches are reset after the device states are set, so they no longer describe bindings or
    // states from before.
    SetSoftwareDefaults();
}

void cRender::SetSoftwareDefaults()
{
    // After this the first call to each setter with a non-default value reaches the device, since
    // the caches hold the defaults.
    m_VertexFormat = cVertexFormat();
    m_Projection = matrix4();
    m_View = matrix4();
    m_World = matrix4();
    m_bLighting = false;
    m_bAlphaTest = false;
    m_iAlphaFunc = 0;
    m_fAlphaRef = 0.0f;
    m_bBlend = false;
    m_iSrcBlend = m_iDestBlend = 0;
    m_iBlendOp = gfx::e_blendOpAdd;
    m_iStage = 0;
    for (cStage& s : m_Stages) s = cStage();
    m_pVertexBuffer = nullptr;
    m_iIndexBound = 0;
    LogText(kProgress, "Set software defaults - ok\n");
}

// ---------------------------------------------------------------- drawing

void cRender::CountDraw(int vertices, int primitives)
{
    // Counts are added even when the device call failed; Begin zeroes them each frame.
    m_Frame.vertices += vertices;
    m_Frame.primitives += primitives;
    m_Frame.calls += 1;
}

void cRender::DrawPrimitives(int primitiveCount, int vertexCount)
{
    // Empty counts are logged and dropped before any device check.
    if (primitiveCount <= 0 || vertexCount <= 0) {
        LogWarning(kSender, "Trying to draw empty primitive.\n");
        return;
    }
    if (!m_pDevice) return;
    // Always a triangle list from vertex 0; indexed when SetIndexBuffer has bound a buffer.
    const eResult r =
        m_iIndexBound
            ? m_pDevice->DrawIndexedPrimitive(gfx::e_ptTriangleList, 0, vertexCount, 0, primitiveCount)
            : m_pDevice->DrawPrimitive(gfx::e_ptTriangleList, 0, primitiveCount);
    if (r != eResult::Ok)
        LogWarning(kSender, "DrawPrimitives. DIP return code: 0x%08X\n", gfx::ResultCode(r));
    CountDraw(vertexCount, primitiveCount);
}

void cRender::DrawPrimitives(const void* vertices, int primitiveCount, int kind, int vertexCount,
                             const uint16_t* indices)
{
    if (!vertices || primitiveCount <= 0 || vertexCount <= 0) {
        LogWarning(kSender, "Trying to draw empty primitive.\n");
        return;
    }
    if (!m_pDevice) return;
    // The caller's zero-based kind is shifted by one to form the device primitive type; indices
    // are 16-bit.
    const int type = kind + 1;
    const int stride = GetVertexSize();
    const eResult r =
        indices ? m_pDevice->DrawIndexedPrimitiveUP(type, 0, vertexCount, primitiveCount, indices,
                                                    vertices, stride)
                : m_pDevice->DrawPrimitiveUP(type, primitiveCount, vertices, stride);
    if (r != eResult::Ok)
        LogWarning(kSender, "DrawPrimitives. DIP return code: 0x%08X\n", gfx::ResultCode(r));
    // A user-array draw leaves no buffer bound on the device.
    m_pVertexBuffer = nullptr;
    m_iIndexBound = 0;
    CountDraw(vertexCount, primitiveCount);
}

// --------------------------------------------------------------- textures

std::unique_ptr<cDeviceTexture> cRender::CreateTexture(const cTextureDesc* desc)
{
    // Returns nullptr without a device or desc, or for a format DeviceFormat does not know.
    if (!m_pDevice || !desc) return nullptr;
    const gfx::eFormat format = DeviceFormat(desc->format.id);
    if (format == gfx::eFormat::Unknown) return nullptr;
    eResult r;
    // Filters 0 and 1, whose table rows use no mip filter, get a single level; any other filter
    // asks for 0 levels, the full mip chain. The managed pool keeps the texture through a device
    // reset.
    auto t = m_pDevice->CreateTexture(desc->width, desc->height, desc->filter < 2 ? 1 : 0, false,
                                      format, gfx::ePool::Managed, r);
    if (!t) return nullptr;
    auto dt = std::make_unique<cDeviceTexture>();
    dt->desc = *desc;
    dt->pTexture = std::move(t);
    return dt;
}

std::unique_ptr<cDeviceTexture> cRender::CreateRenderTarget(int width, int height)
{
    if (!m_pDevice) return nullptr;
    eResult r;
    // Render targets live in the default pool in the back-buffer format, so they must be released
    // before a reset; Begin asks g_pTextureManager to do that.
    auto t = m_pDevice->CreateTexture(width, height, 1, true, m_PP.backBufferFormat,
                                      gfx::ePool::Default, r);
    if (!t) return nullptr;
    auto dt = std::make_unique<cDeviceTexture>();
    dt->desc.width = width;
    dt->desc.height = height;
    dt->desc.depth = 1;
    // Filter 1 selects linear filtering with no mip filter from g_FilterTable.
    dt->desc.filter = 1;
    dt->desc.address = 1;
    int id = e_pfNone;
    // The 16-bit back buffer maps to e_pf565 and both 32-bit formats to e_pfRGBA; any other format
    // leaves e_pfNone.
    if (m_PP.backBufferFormat == gfx::eFormat::R5G6B5) id = e_pf565;
    else if (m_PP.backBufferFormat == gfx::eFormat::A8R8G8B8 ||
             m_PP.backBufferFormat == gfx::eFormat::X8R8G8B8)
        id = e_pfRGBA;
    dt->desc.format = cPixelFormat::Get(id);
    dt->pTexture = std::move(t);
    return dt;
}

// ---------------------------------------------------------------- buffers

bool cRender::MakeDeviceBuffer(cBufferRecord* r, bool index)
{
    // Returns false without a device or for a non-positive size; on success it replaces
    // r->pBuffer.
    if (!m_pDevice || r->iSize <= 0) return false;
    const bool dynamic = r->IsDynamic();
    // Dynamic buffers live in the default pool, which Begin releases and recreates around a reset;
    // static ones go in the managed pool and survive it.
    const gfx::ePool pool = dynamic ? gfx::ePool::Default : gfx::ePool::Managed;
    eResult res;
    const unsigned size = static_cast<unsigned>(r->iSize);
    r->pBuffer = index ? m_pDevice->CreateIndexBuffer(size, dynamic, pool, res)
                       : m_pDevice->CreateVertexBuffer(size, dynamic, pool, res);
    return r->pBuffer != nullptr;
}

void cRender::SaveBuffer(cBufferRecord* r)
{
    if (!r->pBuffer || r->iSize <= 0) return;
    unsigned flags = gfx::e_lockReadOnly;
    if (r->IsDynamic()) flags |= gfx::e_lockDiscard;
    void* p = nullptr;
    // Offset and size 0 lock the whole buffer, whose bytes are copied into pSaved.
    if (r->pBuffer->Lock(0, 0, &p, flags) == eResult::Ok && p) {
        const uint8_t* bytes = static_cast<const uint8_t*>(p);
        r->pSaved = std::make_unique<std::vector<uint8_t>>(bytes, bytes + r->iSize);
        r->pBuffer->Unlock();
    }
    r->pBuffer.reset();
}

void cRender::RestoreBuffer(cBufferRecord* r, bool index)
{
    // Nothing is done for a record that has no saved bytes or still has its device buffer.
    if (r->iSize <= 0 || !r->pSaved || r->pBuffer) return;
    // A buffer that cannot be made keeps its saved bytes for the next try.
    if (!MakeDeviceBuffer(r, index)) return;
    void* p = nullptr;
    if (r->pBuffer->Lock(0, 0, &p, r->IsDynamic() ? unsigned(gfx::e_lockDiscard) : 0u) == eResult::Ok && p) {
        // At most iSize bytes are copied back.
        std::memcpy(p, r->pSaved->data(), std::min(r->pSaved->size(), static_cast<size_t>(r->iSize)));
        r->pBuffer->Unlock();
    }
    r->pSaved.reset();
}

cBufferRecord* cRender::CreateBuffer(bool index, int size, int usage)
{
    // Returns nullptr for a non-positive size. The record belongs to the renderer's list until
    // ReleaseBuffer or the destructor deletes it.
    if (size <= 0) return nullptr;
    auto* r = new cBufferRecord();
    r->iSize = size;
    r->iUsage = usage;
    // Without a device the contents wait in the saved block for the next Init.
    if (!MakeDeviceBuffer(r, index))
        r->pSaved = std::make_unique<std::vector<uint8_t>>(static_cast<size_t>(size), 0);
    (index ? m_lstIndexBuffers : m_lstVertexBuffers).push_back(r);
    return r;
}

bool cRender::WriteBuffer(cBufferRecord* r, int offset, const void* data, int size)
{
    // offset may equal iSize, and size is checked against iSize - offset so offset + size cannot
    // overflow; e.g. iSize 64, offset 60, size 8 is rejected because 8 > 4.
    if (!r || !data || offset < 0 || size <= 0 || offset > r->iSize || size > r->iSize - offset)
        return false;
    if (r->pBuffer) {
        void* p = nullptr;
        if (r->pBuffer->Lock(static_cast<unsigned>(offset), static_cast<unsigned>(size), &p, 0) !=
                eResult::Ok ||
            !p)
            return false;
        std::memcpy(p, data, static_cast<size_t>(size));
        r->pBuffer->Unlock();
        return true;
    }
    // Without a device buffer the bytes go into the saved block, made zero-filled if it is
    // missing, and reach the device at the next restore.
    if (!r->pSaved) r->pSaved = std::make_unique<std::vector<uint8_t>>(static_cast<size_t>(r->iSize), 0);
    std::memcpy(r->pSaved->data() + offset, data, static_cast<size_t>(size));
    return true;
}

void cRender::ReleaseBuffer(bool index, cBufferRecord* r)
{
    if (!r) return;
    auto& list = index ? m_lstIndexBuffers : m_lstVertexBuffers;
    // After this the record is deleted, so the caller's pointer must not be used again; it is
    // unbound from stream 0 first if it is the cached vertex buffer.
    list.remove(r);
    if (m_pVertexBuffer == r) SetVertexBuffer(nullptr);
    r->pSaved.reset();
    r->pBuffer.reset();
    delete r;
}

// ------------------------------------------------------- depth and caps

int cRender::d3dRecreateDepthStencil()
{
    // Returns 3 without a device and 0 otherwise, even when a surface could not be made.
    if (!m_pDevice) return 3;
    m_pOwnDepthStencil.reset();
    m_pDepthStencil = nullptr;
    if (!m_PP.autoDepthStencil) {
        LogText(kProgress, "Depth&stencil surface not used\n");
        return 0;
    }
    int w = 0, h = 0;
    gfx::eFormat f = gfx::eFormat::Unknown;
    // The size and format come from the device's own depth surface; when it is missing they stay 0
    // and Unknown.
    if (gfx::cSurface* s = m_pDevice->GetDepthStencilSurface())
        s->GetDesc(w, h, f);
    else
        LogWarning(kSender, "d3dRecreateDepthStencil. Can't get backbuffer surface\n");
    eResult r;
    // With a 16-bit back buffer, and with multisampling, the renderer makes its own surface and
    // owns it through m_pOwnDepthStencil. Otherwise m_pDepthStencil only points at the device's
    // surface.
    if (m_PP.backBufferFormat == gfx::eFormat::R5G6B5) {
        m_pOwnDepthStencil = m_pDevice->CreateDepthStencilSurface(w, h, gfx::eFormat::D16, 0, r);
        if (m_pOwnDepthStencil)
            LogText(kSender, "Recreate depth&stencil. Create own 16bit surface. Ok\n");
        else
            LogWarning(kSender, "d3dRecreateDepthStencil. Can't create 16bit depth&stencil surface\n");
        m_pDepthStencil = m_pOwnDepthStencil.get();
    } else if (m_PP.multiSample != 0) {
        m_pOwnDepthStencil = m_pDevice->CreateDepthStencilSurface(w, h, f, 0, r);
        if (m_pOwnDepthStencil)
            LogText(kSender, "Recreate depth&stencil. Create own 32bit surface. Ok\n");
        else
            LogWarning(kSender, "d3dRecreateDepthStencil. Can't create 32bit depth&stencil surface\n");
        m_pDepthStencil = m_pOwnDepthStencil.get();
    } else {
        m_pDepthStencil = m_pDevice->GetDepthStencilSurface();
        if (m_pDepthStencil)
            LogText(kSender, "Recreate depth&stencil. Get backbuffer surface. Ok\n");
        else
            LogWarning(kSender, "d3dRecreateDepthStencil. Can't get depth&stencil surface\n");
    }
    return 0;
}

void cRender::DumpCaps()
{
    // Logs the caps that Init read into m_Caps; before a successful GetCaps these are whatever
    // m_Caps holds.
    LogContinuation("Direct3D:\n");
    LogContinuation("  Specifics:\n");
    LogContinuation("    MaxTextureWidth = %i, MaxTextureHeight = %i\n", m_Caps.maxTextureWidth,
                    m_Caps.maxTextureHeight);
    LogContinuation("    MaxAnisotropy = %i\n", m_Caps.maxAnisotropy);
}

} // namespace vek
