#pragma once

#include <cassert>
#include <type_traits>

/// "No record" in every index field and list slot.
inline constexpr int kNone = -1;

/// What may index a pool or a table: a number or a named id.
template <class I>
concept Index = std::is_integral_v<I> || std::is_enum_v<I>;

/// A fixed array whose index is checked in every build but the release. It is an aggregate:
/// `constexpr Pool<int, 3> kCosts{10, 20, 40};`.
template <class T, int N>
struct Pool {
    T records[N]{};

    static constexpr int size() { return N; }
    static constexpr bool contains(Index auto index) {
        return static_cast<int>(index) >= 0 && static_cast<int>(index) < N;
    }
    static constexpr Pool filled(const T& value) {
        Pool pool;
        pool.fill(value);
        return pool;
    }

    constexpr T& operator[](Index auto index) {
        assert(contains(index));
        return records[static_cast<int>(index)];
    }
    constexpr const T& operator[](Index auto index) const {
        assert(contains(index));
        return records[static_cast<int>(index)];
    }
    constexpr void fill(const T& value) {
        for (T& record : records) record = value;
    }

    constexpr T* data() { return records; }
    constexpr const T* data() const { return records; }
    constexpr T* begin() { return records; }
    constexpr T* end() { return records + N; }
    constexpr const T* begin() const { return records; }
    constexpr const T* end() const { return records + N; }

    constexpr bool operator==(const Pool&) const = default;
};
