/*
 * Keeps two copies of the GL drawing state, the one asked for and the one GL holds, with a queue
 * of corners drawn under the latter. A state call changes the asked copy and reaches GL at once if
 * the queue is empty; `draw` issues the queue when the asked state or the kind of primitive has
 * changed, then brings GL up to date and appends its corners. The copies and the queue belong to
 * one SDL context at a time. They are plain static objects without a lock, so the calls belong on
 * one thread.
 */
#include "host/gl_state.h"

#include <array>
#include <vector>

#include <SDL.h>

#include "host/gl_arrays.h"

namespace host::gl {
namespace {

using DrawState = State;

constexpr std::array<GLenum, kKeptCapabilities> kCapabilities = {
    GL_TEXTURE_2D, GL_BLEND, GL_LIGHTING, GL_DEPTH_TEST, GL_CULL_FACE, GL_SCISSOR_TEST};
constexpr std::array<GLenum, kKeptClientArrays> kClientArrays = {GL_VERTEX_ARRAY, GL_TEXTURE_COORD_ARRAY,
                                                                 GL_COLOR_ARRAY, GL_NORMAL_ARRAY};

int capabilityIndex(GLenum capability) {
    for (size_t i = 0; i < kCapabilities.size(); ++i)
        if (kCapabilities[i] == capability) return static_cast<int>(i);
    return -1;
}

int clientIndex(GLenum array) {
    for (size_t i = 0; i < kClientArrays.size(); ++i)
        if (kClientArrays[i] == array) return static_cast<int>(i);
    return -1;
}

struct Queue {
    GLenum mode = GL_TRIANGLES;  // GL_TRIANGLES or GL_LINES
    std::vector<GLfixed> corners, texels;
};

struct Kept {
    void* context = nullptr;  // the SDL GL context the state was read from
    bool known = false;       // whether `applied` has been read from GL
    DrawState asked;          // what the drawing layers want
    DrawState applied;        // what GL holds
    Queue queued;             // triangles drawn under `applied`, not yet issued
    DrawCounts counts;
};

Kept& shared() {
    static Kept state;
    return state;
}

struct SeenContext {
    void* context = nullptr;
    bool asked = false;  // whether `context` is SDL's answer since contexts last changed
};

SeenContext& seenContext() {
    static SeenContext seen;
    return seen;
}

// The texture switch, binding, environment mode and coordinate array are read for whichever unit
// is active, so unit 0 must be the active and client active one when this runs.
void readBack(DrawState& state) {
    for (size_t i = 0; i < kCapabilities.size(); ++i) state.capabilities[i] = glIsEnabled(kCapabilities[i]);
    for (size_t i = 0; i < kClientArrays.size(); ++i) state.clientArrays[i] = glIsEnabled(kClientArrays[i]);
    GLint value = 0;
    glGetIntegerv(GL_BLEND_SRC, &value);
    state.blendSource = static_cast<GLenum>(value);
    glGetIntegerv(GL_BLEND_DST, &value);
    state.blendDestination = static_cast<GLenum>(value);
    glGetFixedv(GL_CURRENT_COLOR, state.color.data());
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &value);
    state.texture = static_cast<GLuint>(value);
    glGetIntegerv(GL_SCISSOR_BOX, state.scissorBox.data());
    GLint mode = 0;
    glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &mode);
    state.envMode = static_cast<GLenum>(mode);
    glGetIntegerv(GL_SHADE_MODEL, &value);
    state.shadeModel = static_cast<GLenum>(value);
}

Kept& known() {
    Kept& state = shared();
    void* context = currentContext();
    if (!state.known || state.context != context) {
        // Corners left from another context, or from before the state was forgotten, are dropped,
        // as the state they were drawn under is no longer known to hold. `asked` starts equal to
        // `applied`, so nothing is sent until a caller changes something.
        state.queued = {};
        state.context = context;
        readBack(state.applied);
        state.asked = state.applied;
        state.known = true;
    }
    return state;
}

// Brings GL to `asked`, calling it only for what differs.
void apply(Kept& state) {
    // With corners waiting this may run only when both copies are equal, as in `draw`; otherwise
    // those corners would come out under the new state.
    const DrawState& want = state.asked;
    DrawState& have = state.applied;
    if (want == have) return;
    for (size_t i = 0; i < kCapabilities.size(); ++i)
        if (want.capabilities[i] != have.capabilities[i])
            want.capabilities[i] ? glEnable(kCapabilities[i]) : glDisable(kCapabilities[i]);
    for (size_t i = 0; i < kClientArrays.size(); ++i)
        if (want.clientArrays[i] != have.clientArrays[i])
            want.clientArrays[i] ? glEnableClientState(kClientArrays[i])
                                 : glDisableClientState(kClientArrays[i]);
    if (want.blendSource != have.blendSource || want.blendDestination != have.blendDestination)
        glBlendFunc(want.blendSource, want.blendDestination);
    if (want.color != have.color) glColor4x(want.color[0], want.color[1], want.color[2], want.color[3]);
    if (want.texture != have.texture) glBindTexture(GL_TEXTURE_2D, want.texture);
    if (want.scissorBox != have.scissorBox)
        glScissor(want.scissorBox[0], want.scissorBox[1], want.scissorBox[2], want.scissorBox[3]);
    if (want.envMode != have.envMode)
        glTexEnvx(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, static_cast<GLfixed>(want.envMode));
    if (want.shadeModel != have.shadeModel) glShadeModel(want.shadeModel);
    have = want;
}

bool waiting(const Kept& state) {
    return !state.queued.corners.empty();
}

// A state call: recorded, and applied at once unless a draw waits.
template <typename Change>
void ask(Change change) {
    // `known` must come before the change: when it reads the state back it overwrites `asked`, and
    // the change would be lost.
    Kept& state = known();
    change(state.asked);
    if (!waiting(state)) apply(state);
}

bool g_discardDraws = false;

// Draws the whole queue as one call under `applied`, then empties it. A corner takes 16 bytes, 8
// for its position and 8 for its texels, so three strips of four (18 corners, 288 bytes) still fit
// the small array buffer of 320 bytes, and a fourth (384 bytes) moves the upload to the large one.
void issue(Kept& state) {
    Queue& queue = state.queued;
    if (queue.corners.empty()) return;
    ArrayUpload upload;
    const void* corners = upload.add(queue.corners.data(), queue.corners.size() * sizeof(GLfixed));
    const void* texels = upload.add(queue.texels.data(), queue.texels.size() * sizeof(GLfixed));
    // The two pointers are offsets into the buffer bound here, so the bind has to precede the
    // pointer calls, which remember that buffer.
    upload.bind();
    glVertexPointer(2, GL_FIXED, 0, corners);
    glTexCoordPointer(2, GL_FIXED, 0, texels);
    drawArrays(queue.mode, 0, static_cast<GLsizei>(queue.corners.size() / 2));
    ++state.counts.issued;
    queue.corners.clear();
    queue.texels.clear();
}

/// Asks for one of the on-off switches the state keeps (`index` into `switches`); one it does not
/// keep (index -1) is set at once by `setNow`, after the queued draw has gone out.
template <size_t N, typename SetNow>
void askSwitch(int index, std::array<bool, N> DrawState::*switches, bool on, SetNow setNow) {
    if (index < 0) {
        sync();
        setNow();
        return;
    }
    ask([&](DrawState& s) { (s.*switches)[static_cast<size_t>(index)] = on; });
}

}  // namespace

bool kept(GLenum capability) {
    return capabilityIndex(capability) >= 0;
}

void setEnabled(GLenum capability, bool on) {
    askSwitch(capabilityIndex(capability), &DrawState::capabilities, on,
              [&] { on ? glEnable(capability) : glDisable(capability); });
}

// Answers from `asked`, which can be ahead of GL while a draw waits. A capability outside the
// table is set in GL at once, so GL's own answer is right for it.
bool enabled(GLenum capability) {
    const int i = capabilityIndex(capability);
    if (i < 0) return glIsEnabled(capability);
    return known().asked.capabilities[static_cast<size_t>(i)];
}

void blendFunc(GLenum source, GLenum destination) {
    ask([&](DrawState& s) {
        s.blendSource = source;
        s.blendDestination = destination;
    });
}

void color(GLfixed r, GLfixed g, GLfixed b, GLfixed a) {
    ask([&](DrawState& s) { s.color = {r, g, b, a}; });
}

void currentColor(GLfixed out[4]) {
    const DrawState& s = known().asked;
    for (size_t i = 0; i < 4; ++i) out[i] = s.color[i];
}

void bindTexture(GLuint texture) {
    ask([&](DrawState& s) { s.texture = texture; });
}

GLuint boundTexture() {
    return known().asked.texture;
}

const State& askedState() {
    return known().asked;
}

void scissor(GLint x, GLint y, GLsizei width, GLsizei height) {
    ask([&](DrawState& s) { s.scissorBox = {x, y, width, height}; });
}

void texEnvMode(GLenum mode) {
    ask([&](DrawState& s) { s.envMode = mode; });
}

void shadeModel(GLenum mode) {
    ask([&](DrawState& s) { s.shadeModel = mode; });
}

void setClientState(GLenum array, bool on) {
    askSwitch(clientIndex(array), &DrawState::clientArrays, on,
              [&] { on ? glEnableClientState(array) : glDisableClientState(array); });
}

// Whole primitives are required because queued draws are joined end to end: four corners of
// GL_TRIANGLES would leave one over, to be joined with the next draw's corners. Longer strips are
// refused because `draw` splits exactly four corners.
bool queues(GLenum mode, int count) {
    switch (mode) {
    case GL_TRIANGLES: return count > 0 && count % 3 == 0;
    case GL_TRIANGLE_STRIP: return count == 4;
    case GL_LINES: return count > 0 && count % 2 == 0;
    default: return false;
    }
}

namespace {

// Whether a draw under `s` leaves every pixel as it was: blending by the source's alpha, with a
// colour of no alpha that the texture (if any) is multiplied by, adds nothing and keeps the
// destination whole. Under lighting the colour is the material's, so such a draw still goes. The game fades
// pictures out to nothing this way and goes on drawing them.
bool leavesPixelsAlone(const DrawState& s) {
    const auto on = [&](GLenum capability) {
        return s.capabilities[static_cast<size_t>(capabilityIndex(capability))];
    };
    if (!on(GL_BLEND) || on(GL_DEPTH_TEST) || on(GL_LIGHTING) || s.color[3] != 0) return false;
    // Modulation multiplies the texture's alpha by the colour's 0, so the blend is source times 0
    // plus destination times 1 for either destination factor below. Other modes may take their
    // alpha from the texture, so those draws still go.
    if (on(GL_TEXTURE_2D) && s.envMode != GL_MODULATE) return false;
    return s.blendSource == GL_SRC_ALPHA &&
           (s.blendDestination == GL_ONE_MINUS_SRC_ALPHA || s.blendDestination == GL_ONE);
}

}  // namespace

// Callers check `queues` first: a strip is read as four corners whatever `count` says, and a mode
// other than lines or a strip is taken as triangles.
void draw(GLenum mode, const GLfixed* corners, const GLfixed* texels, int count) {
    Kept& state = known();
    ++state.counts.asked;
    // Returns before anything is issued or applied, so a waiting batch stays open for a later draw
    // to join.
    if (leavesPixelsAlone(state.asked)) return;
    const GLenum queuedMode = mode == GL_LINES ? GL_LINES : GL_TRIANGLES;
    // The waiting corners must leave under `applied` before `apply` changes it. Take two draws
    // with texture 5 and one with texture 7: the second joins the first, and the third sends both
    // as one call, binds 7 and starts a new batch.
    if (waiting(state) && (!(state.asked == state.applied) || state.queued.mode != queuedMode)) issue(state);
    apply(state);
    Queue& queue = state.queued;
    queue.mode = queuedMode;
    if (mode == GL_TRIANGLE_STRIP) {
        // Corners a, b, c, d of the strip make the triangles abc and cbd.
        for (int corner : {0, 1, 2, 2, 1, 3}) {
            queue.corners.insert(queue.corners.end(), {corners[2 * corner], corners[2 * corner + 1]});
            queue.texels.insert(queue.texels.end(), {texels[2 * corner], texels[2 * corner + 1]});
        }
        return;
    }
    queue.corners.insert(queue.corners.end(), corners, corners + 2 * count);
    queue.texels.insert(queue.texels.end(), texels, texels + 2 * count);
}

void flush() {
    Kept& state = shared();
    if (state.known && state.context == currentContext()) issue(state);
}

void sync() {
    Kept& state = shared();
    if (!state.known || state.context != currentContext()) return;
    issue(state);
    apply(state);
}

// The sync comes first because the next `known` replaces `asked` with what GL holds: a request not
// yet applied would be lost.
void forget() {
    sync();
    shared().known = false;
}

void forgetContext(void* context) {
    Kept& state = shared();
    if (state.context != context) return;
    state.queued = {};
    state.known = false;
    state.context = nullptr;
}

// A null answer is remembered too. Until `contextsChanged` is called the old answer stands, and
// `known` would go on using the state kept for the earlier context.
void* currentContext() {
    SeenContext& seen = seenContext();
    if (!seen.asked) {
        seen.context = SDL_GL_GetCurrentContext();
        seen.asked = true;
    }
    return seen.context;
}

void contextsChanged() {
    seenContext().asked = false;
}

void discardDraws(bool on) {
    g_discardDraws = on;
}

bool discardingDraws() {
    return g_discardDraws;
}

void drawArrays(GLenum mode, GLint first, GLsizei count) {
    if (!g_discardDraws) glDrawArrays(mode, first, count);
}

// Raises both counts, so that the gap between them still shows what joining and skipping draws
// saved.
void countDirectDraw() {
    ++shared().counts.issued;
    ++shared().counts.asked;
}

DrawCounts drawCounts() {
    return shared().counts;
}

void clearDrawCounts() {
    shared().counts = {};
}

}  // namespace host::gl
