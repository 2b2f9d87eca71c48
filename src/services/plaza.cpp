/*
 * Stubs whose two queries answer false and whose other calls do nothing.
 */
#include "services/plaza.h"

void showPlazaIcon(int) {}
void hidePlazaIcon() {}
bool isPlazaAdTurnedOn() {
    return false;
}
void showPlazaAd() {}
bool isLoginPlaza() {
    return false;
}
void alertPlazaRewardMessage() {}
void updateLastReviewAskDateWithDaysIntervalSinceNow(int) {}
