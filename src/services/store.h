#pragma once

// The in-app store as the game sees it. This build sells nothing: the store answers that it is
// unavailable, through the same system events a real store would raise, and grants nothing.

#include <string>

/// Where the store's system events go: the application hands them to the game. Called from the
/// run loop, never from inside a store call.
using StoreEventSink = int (*)(int code, int value);
void Store_SetEventSink(StoreEventSink sink);

/// Store progress codes of the system events.
enum StoreEvent : int {
    kStoreWaitingForProducts = 11,
    kStoreReady = 12,
    kStoreRequestFailed = 13,
    kStorePurchaseStarted = 14,
    kStorePurchaseRestored = 15,
    kStorePurchaseCompleting = 16,
    kStoreRestoreEnded = 17,
    kStorePurchaseCompleted = 18,
    kStorePurchaseFailed = 19,
};

inline constexpr int kStoreProductCount = 20;

void Store_AppInitialize();
void Store_AppFinalize();
/// The store pop-up opens: it is told that the store is waiting, then that the request failed.
void Store_Start();
void Store_End(int ignored = 0);
/// Never reached while the store is unavailable; answers with a failed purchase.
void Store_Buy(int product);
/// 0: no product list ever arrives.
int Store_GetConnected();
/// Kind 0 the price text, kind 1 the product identifier; empty, since no product is known.
std::string Store_GetInfo(int kind, int product);
/// The maker's tips page; there is none, so nothing opens.
void GotoTipsBoard();

/// Forgets queued events and the sink, so that one process can start many games.
void Store_Reset();
