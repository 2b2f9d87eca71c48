/*
 * Declares the tables of scripted events: an event row names a range of condition rows and a run
 * of command rows, and dialogue lines have a table of their own.
 */
#pragma once

#include "game/data/column.h"
#include "game/data/tables/padding.h"

inline constexpr Table Evt{"Evt", 76, "events"};
inline Column<> Evt_nSolo{Evt, "nSolo", U1};
inline Column<> Evt_nRepeat{Evt, "nRepeat", U1};
/* The blank range starts at 105 and ends at 106, one past the last EvtCond row, so it covers just
   the never-condition row. If EvtCond changes size, kNeverConditionRow has to move with it. */
inline Column<> Evt_nCondBegin{Evt, "nCondBegin", U8, {.blank = kNeverConditionRow}};
inline Column<> Evt_nCondEnd{Evt, "nCondEnd", U8, {.blank = kNeverConditionRow + 1}};
inline Column<> Evt_nDataIndex{Evt, "nDataIndex", U16};
inline Column<> Evt_nDataCount{Evt, "nDataCount", U8};
inline Column<> Evt_nSound{Evt, "nSound", U8};

inline constexpr Table EvtCond{"EvtCond", 106, "event_conditions"};
inline Column<> EvtCond_nType{EvtCond, "nType", U8, {.blank = kNeverCondition}};
inline Column<> EvtCond_nOption1{EvtCond, "nOption1", U8};
inline Column<> EvtCond_nOption2{EvtCond, "nOption2", S32, {.compiled = true}};

inline constexpr Table EvtData{"EvtData", 1396, "event_commands"};
inline Column<> EvtData_nCmd{EvtData, "nCmd", U8};
inline Column<> EvtData_nParam1{EvtData, "nParam1", U8};
inline Column<> EvtData_nParam2{EvtData, "nParam2", U16};
inline Column<> EvtData_nParam3{EvtData, "nParam3", S32, {.compiled = true}};

inline constexpr Table EvtDlg{"EvtDlg", 481, "event_lines"};
inline Column<> EvtDlg_nFormat{EvtDlg, "nFormat", U1};
inline TextColumn<EvtDlg> EvtDlg_strText{"strText"};
