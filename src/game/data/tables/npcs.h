/*
 * Declares the tables of the townspeople: who they are, the services they give, and the gossip,
 * signs and dialogues they speak. NPC numbers are rows of NPCData, and answers refer to dialogues
 * by row. The blank values make an unauthored line belong to nobody.
 */
#pragma once

#include "game/data/column.h"
#include "game/data/tables/padding.h"

inline constexpr Table NPCData{"NPCData", 187, "npcs"};
inline TextColumn<NPCData> NPCData_strName{"strName"};
inline Column<> NPCData_nImageIndex{NPCData, "nImageIndex", S8};
inline Column<> NPCData_nStyle{NPCData, "nStyle", U4};

inline constexpr Table NPCDlg{"NPCDlg", 41, "npc_pages"};
inline Column<> NPCDlg_nNPC{NPCDlg, "nNPC", U8, {.blank = kNoNpc}};
inline TextColumn<NPCDlg> NPCDlg_strText{"strText"};

inline constexpr Table NPCSpec{"NPCSpec", 60, "npc_services"};
inline Column<> NPCSpec_nNPCData{NPCSpec, "nNPCData", U8, {.blank = kNoNpc}};
inline Column<> NPCSpec_nType{NPCSpec, "nType", U8};

inline constexpr Table NPCType{"NPCType", 32, "services"};
inline TextColumn<NPCType> NPCType_strTitle{"strTitle"};
inline Column<> NPCType_nOpt{NPCType, "nOpt", U1};

inline constexpr Table Gossip{"Gossip", 33, "gossip"};
/* Fifteen is the top value of a U4, so the silent style uses up the last free number of this
   column. */
inline Column<> Gossip_nStyle{Gossip, "nStyle", U4, {.blank = kSilentGossipStyle}};
inline TextColumn<Gossip> Gossip_strText{"strText"};

inline constexpr Table Notice{"Notice", 61, "signs"};
inline TextColumn<Notice> Notice_strText{"strText"};

inline constexpr Table DlgProc{"DlgProc", 31, "dialogues"};
inline TextColumn<DlgProc> DlgProc_strTitle{"strTitle"};
/* An unauthored dialogue is closed twice over, by a condition that never opens and by an NPC
   number that nobody has. */
inline Column<> DlgProc_nCondType{DlgProc, "nCondType", U4, {.blank = kNeverOpensDialogue}};
inline Column<> DlgProc_nCondValue{DlgProc, "nCondValue", U8};
inline Column<> DlgProc_nNPC{DlgProc, "nNPC", U8, {.blank = kNoNpc}};
inline Column<> DlgProc_nSelect{DlgProc, "nSelect", S8, {.blank = -1}};
inline Column<> DlgProc_nRemove{DlgProc, "nRemove", U1};
inline TextColumn<DlgProc> DlgProc_strText{"strText"};

inline constexpr Table DlgSel{"DlgSel", 20, "dialogue_answers"};
/* Dialogues are numbered 0 to 30, so a blank answer names 255 and does not turn up under dialogue
   0. */
inline Column<> DlgSel_nDlgProc{DlgSel, "nDlgProc", U8, {.blank = kNoDialogue}};
inline Column<> DlgSel_nSelect{DlgSel, "nSelect", U2};
inline Column<> DlgSel_nType{DlgSel, "nType", U4};
inline TextColumn<DlgSel> DlgSel_strOption{"strOption"};
