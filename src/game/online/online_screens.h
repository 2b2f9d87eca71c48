#pragma once

#include "runtime/media_handle.h"

// The in-game screens that only the game server can fill: mail, storage, market, registration,
// login, siege, online money, guild and the cash shop. This build has no server, so each of them
// says so and hands control back to the field; none of them changes the game.

/// The network shop's tab (0 or 1); the trading screen's arrows toggle it.
extern int g_NetworkShopTab;

void Mail_Init(int subState);
void NetDeal_Init();
void NetMoney_Init();
void Guild_Init(int subState);

void Mail_PressKey(int key);
void NetInven_PressKey(int key);
void NetDeal_PressKey(int key);
void Register_PressKey(int key);
void Login_PressKey(int key);
void Castle_PressKey(int key);
void NetMoney_PressKey(int key);
void Guild_PressKey(int key);
void CashItem_PressKey(int key);

void Mail_Draw();
void Register_Draw();
void NetInven_Draw();
void NetDeal_Draw();
void Login_Draw();
void Castle_Draw();
void NetMoney_Draw();
void Guild_Draw();
void CashItem_Draw();

/// The market's fixed price of a consumable; 0 while the market is closed.
int NetDeal_GetPrice(int itemDataId);
/// Fills the network shop's goods for the current tab; offline it stays empty.
void NetDeal_MakeShop();
/// The market's filter group, 1-4.
int NetDeal_GetGroup();
/// The notice screen; offline notices come only as a message box, so nothing is drawn here.
void drawNotice();

/// A one-line text field at (x, y), `width` wide, with its caption text (-1 none) to the right.
void UI_DrawTextField(int x, int y, int caption, MediaHandle text, int width, int selected);

/// The globals of these screens back to their values at launch.
void OnlineScreens_Reset();
