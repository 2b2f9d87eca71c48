#pragma once

// The looks that combat leaves on a character: the effect of its current action, in front of or
// behind the body, and the entries of its effect row (sparks, numbers, heals, buffs, marks), which
// age one step each time they are drawn.

/// Which party buff the buff-start look shows (0 the war god, 1 and 2 two blessings); -1 none yet.
extern int BuffEffectType;

/// Layers of the action effects.
namespace EffectLayer {
inline constexpr int kBehind = 0;
inline constexpr int kInFront = 1;
}  // namespace EffectLayer

/// The action effect of the character's current action for one layer.
void Char_DrawEffectDefault(int row, int layer);
/// One action-effect image: effect `number` of an ActEffKind, drawn for a facing and layer.
void Char_DrawEffect(int x, int y, int number, int type, int facing, int layer, int mirrored, int heroClass);

/// What the fixed first two entries of a row ask of the body's drawing.
struct BodyLook {
    bool hidden = false;
    bool hitFlash = false;
    int alpha = 0;
};
/// Reads (and, for the closing look, draws) entries 1 and 2; `alpha` is the body's alpha so far.
BodyLook Char_DrawFixedEffects(int row, int alpha);
/// Draws entries 1-9 of the row's effect row, ages them and frees the row once it is empty.
void Char_DrawEffectEntries(int row);
/// The last age of an entry of that type and value, after which it is emptied.
int Effect_GetLastAge(int type, int value, int heroClass);

/// Resets the buff-start choice.
void EffectDrawing_Reset();
