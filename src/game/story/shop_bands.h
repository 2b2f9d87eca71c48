#pragma once

// The level limits of the equipment that each map's class shops sell; on any other map their
// shelves stay empty. The content checks and the tools read the same table.

struct ShopBand {
    int map, low, high;
};
inline constexpr ShopBand kShopBands[] = {
    {174, 1, 30}, {178, 1, 30}, {184, 1, 40}, {189, 10, 50}, {196, 10, 50}, {200, 30, 80}, {205, 30, 80},
};
