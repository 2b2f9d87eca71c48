#pragma once

/// The NPC services by function type. Each row of NPCType of that id has the same name as its key.
namespace NpcFunc {
enum Id : int {
    ShopWeapons = 0,
    ShopArmour = 1,
    ShopConsumables = 2,
    Inn = 3,
    HeroSeal = 4,
    Crafting = 5,
    HeroEquipment = 6,
    HeroSkills = 7,
    Recruit = 8,
    SendAway = 9,
    Revive = 10,
    OnlineOnlyA = 11,
    OnlineOnlyB = 12,
    ServerStorage = 13,
    OnlineService = 14,
    MarketBuy = 15,
    MarketSell = 16,
    NetworkShop = 17,
    Chest = 18,
    Container = 19,
    Stall = 20,
    Arena = 21,
    SiegeAttack = 22,
    SiegeDefend = 23,
    OnlineMoney = 24,
    GuildFound = 25,
    GuildMembers = 26,
    GuildManage = 27,
    TradeIn = 28,
    Portal = 29,
    SiegeStatus = 30,
    OnlineGate = 31,
};
}

inline constexpr int kNpcFuncCount = 32;
