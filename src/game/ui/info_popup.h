#pragma once

// The information pop-up: a centred window over whatever screen is open that lists the party's
// known recipes, the entries of a monster-collection scroll, or a text from the game server.

namespace PopupType {
enum Id : int { Closed = -1, Recipes = 0, CollectionScroll = 1, Text = 2 };
}

/// The open pop-up's type, -1 while closed.
extern int Popup_nType;
/// For the recipe list: the temporary recipe item that its descriptions are built from, or -1.
extern int Popup_nParam;

/// The scroll range of a recipe list of `count` recipes, 0 when it fits.
int Popup_RecipeScrollRange(int count);
/// The scroll range of a collection-scroll list of `count` entries, 0 when it fits.
int Popup_ScrollListRange(int count);

void Popup_Create(int type);
/// Frees the temporary recipe item and closes the pop-up.
void Popup_Close();
void Popup_PressKey(int key);
void Popup_Draw();

void InfoPopup_Reset();
