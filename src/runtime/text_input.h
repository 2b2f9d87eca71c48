#pragma once

// The handset's text-entry hook and the browser, as the game calls them. Text is really typed into
// the view's text field, so the hook does nothing.

#include "runtime/media_handle.h"

/// Does nothing and returns the prompt.
MediaHandle StrInput2(MediaHandle prompt, MediaHandle* text, int maxLength, int mode);
/// Opens the web address held in a media string.
void BackToBrowser(MediaHandle address);
