/*
 * Hands prompts back unchanged, and copies an address into a terminated string for the platform
 * call.
 */
#include "runtime/text_input.h"

#include <string>

#include "platform/kernel.h"
#include "runtime/strings.h"

MediaHandle StrInput2(MediaHandle prompt, MediaHandle*, int, int) {
    return prompt;
}

void BackToBrowser(MediaHandle address) {
    BackToBrowser_iPhone(std::string(MediaText(address)).c_str());
}
