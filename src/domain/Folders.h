#pragma once
// Where the program's files live. The program folder (beside the executable) holds what is installed and
// is never written; the data folder holds what the program produces and what belongs to the user.
// Every folder path ends with "/".
#include <string>

// In a build tree the executable's folder; once installed, share/quorvane/ beside the executable's bin/.
std::string getProgramFolder();
// Points the program folder elsewhere (the command-line tool's --program-dir, tests); empty restores it.
void setProgramFolder(const std::string& folder);

std::string getEtcFolder();
std::string getHistoricalDataFolder();
// The pictures of the language spoken: image/ (Japanese), image/en/ (English, once set).
std::string getImageFolder();
// Makes the picture and help folders those of `language` ("ja" or "en").
void setLanguageFolders(const std::string& language);
std::string getSoundFolder();
// The help of the language spoken: help/ (Japanese), help/en/ (English).
std::string getHelpFolder();

std::string getDataFolder();
std::string getOhlcFolder();
std::string getValueListFolder();
std::string getUserFolder();

// What the user brings or makes in the data folder: market history and conversion rates. They are read
// there first, then in the program folder (a build tree's demo history, or a system-wide installation's).
std::string getDataHistoricalDataFolder();
std::string getDataEtcFolder();

std::string getPairInfoFileName();
// The conversion rates read: the data folder's, else the program folder's, else (neither there) the data
// folder's name, where quorvane-data rates makes them.
std::string getConversionRateFileName();
std::string getWritableConversionRateFileName();
// The demo rates of the yen crosses whose demo history was replaced by real history, kept for the tests
// taken on the demo (the data folder's etc/conversionrate-demo.txt).
std::string getKeptDemoRateFileName();
std::string getScoreFileName();
// The drill tests, in score.txt's line format, kept apart from the plain tests.
std::string getDrillFileName();
// The replays, in score.txt's line format (a session's exit where the user closed), kept apart too; and the
// position a replay has open, with the bars shown so far, so that a replay cut off goes on where it was.
std::string getReplayFileName();
std::string getReplayPositionFileName();
std::string getConfigFileName();
// Whether each test was taken on the demo history or on imported history, beside score.txt.
std::string getTestOriginFileName();
// user/testcontext.txt: whether each answer was given with the context chart beside it.
std::string getTestContextFileName();
// user/journal.txt: the notes on answers; user/chartlines.txt: the lines drawn on their charts.
std::string getJournalFileName();
std::string getChartDrawingsFileName();
// The tests the user ended before their last question (abandoned.txt beside score.txt).
std::string getAbandonedTestFileName();

// Creates the data folder and its ohlc/ and user/ folders where missing. Reports nothing:
// a folder that cannot be made shows up as a file error at the first write.
void createDataFolders();

// Removes the temporary files that saves killed while they wrote left behind, in every folder the program
// and its tool write, and beside the targets of linked user files (only their own); returns how many.
int removeLeftoverTemporaryFiles();

// Removes valueList/ of the data folder, which earlier versions filled with what the program now computes
// from the bar files as it draws (derived data, gigabytes of it); true when there was one to remove.
bool removeValueListFolder();

// Keeps a copy of a file with lines that could not be read beside it ("NAME.damaged-YYYYMMDD-hhmmss"),
// before a save replaces it without them; returns the copy's name. Throws FileError when no copy can be
// made (the file must then stay as it is).
std::string keepDamagedCopy(const std::string& fileName);
