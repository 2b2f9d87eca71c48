#pragma once

#include <cstddef>
#include <span>
#include <string_view>

#include "game/data/column.h"
#include "runtime/byte_stream.h"
#include "runtime/media_handle.h"
#include "runtime/pool.h"

// Every handle that the archive's index binds, and the one ordered list of those bindings. The
// globals themselves are declared here from registration_list.def; the columns and texts live with
// their tables in tables/.

#define IMAGE(global) inline MediaHandle global;
#define IMAGES(global, capacity) inline Pool<MediaHandle, capacity> global;
#define COLUMN(column)
#define TEXTS(column)
#define TEXT(global) inline MediaHandle global;
#define PHRASE(global, row)
#define KEY_TABLE(global) inline MediaHandle global;
#define COMPILED(slot, column) inline MediaHandle slot;
#define UNREAD(slot) inline MediaHandle slot;
#define UNREAD_SET(slot) inline Pool<MediaHandle, kUnreadSetCapacity> slot;
/// Sets that nobody reads keep at most this many of their values.
inline constexpr int kUnreadSetCapacity = 8;
#include "game/data/registration_list.def"

enum class RegistrationKind {
    Image,
    ImageSet,
    Column,
    Texts,
    Text,
    Phrase,
    KeyTable,
    Compiled,
    Unread,
    UnreadSet,
};

/// One line of the index. Exactly one of the targets is set, as the kind says.
struct Registration {
    std::string_view name;
    RegistrationKind kind;
    MediaHandle* single = nullptr;
    std::span<MediaHandle> set = {};
    NumberColumn* column = nullptr;
    TextColumnBase* texts = nullptr;
    /// The row of WV_CONST_STRING for a phrase.
    int row = 0;

    bool isSet() const {
        return kind == RegistrationKind::ImageSet || kind == RegistrationKind::Texts ||
               kind == RegistrationKind::UnreadSet;
    }
};

/// The 508 registrations in the order of the index.
std::span<const Registration> registrations();

inline constexpr int kRegistrationCount = 508;
inline constexpr int kSetRegistrationCount = 93;

/// Binds every registration from the index, front to back, and leaves the reader after the last
/// value consumed (the index's closing check code is not part of it). The runtime's archive loader
/// calls it: install it with WV_setMediaDataOffsetList.
void WV_initializeMediaDataOffsetList(ByteReader& index);

/// Sets every registered handle back to "no block", so that one process can start many games.
void resetRegistrations();
