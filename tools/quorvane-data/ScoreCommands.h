#pragma once
// The subcommands of quorvane-data about the user's record: scores and demo-scores.
#include <string>
#include <vector>

int runScores(const std::vector<std::string>& args);
// A score history of whole tests played by a simulated reader, to preview the score board.
int runDemoScores(const std::vector<std::string>& args);
