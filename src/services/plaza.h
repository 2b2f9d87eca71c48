#pragma once

// The game's side of the social platform, which this build does not have: nobody is ever logged
// in, and neither the icon nor the sign-up advertisement is ever shown.

void showPlazaIcon(int position);
void hidePlazaIcon();
bool isPlazaAdTurnedOn();
void showPlazaAd();
bool isLoginPlaza();
void alertPlazaRewardMessage();
/// Moves the review prompt's last question by `days` from now.
void updateLastReviewAskDateWithDaysIntervalSinceNow(int days);
