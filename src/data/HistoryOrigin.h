#pragma once
// Where a pair's source history came from, kept in PAIR.origin beside it, and told from the prices for a
// history made before origins were recorded.
#include "data/DemoHistory.h"
#include "domain/Pair.h"

#include <array>
#include <string>

// Where a pair's source history came from: made by the program (the demo history, prices no market
// made) or brought in by the user (imported). Unknown for a history made before this was recorded.
enum class THistoryOrigin { Unknown, Demo, Imported };
// PAIR.origin beside the source history the program reads.
std::string getHistoryOriginFileName(TPair pair);
// Records the origin beside a history in `folder` (the data folder's historicaldata/ unless given).
void writeHistoryOrigin(TPair pair, THistoryOrigin origin, const std::string& folder = std::string());
THistoryOrigin getHistoryOrigin(TPair pair);

// Where the source history the program reads for `pair` came from: its recorded origin (PAIR.origin), or
// for a history made before origins were recorded, Demo when its first bar is the demo market's first bar
// of the pair (the demo is made the same way every time) and Imported otherwise. Unknown without history.
THistoryOrigin historyOriginOf(TPair pair, const std::array<double, TPair::count>& pointSizes = defaultPointSizes());

// The pair's history is the demo's: what marks a yen cross's rates as no market's (markDemoColumns).
bool isDemoHistory(TPair pair);
